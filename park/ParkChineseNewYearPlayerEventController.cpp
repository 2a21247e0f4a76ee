/*
 * Runs the gift as one coroutine: Hit starts giftRoutine, which blocks the screen, waits until the
 * avatar stands still, then either pays and starts the cooldown or only tells the time left.
 * StartTalkAnimation puts up the two balloons in both cases. The cooldown is a single stamp in the
 * event profile, compared with the device clock whenever it is asked for. Objects can vanish while
 * the routine is suspended, so they are held weakly over a wait and looked up again after it.
 */
#include "park/ParkChineseNewYearPlayerEventController.h"

#include "engine/core/Live.h"

#include <limits>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "shell/MoneyManager.h"
#include "engine/device/DeviceClock.h"
#include "engine/render/ParticleSystem.h"
#include "park/BalloonController.h"
#include "park/BlockPanelController.h"
#include "park/FadeupManager.h"
#include "park/ParkChineseNewYearNPCController.h"
#include "park/ParkMovement.h"
#include "park/ParkPlayerController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkChineseNewYearPlayerEventController)

namespace {


engine::GameObject* liveObject(const std::weak_ptr<engine::GameObject>& w) {
    auto o = w.lock();
    return o && o->alive() && !o->destroyPending() ? o.get() : nullptr;
}

// Gives the avatar its input and the screen its buttons back however the
// routine ends: at the end of the talk, or cut short when its object goes.
struct InputBack {
    // Each handle is filled only once its step has been done, so an early exit gives back just
    // what was taken.
    std::weak_ptr<engine::Component> blocker, player;
    ~InputBack() {
        if (auto* p = engine::Live<ParkPlayerController>(player)) p->EnableInput();
        if (auto* b = engine::Live<BlockPanelController>(blocker)) b->Close();
    }
};

}  // namespace

bool ParkChineseNewYearPlayerEventController::IsClickOnEventTagForAttack(engine::GameObject* target) {
    return target && target->CompareTag(eventTag);
}

void ParkChineseNewYearPlayerEventController::Hit(engine::GameObject* target, engine::GameObject* /*model*/) {
    // Taps are off while a gift runs; a second call would stack the talks.
    if (!target || IsGiving()) return;
    StartCoroutine(giftRoutine(target->weak()), "Hit");
}

// The name must be the one Hit passes to StartCoroutine, or the guard against a second talk would
// not see the running one.
bool ParkChineseNewYearPlayerEventController::IsGiving() const { return IsRunning("Hit"); }

// ---------------- the cooldown ----------------

int64_t ParkChineseNewYearPlayerEventController::GetTimestamp() { return engine::DeviceClock::Now(); }

// The comparison is strict: with a stamp of 13600 the gift is refused at 13600 and given from
// 13601. Without a profile nothing is given, since the cooldown could not be stored.
bool ParkChineseNewYearPlayerEventController::CanGiveMoney() {
    ParkEventProfile* p = parkEventProfile();
    return p && p->chineseNewYearCooldownTimeStamp < GetTimestamp();
}

// With the default 3600 seconds, a gift at clock 10000 stores 13600. The stamp is the end of the
// wait, not the moment of the gift.
void ParkChineseNewYearPlayerEventController::SetCooldown() {
    ParkEventProfile* p = parkEventProfile();
    if (!p) return;
    int64_t now = GetTimestamp();
    // A clock set near the end of time must not wrap the stamp into the past.
    p->chineseNewYearCooldownTimeStamp = now > std::numeric_limits<int64_t>::max() - cooldownSec
                                             ? std::numeric_limits<int64_t>::max()
                                             : now + cooldownSec;
}

// A stamp in the past, or a missing profile, counts as no time left, so the texts never show a
// negative number.
int64_t ParkChineseNewYearPlayerEventController::GetSec() {
    ParkEventProfile* p = parkEventProfile();
    if (!p) return 0;
    int64_t now = GetTimestamp();
    int64_t stamp = p->chineseNewYearCooldownTimeStamp;
    return stamp > now ? stamp - now : 0;
}

int64_t ParkChineseNewYearPlayerEventController::GetMinute() { return GetSec() / 60; }

// The clock is read anew here, after the caller took its minutes. If 120 seconds were left then
// and 119 now, two minutes leave -1, which is raised to 0.
int64_t ParkChineseNewYearPlayerEventController::GetSec(int64_t minutes) {
    int64_t left = GetSec() - minutes * 60;
    return left > 0 ? left : 0;
}

// With 125 seconds left, "[m]" becomes 2 and "[s]" becomes 125 - 2 * 60 = 5. The minutes are taken
// once and passed on, so both numbers rest on the same minute count.
std::string ParkChineseNewYearPlayerEventController::SetText(const std::string& text) {
    int64_t minutes = GetMinute();
    std::string out = TextManager::Replace(text, "[m]", std::to_string(minutes));
    return TextManager::Replace(out, "[s]", std::to_string(GetSec(minutes)));
}

// ---------------- lookups ----------------

ParkEventProfile* ParkChineseNewYearPlayerEventController::parkEventProfile() { return DataManager::eventProfile; }

