/*
 * Offers a daily reward for watching an ad and pays it out. Two flags on the profile slot,
 * IsShowGOTDOnToDay and IsNeedShowGOTD, carry the state: 0/0 is not yet offered, 1/1 is on offer
 * and 1/0 is spent. Waking decides whether the button shows; from there control runs through the
 * popup, the ad coroutine and the finish panel. Those panels are moved between y 0 and a far
 * parked position instead of being switched on and off, so visibility is judged by position. Two
 * day-step hooks withdraw the offer after noon and clear the flags.
 */
#include "events/GiftOfTheDayInterfaceManager.h"

#include <cmath>
#include <string>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Tweens.h"
#include "shell/DaySteps.h"
#include "shell/MoneyManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "online/Ad.h"
#include "online/Analytic.h"
#include "shell/TimeManager.h"

namespace Brindle {

REGISTER_COMPONENT(GiftOfTheDayInterfaceManager)

GiftOfTheDayInterfaceManager* GiftOfTheDayInterfaceManager::instance = nullptr;

namespace {

// The offer went up today and the player has used it (or noon took it).
bool usedToday(const ProfileSlot& s) { return s.IsShowGOTDOnToDay == 1 && s.IsNeedShowGOTD == 0; }
}  // namespace

void GiftOfTheDayInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("ShowPopUp", [this] { ShowPopUp(); });
    RegisterMethod("HidePopUp", [this] { HidePopUp(); });
    RegisterMethod("ShowVideo", [this] { ShowVideo(); });
    RegisterMethod("CloseFinishPopup", [this] { CloseFinishPopup(); });
    // Without a profile slot this returns early, and the button keeps the state the layout gave
    // it.
    CheckReady();
}

void GiftOfTheDayInterfaceManager::OnDestroy() {
    // Another component may have claimed the pointer before this one is destroyed; its claim has
    // to survive.
    if (instance == this) instance = nullptr;
}

void GiftOfTheDayInterfaceManager::CheckReady() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    if (Ad::Ready()) {
        if (usedToday(*s)) {
            Hide();
            return;
        }
        if (!TimeManager::IsAfterMidDay()) {
            s->IsShowGOTDOnToDay = 1;
            s->IsNeedShowGOTD = 1;
            Show();
            return;
        }
    }
    // Reached when no ad is ready or noon has passed. A slot at 1/1 turns into 1/0, which
    // usedToday reads as spent, while one at 0/0 stays open for a later check the same morning.
    s->IsNeedShowGOTD = 0;
    Hide();
}

void GiftOfTheDayInterfaceManager::ResetShowEndDay() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->IsShowGOTDOnToDay = 0;
    s->IsNeedShowGOTD = 0;
}

void GiftOfTheDayInterfaceManager::Show() {
    if (engine::GameObject* b = obj(rewardButton)) b->SetActive(true);
}

void GiftOfTheDayInterfaceManager::Hide() {
    if (engine::GameObject* b = obj(rewardButton)) b->SetActive(false);
}

void GiftOfTheDayInterfaceManager::setY(const engine::ObjectRef& ref, float y) {
    if (engine::GameObject* o = obj(ref))
        if (auto* r = engine::RectTransform::Of(o)) r->anchoredPosition.y = y;
}

bool GiftOfTheDayInterfaceManager::shownAt0(const engine::ObjectRef& ref) const {
    engine::GameObject* o = obj(ref);
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    return r && o->activeInHierarchy() && std::abs(r->anchoredPosition.y) < 1.0f;
}

void GiftOfTheDayInterfaceManager::slideOffer(float x) {
    if (engine::GameObject* g = obj(rewardPanelObj)) TweenRectPosition::Begin(g, kSlide, {x, 0.0f, 0.0f});
}

void GiftOfTheDayInterfaceManager::ShowPopUp() {
    const ProfileSlot* s = DataManager::Slot();
    // Kept in a member so that the payment matches the amount the popup named, even if the level
    // changes in between. Level 7 gives 7 * 20 = 140; without a slot, level 1 is assumed.
    money = (s ? s->Level : 1) * kMoneyPerLevel;
    if (auto* t = godPopupLB.Get<engine::Text>(gameObject))
        t->text = TextManager::Replace(TextManager::GetText("godpopup"), "[money]", std::to_string(money));
    slideOffer(kSlidOutX);
    setY(giftOfThedayPanelObj, 0.0f);
}

