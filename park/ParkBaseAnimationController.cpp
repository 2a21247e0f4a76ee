/*
 * Collects the animators under a model and passes parameter changes to those still live.
 * SetAnimator must run before the setters have any effect, and again when the model is replaced;
 * state queries read the first live animator. ParkEmotePose works apart from that list, on the
 * children of the animator whose state changes.
 */
#include "park/ParkBaseAnimationController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkBaseAnimationController)
REGISTER_COMPONENT(ParkPlayerAnimationController)
REGISTER_STATE_BEHAVIOUR(ParkEmotePose)

void ParkBaseAnimationController::SetAnimator(engine::GameObject* object) {
    animatorList.clear();
    if (!object) return;
    for (auto* a : object->GetComponentsInChildren<engine::Animator>(true)) animatorList.push_back(a->weak_from_this());
}

std::vector<engine::Animator*> ParkBaseAnimationController::animators() const {
    std::vector<engine::Animator*> out;
    for (const auto& w : animatorList)
        if (auto c = w.lock(); c && c->alive() && c->gameObject->alive() && !c->gameObject->destroyPending())
            out.push_back(static_cast<engine::Animator*>(c.get()));
    return out;
}

engine::Animator* ParkBaseAnimationController::GetAnimator() const {
    auto list = animators();
    return list.empty() ? nullptr : list.front();
}

void ParkBaseAnimationController::SetFloat(const std::string& name, float value) {
    for (auto* a : animators()) a->SetFloat(name, value);
}

void ParkBaseAnimationController::SetTrigger(const std::string& name) {
    for (auto* a : animators()) a->SetTrigger(name);
}

int ParkBaseAnimationController::GetNameHash() const {
    engine::Animator* a = GetAnimator();
    return a ? a->GetCurrentAnimatorStateInfo(0).fullPathHash : -1;
}

void ParkPlayerAnimationController::Start() {
    idleState = engine::Animator::StringToHash("Base.Idle");
    runState = engine::Animator::StringToHash("Base.Run");
}

void ParkEmotePose::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& s, int /*layer*/) {
    for (auto* child : a.transform().children())
        if (child->gameObject->name.rfind("Pose_", 0) == 0)
            child->gameObject->SetActive(s.IsName(child->gameObject->name.substr(5)));
}

void ParkEmotePose::OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo& s, int /*layer*/) {
    for (auto* child : a.transform().children())
        if (child->gameObject->name.rfind("Pose_", 0) == 0 && s.IsName(child->gameObject->name.substr(5)))
            child->gameObject->SetActive(false);
}

}  // namespace Brindle
