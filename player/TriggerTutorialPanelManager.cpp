#include "player/TriggerTutorialPanelManager.h"

#include "data/TextManager.h"
#include "engine/core/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "player/ActionController.h"
#include "player/TriggerTutorialScript.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(TriggerTutorialPanelManager)

TriggerTutorialPanelManager* TriggerTutorialPanelManager::instance = nullptr;

namespace {
// The detail button reaches the panel through the hub's hook; without a panel in the scene nothing happens.
const engine::FillHook fillOpen(ActionController::Hooks::TriggerTutorialPanelManager_Open, [] {
    if (TriggerTutorialPanelManager::instance) TriggerTutorialPanelManager::instance->Open();
});
}  // namespace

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
