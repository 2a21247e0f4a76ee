/*
 * Tints an image with a randomly picked colour when it starts, and deactivates an animated object
 * as its animator leaves the state that carries the behaviour.
 */
#include "economy/DiamondDisplay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"

namespace Brindle {

void DiamondColor::Start() {
    // An empty list leaves the image its own colour and keeps the indexing below valid.
    if (diamonColor.empty()) return;
    const int index = engine::Random::Range(0, static_cast<int>(diamonColor.size()));
    if (auto* image = GetComponent<engine::Image>()) image->color = diamonColor[index];
}

void DiamondAnimatorController::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.gameObject->SetActive(false);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::DiamondColor, "DiamondColor")
using Brindle::DiamondAnimatorController;
REGISTER_STATE_BEHAVIOUR(DiamondAnimatorController)
