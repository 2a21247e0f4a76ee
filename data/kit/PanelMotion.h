#pragma once
// State behaviours that move a panel when its animation state machine enters
// a state (resources/Animators/PanelCenter.json: the triggers "movecenterin"
// and "movecenterout"): "MoveCenterIn" slides the panel up from below the
// screen to the centre, "MoveCenterOut" slides it back down out of sight.
// The slides run on real time, so a paused game does not hold them.
#include "engine/anim/Animator.h"

namespace Brindle {

class PanelMotion {
public:
    static constexpr float kSlide = 0.3f;
    // The anchored y below the screen where an absent panel waits.
    static constexpr float kBelow = -800.0f;
};

class MoveCenterIn : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

class MoveCenterOut : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

}  // namespace Brindle
