#pragma once
// A park pet following its avatar: it walks to where the avatar was last seen
// when more than distanceBetweenNPCAndPlayer away, and stands otherwise.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {
class NavMeshAgent;
}

namespace Brindle {

class PetFollowScript : public engine::Behaviour {
public:
    float distanceBetweenNPCAndPlayer = 2.0f;
    FIELDS(distanceBetweenNPCAndPlayer)

    glm::vec3 lastPlayerPos{0.0f};
    bool isMoving = false;

    // Takes the pet's agent, switches it on and follows the transform.
    void SetFollowTarget(engine::Transform* t);
    engine::Transform* target() const;
    engine::NavMeshAgent* agent() const;
    void Update() override;

private:
    std::weak_ptr<engine::GameObject> target_;
    std::weak_ptr<engine::Component> agent_;
};

}  // namespace Brindle
