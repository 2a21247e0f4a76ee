// The warehouse screen and the shops in the village, headless: redrawing the
// warehouse's 40 cells (a full page of stacks and a full bag) and building a
// 30-cell shop grid (the market with 16 goods pads to two screenfuls).
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "economy/VillageShops.h"
#include "economy/WarehouseInterfaceManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"

namespace {

using namespace Brindle;

// The village with its HUD for the length of one benchmark.
struct Village {
    std::filesystem::path dir;
    // Stays false until the scene has loaded; both benchmarks test it before they touch the
    // screens.
    bool ok = false;
    explicit Village(const char* name) {
        // The name and the process id keep benchmarks and parallel runs out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / (std::string("farm-bench-") + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::harness::Options o;
        o.dataDir = dir.string();
        o.resources = engine::Application::LocateResources("");
        o.seed = 1;
        engine::harness::Boot(o);
        DataManager::Boot();
        DataManager::Slot()->DayTime = 60.0f;
        ok = engine::SceneManager::LoadSceneNow("VillageScene");
        engine::harness::StepFrames(2);
    }
    // Also runs when a benchmark returns early, so a skipped one still closes the preferences and
    // removes its folder.
    ~Village() {
        engine::World::Get().Reset();
        engine::PlayerPrefs::Close();
        // With an error code a failed removal is ignored; a throw from a destructor would end the
        // process.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_WarehouseRedraw40Cells(benchmark::State& state) {
    Village v("warehouse");
    if (!v.ok || !WarehouseInterfaceManager::instance) {
        state.SkipWithError("the village has no warehouse screen");
        return;
    }
    DataManager::Slot()->BagLevel = 4;
    auto& stock = DataManager::warehouseProfile->items;
    stock.clear();
    // Names Good0 to Good19 differ, giving twenty separate stacks of 3; with the twenty bag
    // entries below they make the 40 cells.
    for (int i = 0; i < 20; ++i) stock.emplace_back("Good" + std::to_string(i), "Item_Corn_128", 3, "true");
    DataManager::bagsProfile->items.assign(20, ItemInBag("Corn", "Item_Corn_128", 1, "true"));
    // Nothing changes the stock between iterations, so each one redraws the same contents.
    for (auto _ : state) WarehouseInterfaceManager::SetWarehouseInterface();
}
BENCHMARK(BM_WarehouseRedraw40Cells)->Unit(benchmark::kMicrosecond);

void BM_ShopGrid30Cells(benchmark::State& state) {
    Village v("shop");
    MarketInterfaceManager* market = MarketInterfaceManager::instance;
    if (!v.ok || !market) {
        state.SkipWithError("the village has no market screen");
        return;
    }
    // A reference to the shared configuration's own list: the goods Ingredient0 to Ingredient15
    // are added behind those already there.
    auto& items = DataManager::itemsConfig->item;
    for (int i = 0; i < 16; ++i) items.emplace_back("Ingredient" + std::to_string(i), "Item_Corn_128", "FoodIngredient", "true", 10, 0, 5);
    // One untimed build with the added goods, so the loop times rebuilding a filled grid and not
    // the first fill.
    market->SetInterface();
    for (auto _ : state) market->SetInterface();
    // Counted from the grid itself, so a change in the configured goods shows up beside the time.
    state.counters["cells"] = static_cast<double>(market->Cells().size());
}
BENCHMARK(BM_ShopGrid30Cells)->Unit(benchmark::kMicrosecond);

}  // namespace
