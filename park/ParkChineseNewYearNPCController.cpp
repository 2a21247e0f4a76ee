/*
 * Start ties the villager to his table row and animation controller, and ShowGiveAnimation then
 * plays the gift with a timed hiding of the present. That timer calls HidePresent by its
 * registered name, so Awake has to run first.
 */
#include "park/ParkChineseNewYearNPCController.h"

#include "park/ParkBaseAnimationController.h"
#include "park/ParkNPCManager.h"

namespace Brindle {

REGISTER_COMPONENT(ParkChineseNewYearNPCController)

ParkChineseNewYearNPCController* ParkChineseNewYearNPCController::Of(engine::GameObject* object) {
    return object ? object->GetComponent<ParkChineseNewYearNPCController>() : nullptr;
}

void ParkChineseNewYearNPCController::Awake() {
    RegisterMethod("HidePresent", [this] { HidePresent(); });
}

void ParkChineseNewYearNPCController::Start() {
    if (standPoint.path.empty()) standPoint.Set(gameObject);
    if (!id.empty()) {
        // The object takes the id as its name; without an id it keeps its own name and data stays
        // nullptr.
        gameObject->name = id;
        data = ParkNPCManager::GetDataById(id);
    }
    auto* anim = gameObject->GetComponent<ParkBaseAnimationController>();
    if (!anim) anim = gameObject->AddComponent<ParkBaseAnimationController>();
    anim->SetAnimator(gameObject);
    anim_ = anim->weak_from_this();
}

ParkBaseAnimationController* ParkChineseNewYearNPCController::Anim() const {
    auto c = anim_.lock();
    return c && c->alive() ? static_cast<ParkBaseAnimationController*>(c.get()) : nullptr;
}

void ParkChineseNewYearNPCController::ShowGiveAnimation() {
    if (engine::GameObject* p = presentObj.Resolve(gameObject)) p->SetActive(true);
    if (ParkBaseAnimationController* a = Anim()) a->SetTrigger(giveAnimId);
    // The text must match the name registered in Awake.
    Invoke("HidePresent", kPresentTime);
}

void ParkChineseNewYearNPCController::HidePresent() {
    if (engine::GameObject* p = presentObj.Resolve(gameObject)) p->SetActive(false);
}

}  // namespace Brindle