// The component is looked up on first use and again whenever the kept handle no longer leads to a
// live one.
ParkPlayerController* ParkChineseNewYearPlayerEventController::player() {
    if (!engine::Live<ParkPlayerController>(player_))
        if (auto* p = gameObject->GetComponent<ParkPlayerController>()) player_ = p->weak_from_this();
    return engine::Live<ParkPlayerController>(player_);
}

ParkMovement* ParkChineseNewYearPlayerEventController::movement() {
    if (!engine::Live<ParkMovement>(movement_))
        if (auto* m = gameObject->GetComponent<ParkMovement>()) movement_ = m->weak_from_this();
    return engine::Live<ParkMovement>(movement_);
}

// ---------------- the gift ----------------

engine::Routine ParkChineseNewYearPlayerEventController::giftRoutine(std::weak_ptr<engine::GameObject> target) {
    lastTalk_.clear();
    // Declared before anything is blocked, so its destructor runs on every way out: the early
    // co_return, the normal end, and the destruction of the suspended coroutine.
    InputBack back;
    if (BlockPanelController* b = BlockPanelController::Instance()) {
        b->Open();
        back.blocker = b->weak_from_this();
    }
    // An avatar without a movement component counts as standing still; otherwise the wait would
    // never end and the blocker would stay up.
    co_await engine::WaitUntil([this] {
        ParkMovement* m = movement();
        return !m || m->magnitude() < kStillSpeed;
    });
    // The villager may have gone during the wait. Then the lookup gives nullptr, the routine ends
    // without a gift, and the blocker closes through InputBack.
    auto* npc = ParkChineseNewYearNPCController::Of(liveObject(target));
    ParkPlayerController* me = player();
    if (!npc || !me) co_return;
    me->DisableInput();
    back.player = me->weak_from_this();
    if (ParkMovement* m = movement()) m->LookAt(&npc->transform());
    if (CanGiveMoney()) {
        // Stamp and money are both settled before the talk's first wait, so a talk cut short
        // neither loses the reward nor lets it be taken again at once.
        SetCooldown();
        MoneyManager::AddMoney(moneyReward, false);
        npc->ShowGiveAnimation();
        playParticle(me);
        if (FadeupManager* f = FadeupManager::Instance()) f->Active(me->balloonPos.Resolve(me->gameObject));
        co_await StartTalkAnimation(me, playerGiveItemTextId, npc, npcGiveItemTextId);
    } else {
        co_await StartTalkAnimation(me, playerCooldownTextId, npc, npcCooldownTextId);
    }
}

void ParkChineseNewYearPlayerEventController::playParticle(ParkPlayerController* me) {
    engine::GameObject* fx = particleFx.Resolve(gameObject);
    if (!fx) return;
    // A scene-wide effect is brought to the avatar it is played for.
    if (!fx->transform.IsChildOf(&gameObject->transform)) fx->transform.setPosition(me->transform().position());
    fx->SetActive(true);
    auto* ps = fx->GetComponent<engine::ParticleSystem>();
    if (!ps) return;
    ps->Play();
    // One burst per gift: the emission stops, the sparks live out their time.
    std::weak_ptr<engine::Component> weakPs = ps->weak_from_this();
    // The effect may be destroyed before the second is over, so the timer holds a weak handle
    // instead of the pointer.
    Invoke("StopParticle", kParticleTime, [weakPs] {
        if (auto* p = engine::Live<engine::ParticleSystem>(weakPs)) p->Stop();
    });
}

engine::Routine ParkChineseNewYearPlayerEventController::StartTalkAnimation(ParkPlayerController* player,
                                                                            std::string playerTextId,
                                                                            ParkChineseNewYearNPCController* npc,
                                                                            std::string npcTextId) {
    // The raw pointers are good only up to the first wait, so they are turned into weak handles
    // here. The villager speaks first, the avatar 2 seconds later, and 5 more seconds pass before
    // the routine ends: input is back about 7 seconds after the first balloon. If one speaker is
    // gone his balloon is left out, but the waits stay the same.
    std::weak_ptr<engine::Component> me = player ? player->weak_from_this() : std::weak_ptr<engine::Component>();
    std::weak_ptr<engine::Component> villager = npc ? npc->weak_from_this() : std::weak_ptr<engine::Component>();
    if (auto* v = engine::Live<ParkChineseNewYearNPCController>(villager)) {
        std::string text = SetText(TextManager::GetText(npcTextId));
        // The text is recorded even when there is no balloon controller to show it.
        lastTalk_.push_back(text);
        if (BalloonController* c = BalloonController::Instance()) c->AddBalloon(text, v->gameObject, v->balloonAnchor());
    }
    co_await engine::WaitForSeconds(kNpcTalkTime);
    if (auto* p = engine::Live<ParkPlayerController>(me)) {
        // The text is filled in when it is shown, not at the start of the talk: if the villager
        // said 2 minutes 5 seconds, the avatar's text two seconds later has 2 minutes 3.
        std::string text = SetText(TextManager::GetText(playerTextId));
        lastTalk_.push_back(text);
        if (BalloonController* c = BalloonController::Instance())
            c->AddBalloon(text, p->gameObject, p->balloonPos.Resolve(p->gameObject));
    }
    co_await engine::WaitForSeconds(kPlayerTalkTime);
}

}  // namespace Brindle
