// The pond panel opened with a full pond of 100 fish whose rows were made by
// an earlier opening: the refresh, the rows' icons and names, and the slide.
// Must stay under 2 ms.
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "farm/FishPondUIController.h"

namespace {

using Brindle::FishPondUIController;

void BM_PondPanelOpenWith100Fish(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("farm-bench-pond-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::harness::Options o;
    o.dataDir = dir.string();
    o.resources = engine::Application::LocateResources("");
    o.seed = 1;
    engine::harness::Boot(o);
    Brindle::DataManager::Boot();
    bool ok = engine::SceneManager::LoadSceneNow("HomeScene");
    engine::harness::StepFrames(2);
    FishPondUIController* panel = FishPondUIController::instance;
    if (!ok || !panel) {
        state.SkipWithError("no pond panel in HomeScene");
    } else {
        auto& pond = *Brindle::DataManager::fishPondProfile;
        pond.maxSlot = 100;
        pond.data.clear();
        for (int i = 0; i < 100; ++i) pond.data.emplace_back(i % 3 ? "Fish" : "FishGolden", 1 + i % 20);
        panel->Open();  // the rows are made here, once
        for (auto _ : state) {
            panel->Open();
            state.PauseTiming();
            panel->Close();
            engine::harness::StepFrames(15);
            state.ResumeTiming();
        }
        state.counters["rows"] = static_cast<double>(panel->fishInfoList.size());
    }
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PondPanelOpenWith100Fish)->Unit(benchmark::kMicrosecond);

}  // namespace
