// One frame of the house, headless, with the finished kitchen (all seven
// stations, a dish waiting on one) and gym, and the farmer walking to and fro
// between the rooms. Target: under 0.5 ms a frame.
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
#include "shell/ActionController.h"
#include "shell/PlayerController.h"

namespace {

using namespace Brindle;

void BM_HomeSceneFrameWithKitchenAndGym(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("farm-bench-home-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::harness::Options o;
    o.dataDir = dir.string();
    o.resources = engine::Application::LocateResources("");
    o.seed = 1;
    engine::harness::Boot(o);
    DataManager::Boot();
    ProfileSlot* s = DataManager::Slot();
    s->DayTime = 1.0f;
    s->Day = 10;
    s->Weather = "None";
    HomeProfile* home = DataManager::homeProfile();
    // The rooms, stations and waiting dish are written to the records before the scene is loaded,
    // because the check after the load expects the scene to have been built from them.
    home->roomInfoList = {RoomProfileData("r_gym01", DateData{2, 0, 1}), RoomProfileData("r_kitchen01", DateData{5, 0, 1})};
    home->kitchenwareList = {"Whisk", "Knife", "Mixer", "Oven", "Pan", "Pot", "Roaster"};
    DataManager::cookingProfile->kitchenwareData.pan = "FriedFish";
    const bool ok = engine::SceneManager::LoadSceneNow("HomeScene");
    // These three untimed frames let the scene settle before the check and the timing.
    engine::harness::StepFrames(3);
    // A successful load does not prove that the rooms are finished, so one object deep under the
    // Active node of each room is looked up as well. Without this the benchmark could time a house
    // with neither room and still report a figure.
    if (!ok || !engine::GameObject::Find("Rooms/r_kitchen01/Active/Kitchen/KitchenwareManager/Roaster") ||
        !engine::GameObject::Find("Rooms/r_gym01/Active/Gym/GymRoom/Active/ExerciseMachineManager")) {
        // There is no return here: the cleanup at the end of the function is written out by hand,
        // and both branches have to reach it.
        state.SkipWithError("HomeScene has no finished kitchen and gym");
    } else {
        int legs = 0;
        for (auto _ : state) {
            // A new target is set only when the point is back at zero. The first leg heads for x =
            // 6, the second for x = -6, so from then on each leg spans 12 units.
            if (ActionController::point == glm::vec3(0.0f)) {
                ActionController::point = legs++ % 2 ? glm::vec3(-6, 0, 0) : glm::vec3(6, 0, 0);
                ActionController::distance = 0.55f;
            }
            engine::World::Get().Step(1.0f / 60.0f);
        }
        state.counters["legs"] = legs;
    }
    // The world goes first, while the preferences are still open, and the folder goes last, once
    // nothing here holds it open.
    engine::World::Get().Reset();
    engine::NavMesh::Clear();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_HomeSceneFrameWithKitchenAndGym)->Unit(benchmark::kMicrosecond);

}  // namespace
