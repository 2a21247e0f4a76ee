/*
 * Runs the rounds of a pick-a-card game. CheckButton sets up a round, a diamond or an ad pays for
 * it, and EnabledClickCard then moves the card blocker away, which is the sign of payment the
 * other methods read. RandomCard draws a reward for the tapped card, and when that card has turned
 * its callback pays out and starts a timed show in Update. The show opens the other cards, closes
 * them all and returns to CheckButton. The order of activeRewardList matters throughout, since its
 * first entry is the one that gets paid.
 */
#include "events/HouseOfLuckShopInterfaceManager.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "data/TextManager.h"
#include "shell/MoneyManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "events/HOLCardScript.h"
#include "online/Ad.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(HouseOfLuckShopInterfaceManager)

HouseOfLuckShopInterfaceManager* HouseOfLuckShopInterfaceManager::instance = nullptr;

namespace {
constexpr const char* kPanel = "ShopHouseOfLuck";

HouseOfLuckShopInterfaceManager* shopOf(GameInterfaceManager& hud) {
    engine::GameObject* panel = hud.PanelObject(kPanel);
    return panel ? panel->GetComponent<HouseOfLuckShopInterfaceManager>() : nullptr;
}
const engine::FillHook fillOpen(GameInterfaceManager::Step(kPanel, PanelOp::Open), [](GameInterfaceManager& hud) {
    // Opening the panel starts a fresh round, with no check for one already under way.
    if (auto* shop = shopOf(hud)) shop->CheckButton();
});
// Brought back over a paid round, the screen keeps it: a fresh round would lose the pick.
const engine::FillHook fillReshow(GameInterfaceManager::Step(kPanel, PanelOp::Reshow), [](GameInterfaceManager& hud) {
    if (auto* shop = shopOf(hud); shop && !shop->RoundUnderWay()) shop->CheckButton();
});

// The show after the chosen card has paid, in unscaled seconds since each step began.
constexpr float kRewardSoundFrom = 0.7f, kStep1 = 2.1f, kOthersOpen = 1.0f, kAllClose = 2.0f, kNextRound = 1.5f;
}  // namespace

HouseOfLuckShopInterfaceManager* HouseOfLuckShopInterfaceManager::Instance() {
    // The cached pointer may be unset or belong to a destroyed component; then the world is
    // searched and the result, possibly null, is cached.
    if (instance && instance->alive()) return instance;
    instance = engine::FindObjectOfType<HouseOfLuckShopInterfaceManager>();
    return instance;
}

void HouseOfLuckShopInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("BuyHOLByDiamond", [this] { BuyHOLByDiamond(); });
    RegisterMethod("BuyHOLByVideo", [this] { BuyHOLByVideo(); });
    RegisterMethod("CloseHouseOfLuckShop", [this] { CloseHouseOfLuckShop(); });
}

void HouseOfLuckShopInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::vector<HOLCardScript*> HouseOfLuckShopInterfaceManager::Cards() const {
    std::vector<HOLCardScript*> out;
    // References that do not resolve to a card are skipped, so the result can be shorter than
    // cardList but holds no null.
    for (const engine::ObjectRef& ref : cardList)
        if (auto* c = ref.Get<HOLCardScript>(gameObject)) out.push_back(c);
    return out;
}

engine::AudioSource* HouseOfLuckShopInterfaceManager::source() const {
    return gameObject->GetComponent<engine::AudioSource>();
}

void HouseOfLuckShopInterfaceManager::play(const engine::AudioClip& clip) { SoundManager::Play(source(), clip); }

void HouseOfLuckShopInterfaceManager::setY(const engine::ObjectRef& ref, float y) {
    if (engine::GameObject* o = obj(ref))
        if (auto* r = engine::RectTransform::Of(o)) r->anchoredPosition.y = y;
}

bool HouseOfLuckShopInterfaceManager::RoundUnderWay() const {
    // The four tests cover the ad playing, a card picked, the show running, and a paid round still
    // waiting for its pick. Shown also needs the blocker to be active in the hierarchy, so under
    // an inactive panel this reads as true.
    return videoPending_ || holCard || isShowNextStep || !Shown(blockCard);
}

