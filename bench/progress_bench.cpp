// The progress screens in the house scene, headless: drawing every quest row,
// redrawing every collection cell, and one counted deed (SetQuestCount with
// the HUD's badge check).
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "village/CollectionManager.h"
#include "village/QuestManager.h"

namespace {

using Brindle::CollectionManager;
using Brindle::QuestManager;

// The house scene with its HUD for the length of one benchmark.
struct HouseScene {
    std::filesystem::path dir;
    bool ok = false;
    explicit HouseScene(const char* name) {
        dir = std::filesystem::temp_directory_path() / (std::string("farm-bench-") + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::harness::Options o;
        o.dataDir = dir.string();
        o.resources = engine::Application::LocateResources("");
        o.seed = 1;
        engine::harness::Boot(o);
        Brindle::DataManager::Boot();
        ok = engine::SceneManager::LoadSceneNow("HomeScene");
        engine::harness::StepFrames(2);
    }
    ~HouseScene() {
        engine::World::Get().Reset();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_QuestRowsDrawn(benchmark::State& state) {
    HouseScene scene("quests");
    QuestManager* panel = QuestManager::Instance();
    if (!scene.ok || !panel) {
        state.SkipWithError("no quest panel in HomeScene");
        return;
    }
    for (auto _ : state) panel->SetQuestProgess();
    state.counters["rows"] = static_cast<double>(panel->listQuest.size());
}
BENCHMARK(BM_QuestRowsDrawn)->Unit(benchmark::kMicrosecond);

void BM_CollectionCellsRedrawn(benchmark::State& state) {
    HouseScene scene("collections");
    CollectionManager* panel = CollectionManager::Instance();
    if (!scene.ok || !panel) {
        state.SkipWithError("no collection panel in HomeScene");
        return;
    }
    // Half of the goods collected: both kinds of cell.
    const auto& all = Brindle::DataManager::collectionConfig->collections;
    for (size_t i = 0; i < all.size(); i += 2) CollectionManager::SetCollection(all[i].id);
    for (auto _ : state) panel->Redraw();
    state.counters["cells"] = static_cast<double>(panel->listTitle.size());
}
BENCHMARK(BM_CollectionCellsRedrawn)->Unit(benchmark::kMicrosecond);

void BM_SetQuestCount(benchmark::State& state) {
    HouseScene scene("questcount");
    if (!scene.ok) {
        state.SkipWithError("HomeScene did not load");
        return;
    }
    // The last quest of the list, nothing claimable: the badge check reads every quest.
    for (auto _ : state) QuestManager::SetQuestCount("StableFullCow", 0);
}
BENCHMARK(BM_SetQuestCount)->Unit(benchmark::kNanosecond);

}  // namespace
