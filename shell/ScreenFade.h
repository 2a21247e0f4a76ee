#pragma once
// A full-screen cover's look: when its object becomes active its image fades
// from one colour to another (after an optional delay of game time), then the
// layout's `onFinished` calls run (the HUD's DestroyFadeScreen, ...). The
// covers of a scene change and the day end's pre-fade are objects with one.
#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/Event.h"

namespace Brindle {

class ScreenFade : public engine::Behaviour {
public:
    glm::vec4 from{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 to{0.0f, 0.0f, 0.0f, 1.0f};
    float duration = 0.5f;
    float delay = 0.0f;
    engine::Event<> onFinished;
    FIELDS(from, to, duration, delay, onFinished)

    void OnEnable() override;
};

}  // namespace Brindle
