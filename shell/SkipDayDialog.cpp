/*
 * Drives a two-stage sleep panel and hands over to the warning dialogs that end the day. Start
 * hooks the buttons and also registers the same actions by name, so either route reaches the same
 * methods. SkipDay is one handler for both stages and picks its action from `isShowEndDayDialog`,
 * then from `started_`. Opening and closing go through the HUD, and the clock is stopped before
 * the end-of-day dialogs take over.
 */
#include "shell/SkipDayDialog.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "engine/ui/Widgets.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "shell/WarningDialog.h"

namespace Brindle {

SkipDayDialog* SkipDayDialog::instance = nullptr;

namespace {
// A Y position far from the panel's shown place; it moves the cancel button out of view without
// deactivating it.
constexpr float kParked = 10000.0f;

}  // namespace

void SkipDayDialog::ShowDialog() {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->OpenPanel("HouseDialog");
}

void SkipDayDialog::Start() {
    instance = this;
    setLabel("SkipDay");
    auto wire = [this](const engine::ObjectRef& ref, std::function<void()> f) {
        engine::GameObject* o = ref.Resolve(gameObject);
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) b->onClick.AddListener(std::move(f));
    };
    wire(confirmButton, [this] { SkipDay(); });
    wire(cancelButton, [this] { CloseDialog(); });
    RegisterMethod("SkipDay", [this] { SkipDay(); });
    RegisterMethod("CloseDialog", [this] { CloseDialog(); });
}

void SkipDayDialog::OnDestroy() {
    // A newer dialog may already have taken the pointer, so only the owner clears it.
    if (instance == this) instance = nullptr;
}

void SkipDayDialog::setLabel(const std::string& key) {
    engine::GameObject* o = label.Resolve(gameObject);
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = TextManager::GetText(key);
}

void SkipDayDialog::SkipDay() {
    // The first press only swaps the message and returns, so one tap cannot both change the text
    // and end the day.
    if (!isShowEndDayDialog) {
        if (engine::GameObject* o = cancelButton.Resolve(gameObject))
            if (auto* r = engine::RectTransform::Of(o)) UIExtensions::SetAnchoredPositionY(*r, kParked);
        setLabel("EndDay");
        isShowEndDayDialog = true;
        return;
    }
    if (started_) return;
    started_ = true;
    // Holds the clock while the closing dialogs are up; TimeManager::Start releases it in the next
    // scene.
    TimeManager::stopTime = true;
    const ProfileSlot* s = DataManager::Slot();
    // Day 30 of season 2 is the year's last day, and the sum admits years up to 4 (4 + 2011 =
    // 2015). In year 5 the ordinary checks below run instead.
    if (s && s->Day == 30 && s->Season == 2 && s->Year + 2011 < 2016) {
        if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->ClosePanel("HouseDialog");
        if (WarningDialog* dialog = WarningDialog::Instance())
            dialog->ShowEndYearDialog(TextManager::GetText("YearObjectiveEndYear"), "skip");
        return;
    }
    WarningDialog::DayEndChecks(1, 1, "SkipDay");
}

void SkipDayDialog::CloseDialog() {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->ClosePanel("HouseDialog");
        hud->ShowInterface();
    }
}

bool SkipDayDialog::IsShown() const {
    engine::GameObject* o = panel.Resolve(gameObject);
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    // Compares with exactly 0, so a panel parked or still moving does not count as shown.
    return r && r->anchoredPosition.y == 0.0f && o->activeInHierarchy();
}

std::string SkipDayDialog::ShownText() const {
    engine::GameObject* o = label.Resolve(gameObject);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::SkipDayDialog, "SkipDayDialog")
