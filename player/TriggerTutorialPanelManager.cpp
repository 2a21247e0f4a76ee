/*
 * Shows and hides the help text by moving one panel on the screen instead of activating it. Awake
 * publishes the instance and registers Open and Close by name. Open fills in the text and takes
 * the HUD away before the panel comes in, and Close brings the HUD back and moves the panel out.
 */
#include "player/TriggerTutorialPanelManager.h"

#include "data/TextManager.h"
#include "engine/core/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/ActionController.h"
#include "shell/TriggerTutorialScript.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(TriggerTutorialPanelManager)

TriggerTutorialPanelManager* TriggerTutorialPanelManager::instance = nullptr;

void TriggerTutorialPanelManager::Awake() {
    instance = this;
    RegisterMethod("Open", [this] { Open(); });
    RegisterMethod("Close", [this] { Close(); });
}

void TriggerTutorialPanelManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TriggerTutorialPanelManager::Open() {
    engine::GameObject* panel = panelObj.Resolve(gameObject);
    // Leaving before the HUD is touched matters: otherwise a missing panel would leave the HUD
    // hidden with no help shown.
    if (!panel) return;
    const TriggerTutorialScript* zone = TriggerTutorialScript::instance;
    if (auto* label = detailLB.Get<engine::Text>(gameObject))
        label->text = zone ? TextManager::GetText(zone->detailKey) : kNoZone;
    if (auto* hud = GameInterfaceManager::Instance()) hud->HideInterface();
    if (auto* r = engine::RectTransform::Of(panel)) r->SetAnchoredPositionY(kShown);
}

void TriggerTutorialPanelManager::Close() {
    engine::GameObject* panel = panelObj.Resolve(gameObject);
    if (!panel) return;
    if (auto* hud = GameInterfaceManager::Instance()) hud->ShowInterface();
    if (auto* r = engine::RectTransform::Of(panel)) r->SetAnchoredPositionY(kHidden);
}

}  // namespace Brindle
