#pragma once
// Base of every park walker (the avatars, and the event characters): walking
// on the walk mesh with the agent on its object.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {
class NavMeshAgent;
}

namespace Brindle {

class ParkBaseMovement : public engine::Behaviour {
public:
    FIELDS()
    engine::NavMeshAgent* Agent() const;

    void Start() override { StartUp(); }
    // The start-up step: takes the agent on the same object.
    virtual void StartUp();
    // Sets the agent's destination and lets it walk.
    virtual void MoveTo(const glm::vec3& position);
    virtual void Stop();

protected:
    std::weak_ptr<engine::Component> agent_;
};

}  // namespace Brindle
