/*
 * Runs an avatar's bat swing as coroutines that spread over many frames. Hit starts the full
 * sequence, which ends in damage, while ShowHitAnimation starts the visible swing alone. Both
 * share hitting_, raised when a routine begins and lowered when it ends, so a request made during
 * a swing is dropped. Components and objects are held weakly and fetched again after a wait,
 * because they may have gone in the meantime.
 */
#include "park/ParkHalloweenPlayerEventController.h"

#include "engine/core/Live.h"

#include "data/kit/Extensions.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "park/BossPumpkinScript.h"
#include "park/NetworkSyncCharacter.h"
#include "park/ParkBaseAnimationController.h"
#include "park/ParkMovement.h"
#include "park/ParkPlayerController.h"
#include "park/ParkSoundManager.h"
#include "park/PumpkinScript.h"

namespace Brindle {

REGISTER_COMPONENT(ParkHalloweenPlayerEventController)

namespace {

engine::GameObject* liveObject(const std::weak_ptr<engine::GameObject>& w) {
    auto o = w.lock();
    return o && o->alive() ? o.get() : nullptr;
}

// Returns the cached component while it lives, otherwise searches the object and caches what it
// finds. A miss is not cached, so a component added later is still found.
template <class T>
T* lookUp(engine::GameObject* on, std::weak_ptr<engine::Component>& cache) {
    if (T* t = engine::Live<T>(cache)) return t;
    T* t = on->GetComponent<T>();
    if (t) cache = t->weak_from_this();
    return t;
}
}  // namespace

ParkPlayerController* ParkHalloweenPlayerEventController::player() {
    return lookUp<ParkPlayerController>(gameObject, player_);
}
ParkMovement* ParkHalloweenPlayerEventController::movement() { return lookUp<ParkMovement>(gameObject, movement_); }
ParkPlayerAnimationController* ParkHalloweenPlayerEventController::animCtrl() {
    return lookUp<ParkPlayerAnimationController>(gameObject, animCtrl_);
}

engine::GameObject* ParkHalloweenPlayerEventController::baseballBatObj() const { return liveObject(bat_); }

bool ParkHalloweenPlayerEventController::IsClickOnEventTagForAttack(engine::GameObject* target) {
    return target && target->CompareTag(eventTag);
}

void ParkHalloweenPlayerEventController::Hit(engine::GameObject* target, engine::GameObject* model) {
    if (!target || hitting_) return;
    StartCoroutine(HitRoutine(target->weak(), model ? model->weak() : std::weak_ptr<engine::GameObject>()), "Hit");
}

void ParkHalloweenPlayerEventController::ShowHitAnimation(engine::GameObject* model) {
    if (hitting_) return;
    StartCoroutine(ShowHitRoutine(model ? model->weak() : std::weak_ptr<engine::GameObject>()), "ShowHit");
}

engine::GameObject* ParkHalloweenPlayerEventController::SetBaseBallBat(engine::GameObject* model) {
    // A living bat is returned whatever model is passed, so it stays on the bone it was first
    // attached to. A new one is made only once the old one is gone.
    if (engine::GameObject* bat = baseballBatObj()) return bat;
    if (!model || baseballBatPrefab.empty()) return nullptr;
    engine::Transform* bone = TransformDeepChildExtension::FindDeepChild(&model->transform, weaponBone);
    if (!bone) return nullptr;
    engine::GameObject* bat = engine::Instantiate(baseballBatPrefab, bone);
    if (!bat) return nullptr;
    // Position and angles are relative to the bone, so the bat follows the hand through the
    // animation.
    bat->transform.localPosition = baseballBatPos;
    bat->transform.setLocalEulerAngles(baseballBatRot);
    bat_ = bat->weak();
    return bat;
}

void ParkHalloweenPlayerEventController::showBat(bool shown) {
    if (engine::GameObject* bat = baseballBatObj()) bat->SetActive(shown);
}

// The swing's state begins, then the avatar is back to idle (each wait bounded).
engine::Routine ParkHalloweenPlayerEventController::waitForSwing() {
    // Just after the trigger the animator can still be in idle, so waiting for idle alone could
    // end before the swing has begun. Hence the first loop waits for the hit state and the second
    // for idle.
    float waited = 0.0f;
    while (waited < kSwingWait) {
        ParkPlayerAnimationController* a = animCtrl();
        if (!a || a->IsState(hitState)) break;
        co_await engine::NextFrame();
        waited += engine::Time::deltaTime;
    }
    // The second wait gets a fresh 3 seconds, so the two together last about 6 seconds at most.
    waited = 0.0f;
    while (waited < kSwingWait) {
        ParkPlayerAnimationController* a = animCtrl();
        if (!a || a->IsIdleState()) break;
        co_await engine::NextFrame();
        waited += engine::Time::deltaTime;
    }
}

engine::Routine ParkHalloweenPlayerEventController::HitRoutine(std::weak_ptr<engine::GameObject> target,
                                                               std::weak_ptr<engine::GameObject> model) {
    hitting_ = true;
    movement();
    player();
    while (movement() && movement()->magnitude() >= kSlowSpeed) co_await engine::NextFrame();
    // The input goes only once the speed is below 0.3; from here on the routine must reach
    // EnableInput, which is why the waits for the swing are bounded.
    if (ParkPlayerController* p = player()) p->DisableInput();
    SetBaseBallBat(liveObject(model));
    showBat(true);
    // The target may have vanished during the slowdown; the swing then plays without turning the
    // model.
    if (engine::GameObject* t = liveObject(target); t && movement()) movement()->LookAt(&t->transform);
    if (ParkPlayerAnimationController* a = animCtrl()) a->SetTrigger(hitAnimTrigger);
    ParkSoundManager::PlaySFX(HalloweenSfxType::HIT);
    BossPumpkinScript* boss = BossPumpkinScript::Of(liveObject(target));
    const bool isBoss = boss != nullptr;
    if (isBoss)
        if (ParkPlayerController* p = player())
            if (NetworkSyncCharacter* sync = p->SyncCharacter()) sync->SendShowHit();
    co_await waitForSwing();
    // The target may have gone while the bat swung (the boss fell to another player).
    if (engine::GameObject* t = liveObject(target); t && t->activeInHierarchy()) {
        // The boss script is tried first, and a plain pumpkin is looked for only when there is
        // none, so a target takes damage once per swing.
        if (BossPumpkinScript* b = BossPumpkinScript::Of(t)) b->BossOnDamage(hitDamage);
        else if (auto* pumpkin = t->GetComponent<PumpkinScript>()) pumpkin->OnDamage(hitDamage);
    }
    // These steps stand outside the target test, so input and bat are restored even when the
    // target is gone.
    if (ParkPlayerController* p = player()) p->EnableInput();
    showBat(false);
    hitting_ = false;
}

// Shows the swing only: no slowdown, no change to the input, no turn and no damage.
engine::Routine ParkHalloweenPlayerEventController::ShowHitRoutine(std::weak_ptr<engine::GameObject> model) {
    hitting_ = true;
    SetBaseBallBat(liveObject(model));
    showBat(true);
    if (ParkPlayerAnimationController* a = animCtrl()) a->SetTrigger(hitAnimTrigger);
    co_await waitForSwing();
    showBat(false);
    hitting_ = false;
}

}  // namespace Brindle
