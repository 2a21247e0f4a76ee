// Save points with all 33 saved-state records at new-game size: nothing
// changed, and one field of the player record changed (budget 5 ms, the
// commit synced to the disk included).
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "data/Local.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"

namespace {

struct StoreFixture {
    std::filesystem::path dir;
    StoreFixture() {
        dir = std::filesystem::temp_directory_path() / ("farm-bench-store-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::harness::Options o;
        o.dataDir = dir.string();
        o.resources = engine::Application::LocateResources("");
        engine::harness::Boot(o);
        Brindle::DataManager::Boot();
        Brindle::DataManager::SaveProfile();  // the store now holds every record's own JSON
    }
    ~StoreFixture() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_SaveUnchanged(benchmark::State& state) {
    StoreFixture f;
    for (auto _ : state) benchmark::DoNotOptimize(Brindle::DataManager::SaveProfile());
}
BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMicrosecond);

void BM_SaveOnePlayerFieldChanged(benchmark::State& state) {
    StoreFixture f;
    auto& slot = *Brindle::DataManager::Slot();
    for (auto _ : state) {
        ++slot.Money;
        benchmark::DoNotOptimize(Brindle::DataManager::SaveProfile());
    }
}
BENCHMARK(BM_SaveOnePlayerFieldChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
