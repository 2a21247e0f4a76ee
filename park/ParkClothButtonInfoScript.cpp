/*
 * Shows one clothing row as a button and hands a press on to AvatarSceneController. Setup fills it
 * with a row in the normal look; CheckDisable then either keeps it pressable in the "deselect"
 * look, for a piece that can be taken off, or makes it unpressable. Colours and look name change
 * together in setLook, so look() matches what was last applied.
 */
#include "park/ParkClothButtonInfoScript.h"

#include "data/records/ServiceConfigs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "park/AvatarSceneController.h"
#include "park/ParkClothesDataManager.h"
#include "park/ParkClothesObjectManager.h"

namespace Brindle {

REGISTER_COMPONENT(ParkClothButtonInfoScript)

namespace {
// id() returns a reference, so the empty id needs a string that outlives the call.
const std::string kNoId;
}

const std::string& ParkClothButtonInfoScript::id() const { return data ? data->Id : kNoId; }
engine::Button* ParkClothButtonInfoScript::bt() const { return gameObject->GetComponent<engine::Button>(); }

void ParkClothButtonInfoScript::Awake() { RegisterMethod("ChangeElement", [this] { ChangeElement(); }); }

void ParkClothButtonInfoScript::setLook(const ClothColorBlock& block, const char* name) {
    look_ = name;
    if (engine::Button* b = bt()) {
        b->normalColor = block.normalColor;
        b->pressedColor = block.pressedColor;
        b->disabledColor = block.disabledColor;
    }
    if (auto* img = gameObject->GetComponent<engine::Image>()) img->color = block.normalColor;
}

void ParkClothButtonInfoScript::Setup(const ClothingData* row) {
    Active();
    data = row;
    if (auto* icon = clothImg.Get<engine::Image>(gameObject)) {
        engine::SpritePtr sprite;
        if (ClothesSpriteListManager* list = ClothesSpriteListManager::Instance()) sprite = list->GetSpriteFromName(id());
        // The scene's sprite list comes first; the general sprite lookup by id is used when there
        // is no list or it lacks the piece.
        icon->sprite = sprite ? sprite : engine::Sprites::Get(id());
    }
    setLook(normalColorBlock, "normal");
}

void ParkClothButtonInfoScript::ChangeElement() {
    if (AvatarSceneController* scene = AvatarSceneController::Instance()) scene->ChangeElement(this);
}

void ParkClothButtonInfoScript::Enable() {
    if (engine::Button* b = bt()) b->interactable = true;
    setLook(normalColorBlock, "normal");
}

// Only the pressing is switched off; the look set before stays, so look() can still say "normal".
void ParkClothButtonInfoScript::Disable() {
    if (engine::Button* b = bt()) b->interactable = false;
}

void ParkClothButtonInfoScript::SetCanDeselect() {
    // Enable must come first: it applies the normal look and would otherwise wipe out the
    // "deselect" one.
    Enable();
    setLook(disabledColorBlock, "deselect");
}

void ParkClothButtonInfoScript::CheckDisable() {
    if (data && ParkClothesDataManager::IsCanUnequipClothes(*data)) SetCanDeselect();
    else Disable();
}

void ParkClothButtonInfoScript::Active() {
    if (!gameObject->activeSelf()) gameObject->SetActive(true);
}

void ParkClothButtonInfoScript::InActive() {
    if (!gameObject->activeSelf()) return;
    gameObject->SetActive(false);
    setLook(normalColorBlock, "normal");
}

}  // namespace Brindle