bool HouseOfLuckShopInterfaceManager::Shown(const engine::ObjectRef& ref) const {
    engine::GameObject* o = obj(ref);
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    return r && o->activeInHierarchy() && std::abs(r->anchoredPosition.y) < 1.0f;
}

void HouseOfLuckShopInterfaceManager::CheckButton() {
    if (auto* t = buyByMovieLB.Get<engine::Text>(gameObject)) t->text = TextManager::GetText("holvideobt");
    setY(blockAllObj, kParked);
    setY(blockCard, 0.0f);
    for (const engine::ObjectRef* b : {&buyByDiamond, &buyByMovie, &closeBT})
        if (engine::GameObject* o = obj(*b)) o->SetActive(true);
    // Both must be cleared together: a leftover draw would stay first in the list and be paid
    // again, and a leftover card would block the next pick.
    activeRewardList.clear();
    holCard = nullptr;
    // Comes after the loop that switches the three buttons on, because it may switch the video
    // button off again.
    CheckAdReady();
    const ProfileSlot* s = DataManager::Slot();
    if (auto* b = buyByDiamond.Get<engine::Button>(gameObject)) b->interactable = s && s->Diamond > 0;
}

void HouseOfLuckShopInterfaceManager::CheckAdReady() {
    engine::GameObject* video = obj(buyByMovie);
    if (!video) return;
    const ProfileSlot* s = DataManager::Slot();
    // Without a slot, the readiness of the ad decides alone.
    video->SetActive(Ad::Ready() && !(s && s->IsGetFreeCard == 1));
}

void HouseOfLuckShopInterfaceManager::BuyHOLByDiamond() {
    ProfileSlot* s = DataManager::Slot();
    // The button is off below one diamond; a press that slips through buys nothing.
    if (!s || s->Diamond < 1 || videoPending_) return;
    s->Diamond -= 1;
    // The price is saved at once, before the pick; the reward has its own save in GetReward.
    DataManager::SaveProfile();
    EnabledClickCard();
}

void HouseOfLuckShopInterfaceManager::BuyHOLByVideo() {
    if (videoPending_) return;
    // Set before the coroutine starts, so a second tap on either buy button cannot pay twice for
    // one round.
    videoPending_ = true;
    StartCoroutine(PlayVideo(), "BuyHOLByVideo");
}

engine::Routine HouseOfLuckShopInterfaceManager::PlayVideo() {
    const bool completed = co_await Ad::Show();
    OnVideoFinish(completed);
}

void HouseOfLuckShopInterfaceManager::OnVideoFinish(bool) {
    // The answer is not checked: a skipped video still grants the day's free draw.
    videoPending_ = false;
    // Marking the day's free card makes CheckAdReady keep the video button off when the next round
    // is set up.
    ++videoAnswers;
    if (ProfileSlot* s = DataManager::Slot()) s->IsGetFreeCard = 1;
    DataManager::SaveProfile();
    EnabledClickCard();
}

// The close button goes too, so a paid pick cannot be left behind through it; CheckButton brings
// the buttons back.
void HouseOfLuckShopInterfaceManager::EnabledClickCard() {
    setY(blockCard, kParked);
    for (const engine::ObjectRef* b : {&buyByDiamond, &buyByMovie, &closeBT})
        if (engine::GameObject* o = obj(*b)) o->SetActive(false);
}

void HouseOfLuckShopInterfaceManager::RandomCard(HOLCardScript* card) {
    // One pick a round, and only once paid.
    if (!card || holCard || Shown(blockCard)) return;
    // Drawn before holCard is set, so with an empty reward list the round stays open and no card
    // is marked as chosen.
    const int i = GetRandomReward();
    if (i < 0) return;
    holCard = card;
    // Covers the panel until CheckButton parks it again at the end of the show.
    setY(blockAllObj, 0.0f);
    const std::string& id = rewardList[static_cast<size_t>(i)];
    card->OpenCard(id, GetAmountByID(id), [this] { OpenCardCallback(); });
}

