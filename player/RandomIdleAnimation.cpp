// Cycles the idle variants: each entry of the idle state moves "randomidle" on
// (0 to 3), and each wrap flips "randomlazy" between its two lazy poses.
#include "engine/anim/Animator.h"

namespace Brindle {

class RandomIdleAnimation : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        int next = animator.GetInteger("randomidle") + 1;
        if (next >= 4) {
            SetCurrentLazy(animator);
            next = 0;
        }
        animator.SetInteger("randomidle", next);
    }
    static void SetCurrentLazy(engine::Animator& animator) {
        int next = animator.GetInteger("randomlazy") + 1;
        animator.SetInteger("randomlazy", next >= 2 ? 0 : next);
    }
};

REGISTER_STATE_BEHAVIOUR(RandomIdleAnimation)

}  // namespace Brindle
