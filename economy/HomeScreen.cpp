/*
 * Raises and lowers a house screen over a shared backdrop: Show hides the HUD before anything else
 * appears, Hide undoes this, and a missing HUD, backdrop or screen skips just its own step.
 */
#include "economy/HomeScreen.h"

#include "data/kit/Extensions.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle::HomeScreen {

void PlaceY(engine::GameObject* o, float y) {
    if (auto* r = o ? engine::RectTransform::Of(o) : nullptr) UIExtensions::SetAnchoredPositionY(*r, y);
}

void Backdrop(bool shown) {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    engine::GameObject* bg = hud ? hud->PanelObject("BG") : nullptr;
    if (!bg) return;
    if (shown) bg->SetActive(true);
    PlaceY(bg, shown ? GameInterfaceManager::kShown : kBackdropParked);
    if (!shown) bg->SetActive(false);
}

bool Shown(const engine::GameObject* screen) {
    auto* r = screen ? engine::RectTransform::Of(const_cast<engine::GameObject*>(screen)) : nullptr;
    // The exact float comparison works because Show places the screen with this same constant. The
    // height has to be tested as well as the active flag, since Hide parks a screen without
    // switching it off.
    return r && screen->activeInHierarchy() && r->anchoredPosition.y == GameInterfaceManager::kShown;
}

void Show(engine::GameObject* screen) {
    if (auto* hud = GameInterfaceManager::Instance()) hud->HideInterface();
    Backdrop(true);
    if (!screen) return;
    screen->SetActive(true);
    PlaceY(screen, GameInterfaceManager::kShown);
}

void Hide(engine::GameObject* screen) {
    Backdrop(false);
    if (auto* hud = GameInterfaceManager::Instance()) hud->ShowDefaultInterface();
    PlaceY(screen, GameInterfaceManager::kParked);
}

}  // namespace Brindle::HomeScreen