int HouseOfLuckShopInterfaceManager::GetRandomReward() {
    const int count = static_cast<int>(rewardList.size());
    if (count == 0) return -1;
    std::vector<int> undrawn;
    for (int i = 0; i < count; ++i)
        if (std::find(activeRewardList.begin(), activeRewardList.end(), i) == activeRewardList.end())
            undrawn.push_back(i);
    // More cards than rewards: once every reward is out, any may come again.
    const int i = undrawn.empty() ? engine::Random::Range(0, count)
                                  : undrawn[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(undrawn.size())))];
    activeRewardList.push_back(i);
    return i;
}

// At level 4 the texts are x2 for gem, 40 for money1 and 200 for other ids. GetReward repeats
// these rates, so a change here needs the same change there or the label and the payment part
// ways.
std::string HouseOfLuckShopInterfaceManager::GetAmountByID(const std::string& id) const {
    const ProfileSlot* s = DataManager::Slot();
    const int level = s ? s->Level : 1;
    if (id == "gem") return "x" + std::to_string(kGemReward);
    if (id == "money1") return std::to_string(level * kMoney1PerLevel);
    return std::to_string(level * kMoney2PerLevel);
}

void HouseOfLuckShopInterfaceManager::GetReward() {
    ProfileSlot* s = DataManager::Slot();
    if (!s || activeRewardList.empty()) return;
    // The chosen card draws before the others, so the front entry is its reward. Payment has to
    // happen before the show adds more draws, and it reads the level again instead of taking the
    // card's label.
    const std::string& id = rewardList[static_cast<size_t>(activeRewardList.front())];
    if (id == "gem") s->Diamond += kGemReward;
    else if (id == "money1") MoneyManager::AddMoney(s->Level * kMoney1PerLevel, false);
    else MoneyManager::AddMoney(s->Level * kMoney2PerLevel, false);
    DataManager::SaveProfile();
}

void HouseOfLuckShopInterfaceManager::OpenCardCallback() {
    // Paid and saved before the show starts, so the reward does not depend on the show running to
    // its end.
    GetReward();
    showStep = 1;
    showStepTime = 0.0f;
    isShowNextStep = true;
    play(flipCard);
}

void HouseOfLuckShopInterfaceManager::ResetShowStepTimeAndGoToNextStep() {
    ++showStep;
    showStepTime = 0.0f;
}

// Each step counts from zero, so the waits add up: 2.1 + 1.0 + 2.0 + 1.5 = 6.6 seconds from
// payment to the next round, plus the overshoot of the frames that end each step.
void HouseOfLuckShopInterfaceManager::Update() {
    if (!isShowNextStep) return;
    showStepTime += engine::Time::unscaledDeltaTime;
    switch (showStep) {
        case 1:
            if (showStepTime >= kRewardSoundFrom) play(getReward);
            if (showStepTime >= kStep1) ResetShowStepTimeAndGoToNextStep();
            break;
        case 2:
            if (showStepTime < kOthersOpen) break;
            for (HOLCardScript* c : Cards()) {
                if (c == holCard) continue;
                // The rewards of the other cards are drawn only now. If the chosen card drew 1 out
                // of three, they get 0 and 2 in random order.
                const int i = GetRandomReward();
                if (i < 0) continue;
                const std::string& id = rewardList[static_cast<size_t>(i)];
                // Without a callback these cards pay nothing and do not restart the show.
                c->OpenCard(id, GetAmountByID(id), nullptr);
            }
            play(flipCard);
            ResetShowStepTimeAndGoToNextStep();
            break;
        case 3:
            if (showStepTime < kAllClose) break;
            // The chosen card closes as well. A full turn takes about 0.1 seconds, so the cards
            // lie face down well before the 1.5 second wait ends.
            for (HOLCardScript* c : Cards()) c->CloseCard();
            play(flipCard);
            ResetShowStepTimeAndGoToNextStep();
            break;
        default:
            if (showStepTime < kNextRound) break;
            // Until this call holCard stays set, so RandomCard refuses taps through the whole
            // show.
            CheckButton();
            showStep = 1;
            isShowNextStep = false;
            break;
    }
}

void HouseOfLuckShopInterfaceManager::CloseHouseOfLuckShop() {
    // Restored outside the HUD check, so game time runs again even when no HUD is found.
    engine::Time::timeScale = 1.0f;
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->ClosePanel(kPanel);
        hud->ShowDefaultInterface();
    }
}

}  // namespace Brindle
