/*
 * Slides a panel between its two set positions when its state machine enters a slide state. The
 * state behaviours at the bottom receive the entry and call the component, which starts a tween
 * lasting `duration`.
 */
#include "shell/UISlidePositions.h"

#include "data/kit/Tweens.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace Brindle {

REGISTER_COMPONENT(UISlidePositions)

void UISlidePositions::SlideIn() { TweenRectPosition::Begin(gameObject, duration, shown); }
void UISlidePositions::SlideOut() { TweenRectPosition::Begin(gameObject, duration, hidden); }

namespace {

// The states of the panel controller that move the panel.
struct UISlideIn : engine::StateMachineBehaviour {
    void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
        // The component must sit on the animator's own object; without it the state still runs but
        // no tween starts.
        if (auto* s = a.gameObject->GetComponent<UISlidePositions>()) s->SlideIn();
    }
};
struct UISlideOut : engine::StateMachineBehaviour {
    void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
        if (auto* s = a.gameObject->GetComponent<UISlidePositions>()) s->SlideOut();
    }
};

}  // namespace

REGISTER_STATE_BEHAVIOUR(UISlideIn)
REGISTER_STATE_BEHAVIOUR(UISlideOut)

}  // namespace Brindle
