/*
 * Shows one pond fish in a panel row and hands it over on a button press. SetInfo keeps a copy of
 * the fish and its position; Get compares both with the pond's current list, removes the fish,
 * closes the panel and has the HUD select the item.
 */
#include "farm/FishInfoScript.h"

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "data/TextManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "farm/FishPondUIController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

namespace {
using PC = PlayerController;

// Something is carried that belongs to no bar (a catch, a harvest): taking a
// fish out would put it in its place and lose it.
bool carriesLooseItem() {
    return PC::inHand != "Hand" && PC::seedIndex == -1 && PC::bagIndex == -1 && PC::itemIndex == -1 &&
           PC::toolIndex == 0;
}
}  // namespace

void FishInfoScript::Awake() { RegisterMethod("Get", [this] { Get(); }); }

void FishInfoScript::SetInfo(const FishPondData& fish, int at) {
    data = fish;
    index = at;
    if (auto* img = spr.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get(ObjectLibrary::ItemImage(fish.id));
    if (auto* lb = nameLB.Get<engine::Text>(gameObject)) lb->text = TextManager::GetText(fish.id + "Name");
    // The button's state dates from the last fill of the row, so Get tests the hand again.
    if (auto* bt = getBT.Get<engine::Button>(gameObject)) bt->interactable = !carriesLooseItem();
    gameObject->SetActive(true);
}

void FishInfoScript::Get() {
    FishPondProfile* pond = DataManager::fishPondProfile;
    if (!pond || carriesLooseItem()) return;
    auto& fish = pond->data;
    // Id and remaining time must both match. Two fish alike in both are interchangeable, so it
    // does not matter which one is taken.
    const bool here = index >= 0 && static_cast<size_t>(index) < fish.size() && fish[static_cast<size_t>(index)].id == data.id &&
                      fish[static_cast<size_t>(index)].finishTime == data.finishTime;
    if (!here) return;  // the pond changed under the row: nothing to take
    fish.erase(fish.begin() + index);
    // Until SetInfo runs again, a second press fails the position check and cannot take another
    // fish.
    index = -1;
    FishPondUIController* panel = FishPondUIController::instance;
    if (panel) panel->Close();
    if (auto* hud = GameInterfaceManager::Instance())
        hud->SelectItem(data.id, [] {
            // The instance is looked up afresh because OnDestroy may have cleared it by the time
            // this runs.
            if (FishPondUIController::instance) FishPondUIController::instance->Close();
        });
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::FishInfoScript, "FishInfoScript")
