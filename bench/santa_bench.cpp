// One frame of the village headless with its Santa patrolling the walk mesh
// and the villagers walking (budget 0.5 ms).
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/nav/NavMesh.h"
#include "events/SantaVillage.h"
#include "events/SantaVillageView.h"
#include "events/VillageController.h"
#include "shell/PlayerController.h"
#include "village/NpcManager.h"

namespace {

// Everything up to the last loop is untimed set-up, and its order matters: an empty data folder,
// the boot, the slot's values, then the scene that starts from them. One iteration is one world
// step of 1/60 s.
void BM_VillageFrameWithSantaPatrolling(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("farm-bench-santa-" + std::to_string(::getpid()));
    // A folder left by an earlier run under the same process id would otherwise carry its saves
    // into this one.
    std::filesystem::remove_all(dir);
    engine::harness::Options o;
    o.dataDir = dir.string();
    o.resources = engine::Application::LocateResources("");
    o.seed = 1;
    engine::harness::Boot(o);
    Brindle::DataManager::Boot();
    Brindle::ProfileSlot* s = Brindle::DataManager::Slot();
    s->DayTime = 130.0f;
    s->Weather = "None";
    Brindle::NpcManager::UpdateStandPoint();
    engine::SceneManager::LoadSceneNow("VillageScene");
    auto* village = Brindle::VillageController::Instance();
    // No remote configuration here: once its fetch has failed, he is sent out.
    for (int i = 0; i < 600 && village &&
                    (village->fetchState() == Brindle::VillageController::Fetch::None ||
                     village->fetchState() == Brindle::VillageController::Fetch::Pending);
         ++i) {
        // The step lets the village move its fetch state on, and the sleep gives the fetch real
        // time to end. At most 600 passes run: 10 s of game time and at least 3 s of sleeping.
        engine::World::Get().Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Brindle::SantaVillage* santa = village ? village->santa() : nullptr;
    if (!santa) {
        state.SkipWithError("no village Santa");
        return;
    }
    santa->Active();
    // The farmer far from him: he patrols rather than waits.
    if (auto* farmer = Brindle::PlayerController::Instance())
        if (auto* agent = farmer->GetComponent<engine::NavMeshAgent>()) agent->Warp({18.0f, 0.0f, 0.0f});
    // Half a second of game time passes untimed, so the first frames after the activation and the
    // warp stay out of the figure.
    for (int i = 0; i < 30; ++i) engine::World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) engine::World::Get().Step(1.0f / 60.0f);
    const auto* view = santa->GetComponent<Brindle::SantaVillageView>();
    // Sampled once, after the last timed frame: 0 means that he stood still then, or that he has
    // no view.
    state.counters["moving"] = view && view->_moving ? 1 : 0;
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_VillageFrameWithSantaPatrolling)->Unit(benchmark::kMillisecond);

}  // namespace
