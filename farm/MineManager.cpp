/*
 * Draws the daily rock patch and shows it on the scene's rocks. GenerateNewMine, run by the new
 * game and by the day's step, rewrites the records only; a loaded scene shows them when SetTile
 * next runs. Start resolves the rock objects into objects_, and the static calls reach them
 * through instance.
 */
#include "farm/MineManager.h"

#include "data/DataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "shell/DaySteps.h"
#include "shell/MainMenu.h"
#include "shell/TimeManager.h"
#include "farm/TileControl.h"

namespace Brindle {

MineManager* MineManager::instance = nullptr;

// The bounds are inclusive and tested in rising order, which makes the chances 50, 35 and 15 in
// 100: a draw of 84 fails the first test and passes the second.
const char* MineManager::OreFor(int draw) {
    if (draw <= 49) return "CopperOre";
    if (draw <= 84) return "SilverOre";
    return "GoldenOre";
}

void MineManager::Awake() { instance = this; }

void MineManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MineManager::Start() {
    instance = this;
    objects_.clear();
    for (const auto& ref : tiles) objects_.push_back(ref.Resolve(gameObject));
    // The per-rock call finds its object through instance and objects_, so both have to be set
    // before this.
    SetTile();
}

void MineManager::GenerateNewMine() {
    MineProfile* mine = DataManager::mine;
    if (!mine) return;
    mine->tiles.clear();
    // With x outside and y inside, the append order matches the index x * 4 + y: rock (2, 3) lands
    // at 11. The loops must keep yielding kRocks rows, or the draw below could pick an index
    // outside the list.
    for (int x = 0; x <= 3; ++x)
        for (int y = 0; y <= 3; ++y) mine->tiles.emplace_back(x, y, "None", "None");
    const int rock = engine::Random::Range(0, kRocks);
    mine->tiles[static_cast<size_t>(rock)].obj = OreFor(engine::Random::Range(0, 100));
}

engine::GameObject* MineManager::TileObject(int index) {
    if (!instance || index < 0 || index >= static_cast<int>(instance->objects_.size())) return nullptr;
    auto* o = instance->objects_[static_cast<size_t>(index)];
    return o && o->alive() ? o : nullptr;
}

void MineManager::SetTile(int index) {
    auto* rock = TileObject(index);
    const MineTile* t = DataManager::mine ? DataManager::mine->Tile(index) : nullptr;
    if (!rock || !t) return;
    const bool dug = t->status == "Dug";
    // A rock without a TileControl keeps its ground look, but its "Whole" child is still switched
    // below.
    if (auto* tile = rock->GetComponent<TileControl>()) {
        if (dug) tile->SetDugTile();
        else tile->SetNormalTile();
    }
    // The whole rock stands on its spot until it is broken.
    for (auto* child : rock->transform.children())
        if (child->gameObject->name == "Whole") child->gameObject->SetActive(!dug);
}

void MineManager::SetTile() {
    if (!DataManager::mine) return;
    for (int i = 0; i < static_cast<int>(objects_.size()); ++i) SetTile(i);
}

// The title menu's new game draws the first mine.
static const engine::FillHook fillNewGame(MainMenu::Hooks::MineManager_GenerateNewMine,
                                          [] { MineManager::GenerateNewMine(); });

// The day's step (shell/DaySteps.h): the night's new patch, also after a faint.
static const engine::FillHook night(DaySteps::Step("MineManager.GenerateNewMine"), [](const DayCall&) {
    MineManager::GenerateNewMine();
    return false;
});

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::MineManager, "MineManager")
