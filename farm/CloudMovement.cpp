/*
 * Adds tools and animation triggers to the NPCMovement walk: both tools start hidden, a wait newly
 * begun at index 1 or 2 shows the hammer, and moving on hides both.
 */
#include "farm/CloudMovement.h"

#include "shell/BaseAnimator.h"

namespace Brindle {

REGISTER_COMPONENT(CloudMovement)

void CloudMovement::tools(bool hammer, bool saw) {
    if (engine::GameObject* h = hammerObj.Resolve(gameObject)) h->SetActive(hammer);
    if (engine::GameObject* s = sawObj.Resolve(gameObject)) s->SetActive(saw);
}

void CloudMovement::Start() {
    NPCMovement::Start();
    tools(false, false);
}

void CloudMovement::InvokeDelayToNextPoint() {
    // Read before the base call, so that a repeated call during one wait doesn't fire the trigger
    // again.
    const bool waitingBefore = IsWaiting();
    NPCMovement::InvokeDelayToNextPoint();
    if (!waitingBefore && (index == 1 || index == 2)) PlayHammer();
}

void CloudMovement::DelayToNextPoint() {
    tools(false, false);
    NPCMovement::DelayToNextPoint();
}

float CloudMovement::WalkDelay() {
    // The distribution needs min <= max, so equal or reversed limits give the minimum without a
    // draw.
    if (maxWalkDelay <= minWalkDelay) return minWalkDelay;
    return std::uniform_real_distribution<float>(minWalkDelay, maxWalkDelay)(pace_);
}

void CloudMovement::PlayHammer() {
    tools(true, false);
    if (animationCtrl) animationCtrl->SetTrigger("hammer");
}

void CloudMovement::PlaySaw() {
    if (engine::GameObject* s = sawObj.Resolve(gameObject)) s->SetActive(true);
    if (animationCtrl) animationCtrl->SetTrigger("saw");
}

}  // namespace Brindle
