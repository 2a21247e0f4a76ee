/*
 * Runs the pond panel: it draws the pond's record as rows, slides itself in and out, and sells
 * more places. Open refreshes before showing, and a purchase refreshes again so that label, button
 * and record agree. Rows are kept in a list whose position matches the fish's position in the
 * record, which is what each row needs to take its fish out. Panel and popup are hidden by moving
 * them far off in y, not by switching them off.
 */
#include "farm/FishPondUIController.h"

#include <algorithm>
#include <cstdint>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "shell/MoneyManager.h"
#include "engine/base/Log.h"
#include "engine/core/Hook.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "farm/FishInfoScript.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

namespace {
constexpr float kShown = GameInterfaceManager::kShown;
constexpr float kParked = GameInterfaceManager::kParked;

// Does nothing for a null object or one without a RectTransform.
void placeY(engine::GameObject* o, float y) {
    if (auto* r = o ? engine::RectTransform::Of(o) : nullptr) UIExtensions::SetAnchoredPositionY(*r, y);
}

// The HUD's table knows the panel, so that the day end parks it and a slide-in switches it off.
const bool added = [] {
    GameInterfaceManager::AddPanel({"FishPond", "Panels/PanelFishPond", PanelSlide::Own,
                                    kDayEndParks | kSlideInDisables, {"", "", "", ""}});
    return true;
}();
}  // namespace

void FishPondUIController::Awake() {
    instance = this;
    RegisterMethod("Close", [this] { Close(); });
    RegisterMethod("OpenBuySlot", [this] { OpenBuySlot(); });
    RegisterMethod("CloseBuySlot", [this] { CloseBuySlot(); });
    RegisterMethod("BuySlot", [this] { BuySlot(); });
}

void FishPondUIController::OnDestroy() {
    // Clears the pointer only if it is still this panel, so that a newer panel's registration
    // survives the old one's destruction.
    if (instance == this) instance = nullptr;
}

// Returns row k, making it when the list ends before k. A new row is appended, so k may be at most
// the list's size; Refresh keeps to this by asking for 0, 1, 2 and so on. With a spacing of 84,
// row 2 sits at y -168.
FishInfoScript* FishPondUIController::rowAt(size_t k) {
    if (k < fishInfoList.size()) return fishInfoList[k];
    engine::GameObject* parent = grid.Resolve(gameObject);
    engine::GameObject* row = parent ? engine::Instantiate(fishInfoPF, &parent->transform) : nullptr;
    auto* info = row ? row->GetComponent<FishInfoScript>() : nullptr;
    if (!info) {
        engine::Log::Error("FishPondUIController: the row template '" + fishInfoPF + "' could not be made");
        return nullptr;
    }
    row->name = "Fish" + std::to_string(k);
    row->transform.localScale = glm::vec3(1.0f);
    placeY(row, -rowSpacing * static_cast<float>(k));
    fishInfoList.push_back(info);
    return info;
}

void FishPondUIController::Refresh() {
    const FishPondProfile* pond = DataManager::fishPondProfile;
    if (!pond) return;
    // Two limits share a name: the pond's maxSlot is the number of places owned, the panel's own
    // maxSlot is the cap on buying.
    if (auto* bt = buySlotBT.Get<engine::Button>(gameObject)) bt->interactable = pond->maxSlot < maxSlot;
    if (auto* lb = amountSlotLB.Get<engine::Text>(gameObject))
        lb->text = std::to_string(pond->data.size()) + "/" + std::to_string(pond->maxSlot);
    size_t shown = 0;
    for (; shown < pond->data.size(); ++shown) {
        FishInfoScript* row = rowAt(shown);
        // Without a row there is no point in going on: the template is the same for the next fish.
        // The height below then counts only the rows made.
        if (!row) break;
        row->SetInfo(pond->data[shown], static_cast<int>(shown));
    }
    // Rows left over from a fuller pond are hidden and kept for later use.
    for (size_t k = shown; k < fishInfoList.size(); ++k) fishInfoList[k]->gameObject->SetActive(false);
    if (auto* content = grid.Resolve(gameObject))
        if (auto* r = engine::RectTransform::Of(content)) r->sizeDelta.y = rowSpacing * static_cast<float>(shown);
    if (auto* view = scrollView.Get<engine::ScrollRect>(gameObject)) view->SetVerticalNormalizedPosition(0.0f);
}

void FishPondUIController::Open() {
    Refresh();
    if (PlayerController::onChangeScene) return;
    // Both steps are needed: Close only moves the panel away, but a HUD slide-in may have switched
    // it off.
    gameObject->SetActive(true);
    placeY(gameObject, kShown);
    if (auto* hud = GameInterfaceManager::Instance()) hud->MoveInterfaceOut();
    if (auto* hub = ActionController::Instance()) hub->ForceHideDetail();
}

void FishPondUIController::Close() {
    if (auto* hud = GameInterfaceManager::Instance()) hud->ShowInterface();
    placeY(gameObject, kParked);
}

bool FishPondUIController::IsShown() const {
    auto* r = engine::RectTransform::Of(gameObject);
    // A parked panel can still be active, so the position has to be tested too. The exact
    // comparison works because Open writes this same constant.
    return gameObject->activeInHierarchy() && r && r->anchoredPosition.y == kShown;
}

void FishPondUIController::OpenBuySlot() {
    // The popup is placed at the panel's centre offset of zero; its text is rebuilt from the
    // current price and step each time.
    if (auto* popup = buySlotPopupTrf.Get<engine::RectTransform>(gameObject)) popup->anchoredPosition = {0.0f, 0.0f};
    if (auto* lb = buySlotPopupLB.Get<engine::Text>(gameObject)) {
        std::string text = TextManager::GetText("BuyFishPondDetail");
        text = TextManager::Replace(text, "[slot]", std::to_string(slotPerBuy));
        lb->text = TextManager::Replace(text, "[price]", std::to_string(buySlotPrice));
    }
}

void FishPondUIController::CloseBuySlot() {
    if (auto* popup = buySlotPopupTrf.Get<engine::RectTransform>(gameObject)) popup->anchoredPosition = {0.0f, kParked};
}

void FishPondUIController::BuySlot() {
    FishPondProfile* pond = DataManager::fishPondProfile;
    const ProfileSlot* slot = DataManager::Slot();
    // At the cap the button is off; a press that still arrives buys nothing.
    if (pond && slot && pond->maxSlot < maxSlot) {
        // Too few diamonds leads to the purchase panel and leaves the pond as it is; the popup
        // closes in either case.
        if (slot->Diamond < buySlotPrice) {
            if (auto* hud = GameInterfaceManager::Instance()) hud->ShowInAppInterface();
        } else if (MoneyManager::RemoveDiamond(buySlotPrice)) {
            // The sum is made in 64 bits so that it cannot overflow, then held to the cap: 98
            // places plus 5 gives 100.
            pond->maxSlot = static_cast<int>(std::min<int64_t>(maxSlot, int64_t{pond->maxSlot} + slotPerBuy));
            Refresh();
        }
    }
    CloseBuySlot();
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::FishPondUIController, "FishPondUIController")
