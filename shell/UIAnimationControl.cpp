/*
 * Fires the panel's slide triggers, finding its animator on first use and keeping it; on an object
 * without one, both moves do nothing.
 */
#include "shell/UIAnimationControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace Brindle {

REGISTER_COMPONENT(UIAnimationControl)

void UIAnimationControl::GetAnim() {
    if (!anim) anim = gameObject->GetComponent<engine::Animator>();
}

void UIAnimationControl::MoveIn() {
    GetAnim();
    if (anim) anim->SetTrigger(moveInTriggerId);
}

void UIAnimationControl::MoveOut() {
    GetAnim();
    if (anim) anim->SetTrigger(moveOutTriggerId);
}

}  // namespace Brindle
