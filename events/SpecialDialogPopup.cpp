/*
 * Shows one offer at a time in a panel that is moved into view and out of it. Open fills the
 * texts, stores the callback and places the panel at the origin; Accept takes the callback, closes
 * and then runs it, while Close alone never runs it. Both ways out bring the HUD back through
 * Close.
 */
#include "events/SpecialDialogPopup.h"

#include "data/TextManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"
#include "village/NpcDialogInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(SpecialDialogPopup)

namespace {
void setText(const engine::ObjectRef& ref, const engine::GameObject* from, const std::string& text) {
    if (auto* t = ref.Get<engine::Text>(from)) t->text = text;
}

// The talk panel hands Santa's claim to the popup of the current scene.
const engine::FillHook fillOpen(NpcDialogInterfaceManager::Hooks::SpecialDialogPopup_Open,
                                [](const std::string& id, int reward, std::function<void()> callback) {
                                    // Without a popup in the scene nothing would ever reach Close,
                                    // so the HUD is brought back here and the callback is dropped
                                    // unrun.
                                    if (SpecialDialogPopup* p = SpecialDialogPopup::Instance())
                                        p->Open(id, reward, std::move(callback));
                                    else if (GameInterfaceManager* hud = GameInterfaceManager::Instance())
                                        hud->ShowInterface();
                                });
}  // namespace

void SpecialDialogPopup::Awake() {
    RegisterMethod("Accept", [this] { Accept(); });
    RegisterMethod("Close", [this] { Close(); });
}

void SpecialDialogPopup::Open(const std::string& id, int reward, std::function<void()> callback) {
    shownId_ = id;
    setText(_topicText, gameObject, TextManager::GetText(id + "PopupTopic"));
    setText(_detailText, gameObject, TextManager::GetText(id + "PopupDetail"));
    setText(_rewardText, gameObject,
            TextManager::Replace(TextManager::GetText(id + "PopupReward"), "[x]", std::to_string(reward)));
    OnClickOk = std::move(callback);
    if (engine::GameObject* o = _rectTrf.Resolve(gameObject)) {
        o->SetActive(true);
        if (auto* r = engine::RectTransform::Of(o)) r->anchoredPosition = {0.0f, 0.0f};
    }
}

void SpecialDialogPopup::Close() {
    // The panel stays active and is only moved away, so IsShown has to test the position as well.
    if (engine::GameObject* o = _rectTrf.Resolve(gameObject))
        if (auto* r = engine::RectTransform::Of(o)) r->anchoredPosition = {0.0f, kHiddenY};
    shownId_.clear();
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->ShowInterface();
}

void SpecialDialogPopup::Accept() {
    // Spent at the first press: a second tap on the way out cannot pay twice.
    std::function<void()> ok = std::move(OnClickOk);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    OnClickOk = nullptr;
    // Closing comes first so that a callback which opens the popup again does not have its new
    // offer hidden.
    Close();
    if (ok) ok();
}

bool SpecialDialogPopup::IsShown() const {
    engine::GameObject* o = _rectTrf.Resolve(gameObject);
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    // The exact comparison works because Open writes a literal zero and Close writes kHiddenY.
    return r && o->activeInHierarchy() && r->anchoredPosition.y == 0.0f;
}

std::string SpecialDialogPopup::RewardText() const {
    auto* t = _rewardText.Get<engine::Text>(gameObject);
    return t ? t->text : std::string();
}

}  // namespace Brindle
