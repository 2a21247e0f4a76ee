// One frame of the house scene with the HUD, headless: the clock's step, the
// readouts and caps, the layout of every bar and parked panel. No drawing
// (the headless back end has no window); the drawing figure is ui_bench's.
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "shell/TimeManager.h"

namespace {

void BM_HomeSceneFrameWithHud(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("farm-bench-shell-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::harness::Options o;
    o.dataDir = dir.string();
    o.resources = engine::Application::LocateResources("");
    o.seed = 1;
    engine::harness::Boot(o);
    Brindle::DataManager::Boot();
    if (!engine::SceneManager::LoadSceneNow("HomeScene")) {
        state.SkipWithError("HomeScene did not load");
        return;
    }
    engine::harness::StepFrames(2);
    for (auto _ : state) {
        // Keep the clock inside the day so every frame does the full step.
        if (auto* s = Brindle::DataManager::Slot(); s && s->DayTime > 500.0f) s->DayTime = 0.0f;
        engine::harness::StepFrames(1);
    }
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_HomeSceneFrameWithHud)->Unit(benchmark::kMicrosecond);

}  // namespace
