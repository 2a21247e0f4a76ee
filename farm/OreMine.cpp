/*
 * Runs two carts that fill with time and are sold for money. The server is asked how long each has
 * run, the second cart only after the first has answered; from then on Update adds frame time
 * locally. A sale goes from Sell, which fixes the price, through the draining in Update to
 * StopMiningHandler, which either pays and starts a new run or gives the cart back what it held.
 * Separately, the minutes the server reports are turned into rare ores, saved once both counts are
 * drawn.
 */
#include "farm/OreMine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/records/FarmWorldProfiles.h"
#include "shell/MoneyManager.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "shell/EventManager.h"
#include "farm/ShowBonus.h"
#include "online/Push.h"

namespace Brindle {

REGISTER_COMPONENT(OreScript)
REGISTER_COMPONENT(AnimatorChecker)

OreScript* OreScript::Instance = nullptr;

namespace {
constexpr const char* kEntered = "minigame_mine_entered";
constexpr double kFull = 86400.0;

void setActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void setText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = text;
}

// The delay equals kFull, so the reminder falls due when a cart started now is full.
void scheduleMining() {
    Push::ScheduleLocalNotification("mining", "Let's mining", "Come collect money from mining!", 86400);
}
}  // namespace

// Expects t from 0 to 7200, as Update blanks the text from maxTime on. For t = 3725.5, r is
// 3474.5: 0 hours, 3474 / 60 = 57 minutes and 54 seconds, giving "00 : 57 : 54".
std::string OreScript::TimeToText(double t) {
    const double r = 7200.0 - t;
    const int hours = static_cast<int>(std::trunc(r / 3600.0));
    const int minutes = static_cast<int>(std::trunc(r - 3600.0 * hours)) / 60;
    const int seconds = static_cast<int>(std::trunc(r - (3600.0 * hours + 60.0 * minutes)));
    char text[48];
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", hours, minutes, seconds);
    return text;
}

// The negated test also turns NaN into 0. A part minute pays nothing: 7259 seconds sell for 120,
// and 86400 reach the cap of 1440.
int OreScript::Price(double t) {
    if (!(t > 0.0)) return 0;
    return static_cast<int>(std::min(1440.0, std::trunc(t / 60.0)));
}

void OreScript::Awake() {
    Instance = this;
    for (const engine::ObjectRef* b : {&buttonSell1, &buttonSell2})
        if (auto* button = ref(*b) ? ref(*b)->GetComponent<engine::Button>() : nullptr) button->interactable = false;
    RegisterMethod("Sell1", [this] { Sell1(); });
    RegisterMethod("Sell2", [this] { Sell2(); });
    RegisterMethod("ExitMineButton", [this] { ExitMineButton(); });
    // The name must match the one Start passes to Invoke.
    RegisterMethod("TimeOut", [this] { TimeOut(); });
}

// A newer OreScript may already have taken Instance in its Awake; the test keeps this one from
// clearing it.
void OreScript::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void OreScript::Start() {
    sellCounter = 0;
    rareOreRandomCounter = 0;
    EventManager::OnEnterMiniGame(2);
    for (int n : {1, 2}) {
        engine::GameObject* o = engine::GameObject::Find("Slider_Ore" + std::to_string(n));
        cart(n).bar = o ? o->GetComponent<engine::Slider>() : nullptr;
        if (cart(n).bar) cart(n).bar->SetValue(0.0f);
    }
    MiniGameAPI::CheckRareOre([this](const MiniGameAPI::Reply& r) { CheckOfflineTime(r); });
    MiniGameAPI::CheckMine([this](const MiniGameAPI::Reply& r) { CheckHandler1(r); }, 1);
    // Only later visits arm the 15-second timeout. The first shows the intro in place of the
    // loading picture, and a failed read still reports through showError.
    if (engine::PlayerPrefs::HasKey(kEntered)) {
        Invoke("TimeOut", 15.0f);
    } else {
        setActive(ref(spriteLoading), false);
        setActive(ref(panelIntro), true);
        engine::PlayerPrefs::SetInt(kEntered, 1);
    }
    maxTime = timeOfHr * static_cast<float>(maxShowTimeHour);
}

