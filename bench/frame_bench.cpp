// One headless frame of each gameplay scene with its HUD, the clock inside the
// day, nobody touching the screen (budget 40 us each), and the farm with the
// farmer walking to and fro across the field (budget 15 us).
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/nav/NavMesh.h"
#include "player/ActionController.h"
#include "player/PlayerController.h"

namespace {

using namespace Brindle;

// Boots the engine on an empty data folder, loads one scene and undoes it all in the destructor.
// Both benchmarks hold it as a local, so the early returns after a failed load clean up too.
struct Scene {
    std::filesystem::path dir;
    bool ok = false;
    explicit Scene(const char* name) {
        dir = std::filesystem::temp_directory_path() / ("farm-bench-frame-" + std::to_string(::getpid()));
        // The folder name depends only on the process id, so each Scene in this run uses the same
        // path; emptying it first keeps one benchmark's saved data from reaching the next.
        std::filesystem::remove_all(dir);
        engine::harness::Options o;
        o.dataDir = dir.string();
        o.resources = engine::Application::LocateResources("");
        o.seed = 1;
        engine::harness::Boot(o);
        DataManager::Boot();
        // The slot is reached through DataManager, so this follows its Boot, and it precedes the
        // load so that the scene starts with the clock already set.
        DataManager::Slot()->DayTime = 1.0f;
        ok = engine::SceneManager::LoadSceneNow(name);
        engine::harness::StepFrames(3);
    }
    ~Scene() {
        engine::World::Get().Reset();
        engine::NavMesh::Clear();
        // The preferences are closed before their folder is deleted. The error_code overload
        // matters in a destructor: a failed delete is dropped instead of thrown.
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Keeps the clock inside the day so that every frame does the day's whole step.
void keepInTheDay() {
    // The clock goes back to the same 1.0 the constructor sets, and only once it has passed 500,
    // so most frames just make the comparison. With no slot nothing is done.
    if (ProfileSlot* s = DataManager::Slot(); s && s->DayTime > 500.0f) s->DayTime = 1.0f;
}

void BM_GameplaySceneFrame(benchmark::State& state, const char* name) {
    Scene scene(name);
    if (!scene.ok) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (auto _ : state) {
        keepInTheDay();
        engine::World::Get().Step(1.0f / 60.0f);
    }
}
// The second argument is the label in the report and the third is the scene name passed to the
// function; each registration boots its own Scene.
BENCHMARK_CAPTURE(BM_GameplaySceneFrame, HomeScene, "HomeScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplaySceneFrame, FarmScene, "FarmScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplaySceneFrame, VillageScene, "VillageScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplaySceneFrame, VillageScene2, "VillageScene2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplaySceneFrame, ForestScene, "ForestScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplaySceneFrame, ForestScene2, "ForestScene2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplaySceneFrame, AnimalScene, "AnimalScene")->Unit(benchmark::kMicrosecond);

void BM_FarmSceneFrameFarmerWalking(benchmark::State& state) {
    Scene scene("FarmScene");
    // Asked for only after the Scene is built, since loading the farm is what brings the farmer
    // in.
    PlayerController* farmer = PlayerController::instance();
    if (!scene.ok || !farmer) {
        state.SkipWithError("the farm has no farmer");
        return;
    }
    // Both ends are copies taken before the first step, so they stay fixed while the farmer moves;
    // the walk is 4 units along x.
    const glm::vec3 home = farmer->transform().position();
    const glm::vec3 away = home + glm::vec3(4.0f, 0.0f, 0.0f);
    int legs = 0;
    for (auto _ : state) {
        keepInTheDay();
        // A zero point is taken to mean that no walk is under way. Leg 0 then goes to away, leg 1
        // to home, and so on by the parity of legs.
        if (ActionController::point == glm::vec3(0.0f)) {
            // Arrived (or stopped): back the other way.
            ActionController::point = legs++ % 2 ? home : away;
            ActionController::distance = 0.55f;
        }
        engine::World::Get().Step(1.0f / 60.0f);
    }
    // Counts walks begun, not finished. A value that stays at 1 over a long run shows a farmer who
    // never arrived.
    state.counters["legs"] = legs;
}
BENCHMARK(BM_FarmSceneFrameFarmerWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
