/*
 * Puts a message on screen by moving the box's rect to 0, 0 and takes it off by parking the rect
 * at y -10000; the object itself is not switched off here. Showing stores the text and the
 * callback and hides the HUD, and OK undoes that. No flag records whether the box is up: the
 * position is the state.
 */
#include "shell/DialogUIController.h"

#include "data/TextManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

namespace {
constexpr float kParked = -10000.0f;
}

void DialogUIController::Awake() {
    if (engine::GameObject* o = okBT.Resolve(gameObject))
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnClickOk(); });
    RegisterMethod("OnClickOk", [this] { OnClickOk(); });
}

engine::RectTransform* DialogUIController::rect() const { return engine::RectTransform::Of(gameObject); }

void DialogUIController::ShowDialogAndGetText(const std::string& key, std::function<void()> callback) {
    ShowDialog(TextManager::GetText(key), std::move(callback));
    // Set after ShowDialog(), which clears the key so that a plain text leaves no old key behind.
    key_ = key;
}

void DialogUIController::ShowDialog(const std::string& text, std::function<void()> callback) {
    if (auto* r = rect()) r->anchoredPosition = {0.0f, 0.0f};
    endCallback = std::move(callback);
    key_.clear();
    if (engine::GameObject* o = descriptionText.Resolve(gameObject))
        if (auto* t = o->GetComponent<engine::Text>()) t->text = text;
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->HideInterface();
}

void DialogUIController::OnClickOk() {
    if (auto* r = rect()) r->anchoredPosition = {0.0f, kParked};
    // Moved out and cleared before the call, so a callback that opens this box again keeps the new
    // callback it sets.
    auto callback = std::move(endCallback);
    endCallback = nullptr;
    if (callback) callback();
    engine::Time::timeScale = 1.0f;
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->ShowInterface();
}

bool DialogUIController::IsShown() const {
    auto* r = rect();
    // The exact compare works because ShowDialog() writes 0 itself.
    return r && r->anchoredPosition.y == 0.0f && gameObject->activeInHierarchy();
}

std::string DialogUIController::ShownText() const {
    engine::GameObject* o = descriptionText.Resolve(gameObject);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::DialogUIController, "DialogUIController")
