/*
 * Maps booster kinds to icon objects by object name and switches each icon from the saved rows.
 * Start builds the map before the first refresh, and UpdateUI reaches the live instance from
 * static code.
 */
#include "shell/SpecialItemsUIController.h"

#include "data/DataManager.h"
#include "engine/core/ComponentRegistry.h"

namespace Brindle {

SpecialItemsUIController* SpecialItemsUIController::instance = nullptr;

void SpecialItemsUIController::Awake() { instance = this; }

void SpecialItemsUIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SpecialItemsUIController::Start() {
    typeToUIDict.clear();
    // Two icons of the same name share one key, and the later one wins.
    for (const auto& ref : specialUIList)
        if (engine::GameObject* icon = ref.Resolve(gameObject)) typeToUIDict[icon->name] = icon;
    UpdateShowUI();
}

void SpecialItemsUIController::UpdateUI() {
    if (instance && instance->alive()) instance->UpdateShowUI();
}

void SpecialItemsUIController::UpdateShowUI() {
    const SpecialProfile* profile = DataManager::specialProfile;
    if (!profile) return;
    // Walks the saved rows, not the icons, so a kind that has no row keeps the state the layout
    // gave it.
    for (const SpecialData& row : profile->specialList) {
        auto it = typeToUIDict.find(row.type);
        if (it == typeToUIDict.end() || !it->second) continue;
        it->second->SetActive(row.day > 0 && row.multiply > 0);
    }
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::SpecialItemsUIController, "SpecialItemsUIController")
