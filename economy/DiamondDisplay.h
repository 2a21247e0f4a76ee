#pragma once
// Small display pieces of diamond pictures: a random tint from a set of
// colours, and a pop-up that switches itself off when its animation ends.
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"

namespace Brindle {

class DiamondColor : public engine::Behaviour {
public:
    std::vector<glm::vec4> diamonColor = {
        {159 / 255.0f, 59 / 255.0f, 247 / 255.0f, 1.0f}, {253 / 255.0f, 48 / 255.0f, 44 / 255.0f, 1.0f},
        {94 / 255.0f, 235 / 255.0f, 231 / 255.0f, 1.0f}, {255 / 255.0f, 183 / 255.0f, 96 / 255.0f, 1.0f},
        {248 / 255.0f, 26 / 255.0f, 177 / 255.0f, 1.0f}};
    FIELDS(diamonColor)
    void Start() override;
};

// On the state of a diamond's animation: leaving it switches the object off.
class DiamondAnimatorController : public engine::StateMachineBehaviour {
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

}  // namespace Brindle
