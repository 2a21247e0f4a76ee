// The villagers' schedule over the packaged table (budget 10 us), and one
// frame of the village headless with its villagers walking (budget 0.5 ms).
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "village/NpcManager.h"

namespace {

// Holds a booted game for the length of one benchmark: construct it before touching
// DataManager::Slot(), and let it go out of scope last. The destructor closes the stores before
// deleting their folder.
struct Booted {
    explicit Booted(const char* name) : dir(std::filesystem::temp_directory_path() /
                                            (std::string(name) + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        engine::harness::Options o;
        o.dataDir = dir.string();
        o.resources = engine::Application::LocateResources("");
        o.seed = 1;
        engine::harness::Boot(o);
        Brindle::DataManager::Boot();
    }
    ~Booted() {
        engine::World::Get().Reset();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

void BM_UpdateStandPoint(benchmark::State& state) {
    Booted boot("farm-bench-schedule-");
    Brindle::ProfileSlot* s = Brindle::DataManager::Slot();
    float t = 0.0f;
    for (auto _ : state) {
        s->DayTime = t;
        // The time runs 0, 7, 14 and so on up to 546, the first value at or past 540, and then
        // starts again at 0. The passes thus spread over 79 times of day instead of repeating one
        // lookup.
        t = t >= 540.0f ? 0.0f : t + 7.0f;
        Brindle::NpcManager::UpdateStandPoint();
    }
}
BENCHMARK(BM_UpdateStandPoint)->Unit(benchmark::kMicrosecond);

void BM_VillageFrameWithWalkers(benchmark::State& state) {
    Booted boot("farm-bench-village-");
    Brindle::ProfileSlot* s = Brindle::DataManager::Slot();
    s->DayTime = 130.0f;  // 10:20: both of the village's walkers are out
    s->Weather = "None";
    // Time and weather are set first and the stand points worked out from them before the scene
    // loads, so the village starts from this moment's schedule.
    Brindle::NpcManager::UpdateStandPoint();
    engine::SceneManager::LoadSceneNow("VillageScene");
    // Half a second of game time passes untimed, which keeps the costs of the first frames after
    // the load out of the measurement.
    for (int i = 0; i < 30; ++i) engine::World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) engine::World::Get().Step(1.0f / 60.0f);
}
BENCHMARK(BM_VillageFrameWithWalkers)->Unit(benchmark::kMicrosecond);

}  // namespace