// Height 0 is what marks the panel as on view: Message compares it exactly, so both must keep the
// same value.
void OreScript::showError() {
    setText(ref(labelTimeOut), TextManager::GetText("minigame_network_error"));
    if (engine::GameObject* p = ref(panelTimeOut)) engine::RectTransform::Of(p)->anchoredPosition.y = 0.0f;
    setActive(ref(spriteLoading), false);
}

std::string OreScript::Message() const {
    engine::GameObject* p = ref(panelTimeOut);
    if (!p || !p->activeInHierarchy() || engine::RectTransform::Of(p)->anchoredPosition.y != 0.0f) return "";
    auto* t = ref(labelTimeOut) ? ref(labelTimeOut)->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

// A failure here also skips the question about cart 2. mineStatusRetrieved then never reaches 2,
// minigameReady stays false and both sell buttons remain disabled.
void OreScript::CheckHandler1(const MiniGameAPI::Reply& reply) {
    // A failed read: the mine cannot know its carts; it says so and stays as it is.
    if (reply.failed()) return showError();
    cart(1).timer = static_cast<double>(reply.seconds);
    cart(1).exists = reply.found();
    // Kept until the second answer arrives, so that no run is started when either read fails.
    none1_ = reply.outcome == MiniGameAPI::Outcome::None;
    ++mineStatusRetrieved;
    MiniGameAPI::CheckMine([this](const MiniGameAPI::Reply& r) { CheckHandler2(r); }, 2);
}

void OreScript::CheckHandler2(const MiniGameAPI::Reply& reply) {
    if (reply.failed()) return showError();
    cart(2).timer = static_cast<double>(reply.seconds);
    cart(2).exists = reply.found();
    ++mineStatusRetrieved;
    // Only a cart the server has no run for starts one.
    if (none1_) startRun(1);
    if (reply.outcome == MiniGameAPI::Outcome::None) startRun(2);
}

void OreScript::startRun(int n) {
    MiniGameAPI::StartMining([](const MiniGameAPI::Reply&) {}, n);
    scheduleMining();
}

void OreScript::TimeOut() {
    if (!minigameReady) showError();
}

void OreScript::Update() {
    // RandomRareOre adds one per finished count, so 2 means both moles are done. The reset keeps
    // the save from repeating every frame.
    if (rareOreRandomCounter == 2) {
        SaveRareore();
        rareOreRandomCounter = 0;
    }
    if (mineStatusRetrieved == 2 && !minigameReady) {
        minigameReady = true;
        setActive(ref(spriteLoading), false);
    }
    const float dt = engine::Time::deltaTime;
    for (int n : {1, 2}) {
        Cart& c = cart(n);
        // The timer stands still during a sale and while the server's answer is awaited, so
        // nothing is mined into a cart that is being emptied.
        if (minigameReady && !c.isSelling && !c.closing) {
            c.timer += dt;
            // The server's time may be past a full day: 100000 seconds are cut to 86400 on the
            // first ready frame.
            if (c.timer > kFull) {
                c.timer = kFull;
                c.canSell = true;
            } else if (c.timer > maxTime) {
                c.canSell = true;
            }
            setText(ref(n == 1 ? timer1Text : timer2Text), c.timer < maxTime ? TimeToText(c.timer) : "");
            if (c.bar) c.bar->SetValue(static_cast<float>(c.timer / kFull));
        }
        if (c.isSelling) {
            if (c.timer > 0.0) {
                c.timer -= sellingSpeed;
                if (c.bar) c.bar->SetValue(static_cast<float>(std::max(0.0, c.timer) / kFull));
            }
            if (c.timer <= 0.0) {
                // The run is closed first; the money follows the server's answer.
                c.isSelling = false;
                // Set before the request, since the handler clears it; set afterwards, it would
                // stick if the answer came at once. With isSelling already off, the request goes
                // out once per sale.
                c.closing = true;
                c.timer = 0.0;
                MiniGameAPI::StopMining([this, n](const MiniGameAPI::Reply& r) { StopMiningHandler(n, r); }, n);
            }
        }
        if (auto* b = ref(n == 1 ? buttonSell1 : buttonSell2))
            if (auto* button = b->GetComponent<engine::Button>()) button->interactable = minigameReady && c.canSell;
    }
}

void OreScript::Sell(int n) {
    Cart& c = cart(n);
    if (!c.canSell || c.isSelling || c.closing) return;
    // Price and time are taken now because the draining counts the timer down to 0. A cart at 9000
    // seconds is worth 150, and soldTimer brings the 9000 back if the close fails.
    c.money = Price(c.timer);
    c.soldTimer = c.timer;
    // Counts the sales whose animation has not ended; AnimationEnd takes one off and uses it to
    // decide when the diamond box goes.
    ++sellCounter;
    if (engine::GameObject* a = ref(n == 1 ? sellAnimation1 : sellAnimation2)) {
        a->SetActive(true);
        if (auto* anim = a->GetComponent<engine::Animation>()) anim->Play();
    }
    setActive(ref(diamondBox), true);
    setActive(ref(n == 1 ? sellFx1 : sellFx2), true);
    c.canSell = false;
    c.isSelling = true;
}

// closing ends on both paths, or the cart could neither fill nor be sold again. The money is added
// before the profile is saved, and the new run starts only after the old one is closed.
void OreScript::StopMiningHandler(int n, const MiniGameAPI::Reply& reply) {
    Cart& c = cart(n);
    c.closing = false;
    setActive(ref(n == 1 ? sellFx1 : sellFx2), false);
    if (reply.failed()) {
        // Nothing is paid: the cart keeps what it held and may be sold again.
        c.timer = c.soldTimer;
        c.canSell = true;
        if (c.bar) c.bar->SetValue(static_cast<float>(c.timer / kFull));
        showError();
        return;
    }
    MoneyManager::AddMoney(c.money, true);
    DataManager::SaveProfile();
    ShowMoney(c.money);
    if (auto* s = ref(moneySound) ? ref(moneySound)->GetComponent<engine::AudioSource>() : nullptr) s->Play();
    c.timer = 0.0;
    startRun(n);
}

void OreScript::ShowMoney(int amount) {
    if (ShowBonus* b = ShowBonus::Spawn(ref(panelBonus), ref(centerAnchor))) b->Show(amount);
}

// Any other outcome, or a missing profile, leaves the counter at 0, so neither the profile nor the
// exit time is written.
void OreScript::CheckOfflineTime(const MiniGameAPI::Reply& reply) {
    if (reply.outcome != MiniGameAPI::Outcome::Minutes) return;
    MinigameOreProfile* p = DataManager::minigameOreProfile;
    if (!p) return;
    p->mole1RareOre = RandomRareOre(reply.minutes, p->mole1RareOre);
    p->mole2RareOre = RandomRareOre(reply.minutes, p->mole2RareOre);
}

// Each ore costs a random number of hours, and the count stops at 4. With 300 minutes and count 2,
// a draw of 3 leaves 120 and count 3; a further draw of 2 gives 4, while a draw of 3 would overrun
// and end at 3. Only the last call of the chain raises the counter.
int OreScript::RandomRareOre(int64_t m, int count) {
    if (m >= 120 && count <= 3) {
        const int64_t d = 60LL * engine::Random::Range(2, 7);
        if (m - d >= 0) return RandomRareOre(m - d, count + 1);
    }
    ++rareOreRandomCounter;
    return count;
}

void OreScript::SaveRareore() {
    DataManager::SaveProfile();
    MiniGameAPI::UpdateExitTime();
}

void OreScript::ExitMineButton() {
    EventManager::OnExitMiniGame();
    setActive(ref(spriteFadeOut), true);
    // The coroutine outlives this temporary lambda, so captures would dangle after the wait; it
    // has none.
    StartCoroutine([]() -> engine::Routine {
        co_await engine::WaitForSeconds(1.0f);
        engine::SceneManager::LoadScene("ForestScene");
    }());
}

void AnimatorChecker::Awake() {
    RegisterMethod("AnimationEnd", [this] { AnimationEnd(); });
}

// The counter is tested before it is lowered: with two sales running, the first end finds 2 and
// leaves the box, the second finds 1 and hides it.
void AnimatorChecker::AnimationEnd() {
    gameObject->SetActive(false);
    OreScript* ore = OreScript::Instance;
    if (!ore) return;
    if (ore->sellCounter == 1) setActive(ore->ref(ore->diamondBox), false);
    --ore->sellCounter;
}

}  // namespace Brindle
