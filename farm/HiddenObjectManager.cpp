/*
 * Links the saved dig-spot rows to the tagged objects of the loaded scene by an id made from scene
 * and object name. Start shows the rows, drawing a first list when there is none. Record hands out
 * a row that can be changed, and SetTile(tile) shows such a row again. The nightly draw replaces
 * the rows without touching the view.
 */
#include "farm/HiddenObjectManager.h"

#include "data/DataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "shell/DaySteps.h"
#include "shell/TimeManager.h"
#include "engine/core/Scene.h"
#include "farm/TileControl.h"

namespace Brindle {

HiddenObjectManager* HiddenObjectManager::instance = nullptr;

void HiddenObjectManager::Awake() { instance = this; }

void HiddenObjectManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HiddenObjectManager::Start() {
    instance = this;
    SetTile();
}

// The active scene is part of the id, so equal object names in two scenes stay apart: "Spot1" in
// "ForestScene" gives "ForestScene_Spot1".
std::string HiddenObjectManager::IdOf(const std::string& spotName) {
    return engine::SceneManager::GetActiveScene().name + "_" + spotName;
}

// Clearing the rows invalidates pointers that Record returned earlier. It also undoes all digging,
// as each new row starts with the status "None".
void HiddenObjectManager::GenerateNewHiddenObject() {
    HiddenObjectProfile* spots = DataManager::hiddenObj;
    if (!spots) return;
    spots->tiles.clear();
    if (const HiddenObjectTileIDConfig* table = DataManager::hiddenObjTileConfig)
        for (const auto& row : table->tiles) spots->tiles.emplace_back(row.ID, "None", "None");
    if (spots->tiles.empty()) return;
    // The upper bound is exclusive: with 12 rows the draw is 0 to 11, each a valid index.
    const int at = engine::Random::Range(0, static_cast<int>(spots->tiles.size()));
    spots->tiles[static_cast<size_t>(at)].obj = kDiamond;
}

HiddenTile* HiddenObjectManager::Record(const std::string& spotName) {
    if (!DataManager::hiddenObj || spotName.empty()) return nullptr;
    const std::string id = IdOf(spotName);
    // The last row of that id, as the dispatcher's test reads it.
    HiddenTile* found = nullptr;
    for (auto& t : DataManager::hiddenObj->tiles)
        if (t.id == id) found = &t;
    return found;
}

void HiddenObjectManager::show(engine::GameObject* spot, const HiddenTile& tile) {
    auto* look = spot ? spot->GetComponent<TileControl>() : nullptr;
    if (!look) return;
    if (tile.status == "Dug") look->SetDugTile();
    else look->SetNormalTile();
}

void HiddenObjectManager::SetTile(const HiddenTile& tile) {
    for (auto* spot : engine::GameObject::FindGameObjectsWithTag(kTag))
        if (IdOf(spot->name) == tile.id) show(spot, tile);
}

void HiddenObjectManager::SetTile() {
    HiddenObjectProfile* spots = DataManager::hiddenObj;
    if (!spots) return;
    // A save that never had spots gets them at once.
    if (spots->tiles.empty()) GenerateNewHiddenObject();
    tiles = engine::GameObject::FindGameObjectsWithTag(kTag);
    for (auto* spot : tiles) {
        const std::string id = IdOf(spot->name);
        // The loop does not stop at a match: with duplicate ids the last row decides the look, the
        // same row that Record picks.
        for (const auto& t : spots->tiles)
            if (t.id == id) show(spot, t);
    }
}


// The day's step (shell/DaySteps.h): the night's new diamond, also after a faint.
static const engine::FillHook night(DaySteps::Step("HiddenObjectManager.GenerateNewHiddenObject"), [](const DayCall&) {
    HiddenObjectManager::GenerateNewHiddenObject();
    return false;
});

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::HiddenObjectManager, "HiddenObjectManager")
