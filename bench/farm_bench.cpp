// The field's nightly pass over all 70 plots, every block open: one night and
// the two-night pass after a faint. Each iteration restores the same busy
// field (crops at every stage, watered and dry, seeds, weeds, empty plots) and
// a due disaster draw, so the figure includes that copy: an upper bound.
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "farm/FarmManager.h"
#include "village/GameUnlockSystem.h"

namespace {

struct FieldFixture {
    std::filesystem::path dir;
    std::vector<Brindle::FarmTile> field;
    FieldFixture() {
        dir = std::filesystem::temp_directory_path() / ("farm-bench-field-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::harness::Options o;
        o.dataDir = dir.string();
        o.resources = engine::Application::LocateResources("");
        o.seed = 1;
        engine::harness::Boot(o);
        Brindle::DataManager::Boot();
        for (const char* f : {"FarmTile2", "FarmTile3", "FarmTile4"}) Brindle::GameUnlockSystem::SetAvailable(f, "true");
        const char* crops[] = {"Corn", "Tomato", "Cucumber", "Eggplant", "Watermelon"};
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 10; ++y) {
                const int i = x * 10 + y;
                Brindle::FarmTile t(x, y, "None", "None", "None", "None", 0, "None", 0, 0);
                switch (i % 5) {
                    case 0: break;  // empty: takes part in the weed draw
                    case 1: t = {x, y, "Wet", "Seed", crops[i % 5], "Seed", 0, "None", 0, 0}; break;
                    case 2: t = {x, y, "Wet", "Plant", "Corn", "Corn2", 3, "None", 0, 0}; break;
                    case 3: t = {x, y, "Dug", "Plant", "Tomato", "Tomato3", 6, "None", 0, 1}; break;
                    case 4: t = {x, y, "None", "Environment", "Grass", "None", 0, "None", 0, 0}; break;
                }
                field.push_back(t);
            }
    }
    void restore() {
        Brindle::DataManager::farm->tiles = field;
        Brindle::DataManager::Slot()->NoneDisaster = 12;
    }
    ~FieldFixture() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_NightlyPassOneNight(benchmark::State& state) {
    FieldFixture f;
    for (auto _ : state) {
        f.restore();
        Brindle::FarmManager::EndOfday();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NightlyPassOneNight)->Unit(benchmark::kMicrosecond);

void BM_NightlyPassTwoNights(benchmark::State& state) {
    FieldFixture f;
    for (auto _ : state) {
        f.restore();
        Brindle::FarmManager::EndOfTwoDay();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NightlyPassTwoNights)->Unit(benchmark::kMicrosecond);

void BM_FieldRestoreOnly(benchmark::State& state) {
    FieldFixture f;
    for (auto _ : state) {
        f.restore();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FieldRestoreOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
