/*
 * Makes a group of animators greet together, paced by the first one in the list. Start gathers the
 * list once, then a loop polls it without end.
 */
#include "shell/TitleAnimationController.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace Brindle {

REGISTER_COMPONENT(TitleAnimationController)
REGISTER_COMPONENT(MenuInfo)

void TitleAnimationController::Start() {
    animatorList = gameObject->GetComponentsInChildren<engine::Animator>(true);
    StartCoroutine(greetingLoop(), "Greeting");
}

bool TitleAnimationController::CheckGreeting() {
    if (animatorList.empty() || !animatorList.front()) return false;
    // Only the first animator is measured: at 2.5 plays the check fails, at 3.2 all of them get
    // the trigger.
    if (animatorList.front()->GetCurrentAnimatorStateInfo(0).normalizedTime <= 3.0f) return false;
    for (auto* a : animatorList)
        if (a) a->SetTrigger(kGreetingTrigger);
    return true;
}

engine::Routine TitleAnimationController::greetingLoop() {
    for (;;) {
        co_await engine::WaitForSeconds(0.5f);
        CheckGreeting();
    }
}

}  // namespace Brindle
