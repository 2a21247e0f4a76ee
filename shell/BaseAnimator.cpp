/*
 * Fans parameter changes out to a character's animators and answers state queries from the first
 * live one. The setters fill the list on first use, but the const queries do not, so before any
 * setter or GetAnimator call they report no state. The list holds weak references, so destroyed
 * animators drop out without being unregistered.
 */
#include "shell/BaseAnimator.h"

namespace Brindle {

using engine::Animator;

// A search that finds no animator leaves the list empty, so the next call searches again.
void BaseAnimator::GetAnimator(engine::GameObject* owner) {
    if (!animList.empty()) return;
    if (!owner) owner = gameObject;
    if (!owner) return;
    for (auto* a : owner->GetComponentsInChildren<Animator>(true)) animList.push_back(a->weak_from_this());
}

// The locks end with the loop, so the returned pointers keep nothing alive; use them at once and
// do not store them.
std::vector<Animator*> BaseAnimator::animators() const {
    std::vector<Animator*> out;
    for (const auto& w : animList)
        if (auto c = w.lock(); c && c->alive()) out.push_back(static_cast<Animator*>(c.get()));
    return out;
}

Animator* BaseAnimator::first() const {
    for (const auto& w : animList)
        if (auto c = w.lock(); c && c->alive()) return static_cast<Animator*>(c.get());
    return nullptr;
}

void BaseAnimator::SetTrigger(const std::string& name) {
    each([&](Animator& a) { a.SetTrigger(name); });
}
void BaseAnimator::ResetTrigger(const std::string& name) {
    each([&](Animator& a) { a.ResetTrigger(name); });
}
void BaseAnimator::SetBool(const std::string& name, bool value) {
    each([&](Animator& a) { a.SetBool(name, value); });
}
void BaseAnimator::SetFloat(const std::string& name, float value) {
    each([&](Animator& a) { a.SetFloat(name, value); });
}
void BaseAnimator::SetInteger(const std::string& name, int value) {
    each([&](Animator& a) { a.SetInteger(name, value); });
}

void BaseAnimator::SetUseTimeScale(bool useTimeScale) {
    GetAnimator();
    auto list = animators();
    if (list.empty()) return;
    auto mode = useTimeScale ? engine::AnimatorUpdateMode::Normal : engine::AnimatorUpdateMode::UnscaledTime;
    // The first animator's mode stands for the whole list, so repeating a call changes nothing.
    if (list.front()->GetUpdateMode() == mode) return;
    for (auto* a : list) a->SetUpdateMode(mode);
}

std::string BaseAnimator::StateName() const {
    Animator* a = first();
    const engine::AnimatorController* c = a ? a->runtimeController() : nullptr;
    if (!c || c->layers.empty()) return "";
    const int hash = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
    // Only layer 0's own states are compared; a hash that matches none gives an empty name.
    for (const auto& state : c->layers[0].states)
        if (state.fullPathHash == hash) return state.name;
    return "";
}

int BaseAnimator::GetNameHash() const {
    Animator* a = first();
    return a ? a->GetCurrentAnimatorStateInfo(0).fullPathHash : -1;
}

bool BaseAnimator::IsName(const std::string& name) const {
    Animator* a = first();
    return a && a->GetCurrentAnimatorStateInfo(0).IsName(name);
}

void AnimatorExtensions::SyncAnimator(Animator& animator, Animator& target) {
    auto info = target.GetCurrentAnimatorStateInfo(0);
    // Normalised time carries the phase over: a target at 0.5 starts this one halfway through its
    // state too.
    animator.Play(info.shortNameHash, 0, info.normalizedTime);
}

void AnimatorExtensions::SyncIntParameter(Animator& animator, Animator& target, const std::string& name) {
    animator.SetInteger(name, target.GetInteger(name));
}

}  // namespace Brindle
