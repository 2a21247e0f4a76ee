#pragma once
// Drives every animation state machine under an object as one: the park's
// walkers (the avatars, and the event characters) carry one per model.
// ParkPlayerAnimationController adds the avatar's idle and walking states.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class ParkBaseAnimationController : public engine::Behaviour {
public:
    FIELDS()
    // Every state machine under the object, active or not.
    void SetAnimator(engine::GameObject* object);
    bool IsHadAnimator() const { return GetAnimator() != nullptr; }
    // To every state machine of the list that still exists.
    void SetFloat(const std::string& name, float value);
    void SetTrigger(const std::string& name);
    // The full-path hash of the first existing state machine's layer-0 state; -1 when none.
    int GetNameHash() const;
    engine::Animator* GetAnimator() const;
    std::vector<engine::Animator*> animators() const;

private:
    std::vector<std::weak_ptr<engine::Component>> animatorList;
};

class ParkPlayerAnimationController : public ParkBaseAnimationController {
public:
    FIELDS()
    int idleState = engine::Animator::StringToHash("Base.Idle");
    int runState = engine::Animator::StringToHash("Base.Run");
    void Start() override;
    bool IsIdleState() const { return GetNameHash() == idleState; }
    bool IsRunState() const { return GetNameHash() == runState; }
    bool IsState(int hash) const { return GetNameHash() == hash; }
};

// Shows an avatar's pose picture while its state machine is in a state: the
// model's child "Pose_<state>" is on while the state runs (the emotes' looks).
class ParkEmotePose : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& s, int layer) override;
    void OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo& s, int layer) override;
};

}  // namespace Brindle
