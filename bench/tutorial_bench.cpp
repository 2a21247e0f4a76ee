// The whole first-game tutorial played headless, from its scene start to the
// load of "HomeScene": every press as soon as its button waits, the frames
// between them at 60 a second. Target: under 1 s of wall time.
#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/nav/NavMesh.h"
#include "player/TutorialManager.h"

using namespace engine;
using Brindle::TutorialManager;

namespace {

void BM_WholeTutorialToTheHouse(benchmark::State& state) {
    harness::Options o;
    o.resources = "resources";
    harness::Boot(o);
    Brindle::DataManager::Boot();
    Brindle::TextManager::Init();
    int presses = 0;
    for (auto _ : state) {
        Brindle::DataManager::Slot()->TutorialIn = "NewGame";
        Brindle::DataManager::Slot()->DayTime = 1.0f;
        SceneManager::LoadSceneNow("TutorialScene");
        presses = 0;
        // 30 game minutes at most: a tutorial that stalls ends the run rather than hanging it.
        for (int frame = 0; frame < 60 * 60 * 30 && SceneManager::GetActiveScene().name == "TutorialScene"; ++frame) {
            if (TutorialManager* t = TutorialManager::Instance()) {
                const std::string button = t->ActiveButton();
                if (button == "Next") t->NextDialogButton();
                else if (button == "EndStore") t->EndStoreWarehouseButton();
                else if (button == "EndSell") t->EndSellItemButton();
                if (!button.empty()) ++presses;
            }
            World::Get().Step(1.0f / 60.0f);
        }
        if (SceneManager::GetActiveScene().name != "HomeScene") state.SkipWithError("the tutorial did not reach the house");
    }
    state.counters["presses"] = presses;
    World::Get().Reset();
    NavMesh::Clear();
}
BENCHMARK(BM_WholeTutorialToTheHouse)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
