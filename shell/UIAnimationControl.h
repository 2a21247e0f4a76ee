#pragma once
// A slide panel of the title screen: fires its own trigger names on the
// panel's animation state machine, so that each panel can slide its own way.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace Brindle {

class UIAnimationControl : public engine::Behaviour {
public:
    std::string moveInTriggerId;
    std::string moveOutTriggerId;
    FIELDS(moveInTriggerId, moveOutTriggerId)

    engine::Animator* anim = nullptr;

    // Looks up the panel's state machine when it is not known yet.
    void GetAnim();
    void MoveIn();
    void MoveOut();
};

}  // namespace Brindle
