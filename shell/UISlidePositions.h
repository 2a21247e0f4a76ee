#pragma once
// Where a slide panel stands when it is in and when it is out. The panel
// state machine's slide states (Animators/UIPanel: "In" and "Out") tween the
// panel's anchored position to them on real time, so the title's slides run
// at any time scale.
#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class UISlidePositions : public engine::Behaviour {
public:
    glm::vec3 shown{0.0f};
    glm::vec3 hidden{0.0f, 10000.0f, 0.0f};
    float duration = 0.5f;
    FIELDS(shown, hidden, duration)

    void SlideIn();
    void SlideOut();
};

}  // namespace Brindle
