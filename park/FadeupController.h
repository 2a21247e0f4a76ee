#pragma once
// A pop-up effect over a world point: placed on the overlay canvas at the
// point's place (no visibility test) and played by its state machine's
// trigger "fadeup".
#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class FadeupController : public engine::Behaviour {
public:
    FIELDS()
    glm::vec2 viewportPos{0.0f}, screenPos{0.0f};
    void Active(engine::GameObject* target);
};

}  // namespace Brindle
