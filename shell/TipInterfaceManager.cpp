/*
 * Runs the tip panel from the drawn hint to the calendar step that follows it. SetText draws a
 * key, fills the label, moves the OK button out of view and starts the wait that brings it back;
 * CloseTip then picks a TimeManager call by `state`. That state has to be set before the press,
 * since an unknown one leaves the tip open. `closed_` ties both ends together: SetText clears it
 * and an accepted press sets it.
 */
#include "shell/TipInterfaceManager.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "engine/core/Random.h"
#include "engine/ui/Widgets.h"
#include "shell/TimeManager.h"

namespace Brindle {

TipInterfaceManager* TipInterfaceManager::instance = nullptr;

namespace {
// The button is hidden by position and not switched off. CanPressOk tells the two places apart at
// half this value: -176 is below 5000 and counts as shown, 10000 does not.
constexpr float kParked = 10000.0f;

engine::RectTransform* rectOf(const engine::ObjectRef& ref, const engine::GameObject* from) {
    engine::GameObject* o = ref.Resolve(from);
    return o ? engine::RectTransform::Of(o) : nullptr;
}
}  // namespace

void TipInterfaceManager::Awake() {
    instance = this;
    if (engine::GameObject* o = buttonOk.Resolve(gameObject))
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this] { CloseTip(); });
    RegisterMethod("CloseTip", [this] { CloseTip(); });
}

void TipInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string TipInterfaceManager::TipFor(int draw) {
    const TipConfig* table = DataManager::tipConfig;
    if (!table || table->tips.empty()) return "";
    // The modulo wraps a draw past the table's end: with 30 tips, draw 47 gives entry 17.
    return table->tips[static_cast<size_t>(draw) % table->tips.size()].id;
}

std::string TipInterfaceManager::RandomTipText() {
    const std::string id = TipFor(engine::Random::Range(0, 100));
    return id.empty() ? "" : TextManager::GetText(id);
}

void TipInterfaceManager::SetText() {
    closed_ = false;
    key_ = TipFor(engine::Random::Range(0, 100));
    if (engine::GameObject* o = label.Resolve(gameObject))
        if (auto* t = o->GetComponent<engine::Text>()) t->text = key_.empty() ? "" : TextManager::GetText(key_);
    if (auto* r = rectOf(buttonOk, gameObject)) UIExtensions::SetAnchoredPositionY(*r, kParked);
    // The panel is about to be shown; its wait runs on it.
    if (!gameObject->activeInHierarchy()) gameObject->SetActive(true);
    // A wait left over from an earlier showing would bring OK back too early, so it is stopped by
    // name first.
    StopCoroutine("ShowOkLater");
    StartCoroutine(ShowOkLater(), "ShowOkLater");
}

engine::Routine TipInterfaceManager::ShowOkLater() {
    // Real time, so that no pause can keep the button away.
    co_await engine::WaitForSecondsRealtime(kOkDelay);
    if (auto* r = rectOf(buttonOk, gameObject)) UIExtensions::SetAnchoredPositionY(*r, kOkShownY);
}

void TipInterfaceManager::CloseTip() {
    // One advance per showing: a second press while the screen fades does nothing.
    if (closed_) return;
    if (state == "SkipDay") TimeManager::SkipDay();
    else if (state == "EndDay") TimeManager::EndingDay();
    else if (state == "Falling") TimeManager::SkipDay(true);
    else return;
    // Set only after a known state, so a press under "none" does not use up the showing.
    closed_ = true;
}

bool TipInterfaceManager::IsShown() const {
    auto* r = engine::RectTransform::Of(gameObject);
    return r && r->anchoredPosition.y == 0.0f && gameObject->activeInHierarchy();
}

bool TipInterfaceManager::CanPressOk() const {
    auto* r = rectOf(buttonOk, gameObject);
    return !closed_ && r && r->anchoredPosition.y < kParked / 2;
}

std::string TipInterfaceManager::ShownText() const {
    engine::GameObject* o = label.Resolve(gameObject);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::TipInterfaceManager, "TipInterfaceManager")