void GiftOfTheDayInterfaceManager::HidePopUp() {
    // After noon the group stays at kSlidOutX, so a refusal does not bring back an offer that has
    // run out.
    if (!TimeManager::IsAfterMidDay()) slideOffer(0.0f);
    setY(giftOfThedayPanelObj, kParked);
}

void GiftOfTheDayInterfaceManager::ShowVideo() { StartCoroutine(PlayVideo(), "ShowVideo"); }

engine::Routine GiftOfTheDayInterfaceManager::PlayVideo() {
    Analytic::LogEvent("AdForBonus");
    // Spent before the ad starts, so a skipped ad uses up the day's offer too, and HideRewardBT
    // then finds nothing left to withdraw.
    if (ProfileSlot* s = DataManager::Slot()) s->IsNeedShowGOTD = 0;
    setY(loadingObj, 0.0f);
    setY(giftOfThedayPanelObj, kParked);
    Hide();
    const bool completed = co_await Ad::Show();
    OnVideoFinish(completed);
}

void GiftOfTheDayInterfaceManager::OnVideoFinish(bool completed) {
    ++videoAnswers;
    // Whatever the answer, the overlay goes: a skipped video must not leave the screen covered.
    setY(loadingObj, kParked);
    if (!completed) return;
    if (auto* t = finishLB.Get<engine::Text>(gameObject))
        t->text = TextManager::Replace(TextManager::GetText("godGotMoney"), "[money]", std::to_string(money));
    // The coin booster applies to the payment; the texts keep the plain amount.
    MoneyManager::AddMoney(money, true);
    // Has to follow AddMoney, or the saved profile would lack the payment.
    DataManager::SaveProfile();
    setY(finishPanelObj, 0.0f);
}

void GiftOfTheDayInterfaceManager::CloseFinishPopup() { setY(finishPanelObj, kParked); }

void GiftOfTheDayInterfaceManager::HideRewardBT() {
    GiftOfTheDayInterfaceManager* self = instance;
    ProfileSlot* s = DataManager::Slot();
    // This is called repeatedly after noon. The isHide latch lets the slide start once even when
    // the flags are 0/0, a state usedToday does not count as spent. An open popup is left alone.
    if (!self || !self->alive() || !s || usedToday(*s) || self->isHide) return;
    self->isHide = true;
    s->IsNeedShowGOTD = 0;
    self->slideOffer(kSlidOutX);
}

bool GiftOfTheDayInterfaceManager::OfferShown() const {
    engine::GameObject* b = obj(rewardButton);
    engine::GameObject* g = obj(rewardPanelObj);
    auto* r = g ? engine::RectTransform::Of(g) : nullptr;
    // The group slides sideways, so x is tested here where the panels use y; at 250 it counts as
    // away.
    return b && b->activeInHierarchy() && r && std::abs(r->anchoredPosition.x) < 1.0f;
}

bool GiftOfTheDayInterfaceManager::PopupShown() const { return shownAt0(giftOfThedayPanelObj); }
bool GiftOfTheDayInterfaceManager::LoadingShown() const { return shownAt0(loadingObj); }
bool GiftOfTheDayInterfaceManager::FinishShown() const { return shownAt0(finishPanelObj); }

// ---- the day's steps (shell/DaySteps.h) ----

namespace {
// After noon the offer's button goes; at the day's end the day's flags reset.
const engine::FillHook hideAfterNoon(DaySteps::Step("GiftOfTheDayInterfaceManager.HideRewardBT"), [](const DayCall&) {
    if (TimeManager::IsAfterMidDay()) GiftOfTheDayInterfaceManager::HideRewardBT();
    return false;
});
const engine::FillHook resetAtNight(DaySteps::Step("GiftOfTheDayInterfaceManager.ResetShowEndDay"), [](const DayCall&) {
    GiftOfTheDayInterfaceManager::ResetShowEndDay();
    return false;
});
}  // namespace

}  // namespace Brindle
