/*
 * Turns pose requests into triggers, bools and floats on the farmer's state machines, found
 * through one weak static reference to the live component. One-shot poses set the shared action
 * trigger and then the trigger of the pose itself, while sleeping, fishing and walking backwards
 * are bools that hold until a later call clears them. PlayIdle is the common way back: it closes
 * the mouth and clears speed, backward walk and sleep. The queries look at the state the machine
 * is in, so they tell what is playing and not what was last asked for.
 */
#include "shell/PlayerAnimation.h"

#include "data/ObjectLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "shell/PlayerController.h"

namespace Brindle {

REGISTER_COMPONENT(BaseAnimator)
REGISTER_COMPONENT(PlayerAnimation)

PlayerAnimation* PlayerAnimation::instance() {
    // A component that is still referenced but no longer alive counts as absent, so callers need
    // to test only for null.
    auto c = instance_.lock();
    return c && c->alive() ? static_cast<PlayerAnimation*>(c.get()) : nullptr;
}

// Registers the farmer before his own Start runs, so a pose can already be asked for by then.
void PlayerAnimation::Awake() { instance_ = weak_from_this(); }

void PlayerAnimation::Start() {
    instance_ = weak_from_this();
    // The model leaves the farmer's node once the scene runs: hold its parts by object.
    mouthObj.Set(mouthObj.Resolve(gameObject));
    shadowPlayer.Set(shadowPlayer.Resolve(gameObject));
    GetAnimator(character.Resolve(gameObject));
}

void PlayerAnimation::OnDestroy() {
    // Cleared only while it still points here: a farmer destroyed after his successor has
    // registered must not unregister the successor.
    if (instance() == this) instance_.reset();
}

bool PlayerAnimation::IsIdle() {
    auto* p = instance();
    // Standing with something held is idle too, which lets PlayIdle leave a carrying farmer alone.
    return p && (p->IsState(p->idleState) || p->IsState(p->holdingState));
}

bool PlayerAnimation::IsWalking() {
    auto* p = instance();
    if (!p) return false;
    int h = p->GetNameHash();
    return h == p->runState || h == p->fasterRunState || h == p->holdAndRunState || h == p->fasterHoldAndRunState;
}

bool PlayerAnimation::IsTired() {
    auto* p = instance();
    return p && (p->IsName(p->tired1Name) || p->IsName(p->tired2Name) || p->IsName(p->fallingdownName));
}

void PlayerAnimation::show(const engine::ObjectRef& ref, bool on) {
    auto* p = instance();
    if (!p) return;
    if (auto* o = ref.Resolve(p->gameObject)) o->SetActive(on);
}

// The speed shoes change the run into the faster run.
void PlayerAnimation::shoes(PlayerAnimation& p) {
    if (!PlayerController::IsHaveShoes()) return;
    PlayerController::ShowShoesParticle();
    p.SetBool(haveshoesId, true);
}

// Returns at once when he is already idle, so it can be called each frame. With needBackToIdle
// false, isShow sets or withdraws the holding trigger; with it true, only an empty isShow fires
// BackToIdle, and a held item fires neither.
void PlayerAnimation::PlayIdle(bool isShow, bool needBackToIdle) {
    auto* p = instance();
    if (!p || IsIdle()) return;
    show(p->mouthObj, false);
    if (PlayerController::IsHaveShoes()) PlayerController::HideShoesParticle();
    p->SetBool(walkbackward, false);
    p->SetFloat(velocityId, 0.0f);
    p->SetBool(sleepId, false);
    if (!needBackToIdle) {
        if (isShow) p->SetTrigger(holdingId);
        else p->ResetTrigger(holdingId);
    } else if (!isShow) {
        BackToIdle();
    }
}

void PlayerAnimation::BackToIdle() {
    if (auto* p = instance()) p->SetTrigger(backtoidleId);
}

void PlayerAnimation::PlayWalk(bool) {
    auto* p = instance();
    if (!p) return;
    shoes(*p);
    show(p->mouthObj, false);
    p->SetTrigger(actionId);
    // This speed stays set until PlayIdle puts it back to 0.
    p->SetFloat(velocityId, 0.2f);
}

void PlayerAnimation::PlayWalkback(bool) {
    auto* p = instance();
    if (!p) return;
    shoes(*p);
    p->SetTrigger(actionId);
    p->SetBool(walkbackward, true);
}

namespace {
void fire(const std::string& a, const std::string& b) {
    if (auto* p = PlayerAnimation::instance()) {
        p->SetTrigger(a);
        p->SetTrigger(b);
    }
}
}  // namespace

void PlayerAnimation::ShowTools() { fire(actionId, selecttoolId); }
void PlayerAnimation::ShowItems() { fire(actionId, pickupId); }
void PlayerAnimation::ShowItemsIgnoreTimeScale() { fire(actionId, pickupId); }
void PlayerAnimation::RefuseWater() { fire(actionId, fillId); }
void PlayerAnimation::Tired() { fire(actionId, tired1Id); }
void PlayerAnimation::Tired2() { fire(actionId, tired2Id); }
void PlayerAnimation::TiredFalling() { fire(actionId, tired2Id); }
void PlayerAnimation::FallingDown() { fire(actionId, fallingId); }
void PlayerAnimation::Eating() {
    auto* p = instance();
    if (!p) return;
    // The mouth stays open until PlayIdle or PlayWalk hides it again.
    show(p->mouthObj, true);
    fire(actionId, eatId);
}

// Seeds are tested first, so a seed id takes the sowing pose whatever its name. "Hoe" fires the
// action trigger and then breakId; an id found nowhere in the chain fires the action trigger
// alone.
void PlayerAnimation::UseTools(const std::string& id) {
    auto* p = instance();
    if (!p) return;
    p->SetTrigger(actionId);
    const std::string* t = nullptr;
    if (ObjectLibrary::IsSeeds(id)) t = &inseminateId;
    else if (id == "Watering") t = &watering1Id;
    else if (id == "Watering2") t = &watering2Id;
    else if (id == "Hoe" || id == "PickAxe" || id == "Hammer" || id == "Axe") t = &breakId;
    else if (id == "Sickle") t = &cropId;
    else if (id == "Shovel") t = &digId;
    else if (id == "Medicine") t = &injectId;
    else if (id == "Hand") t = &pickupId;
    else if (id == "Scarecrow" || id == "DogsHouse") t = &throwId;
    if (t) p->SetTrigger(*t);
}

void PlayerAnimation::ThrowItem() {
    auto* p = instance();
    if (!p) return;
    fire(actionId, throwId);
    // Pickup and holding triggers still waiting are withdrawn, or he could lift his arms again for
    // a thing that has just left them.
    p->ResetTrigger(pickupId);
    p->ResetTrigger(holdingId);
}

void PlayerAnimation::ThrowItemIgnoreTimeScale() {
    auto* p = instance();
    if (!p) return;
    fire(actionId, throwId);
    p->ResetTrigger(holdingId);
}

void PlayerAnimation::ReturnItemToBag() {
    auto* p = instance();
    if (!p) return;
    fire(actionId, putinbagId);
    p->ResetTrigger(pickupId);
}

// The shadow comes back only through JumpFromSleep; PlayIdle clears the sleep bool but does not
// touch the shadow.
void PlayerAnimation::SleepJump() {
    auto* p = instance();
    if (!p) return;
    show(p->shadowPlayer, false);
    p->SetTrigger(actionId);
    p->SetBool(sleepId, true);
}

void PlayerAnimation::JumpFromSleep() {
    auto* p = instance();
    if (!p) return;
    show(p->shadowPlayer, true);
    p->SetTrigger(actionId);
    p->SetBool(sleepId, false);
}

void PlayerAnimation::StartFishing() {
    auto* p = instance();
    if (!p) return;
    p->SetTrigger(actionId);
    p->SetBool(fishingId, true);
}

void PlayerAnimation::Fishing() {}

void PlayerAnimation::EndFishing() {
    if (auto* p = instance()) p->SetBool(fishingId, false);
}

}  // namespace Brindle
