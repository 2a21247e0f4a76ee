#pragma once
// A patrol on the walk mesh: the agent walks to a random reachable point
// within `_randomDistance`, stands there 2 to 5 seconds of play, and walks on.
#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {
class NavMeshAgent;
}

namespace Brindle {

class AIMovement : public engine::Behaviour {
public:
    float _randomDistance = 8.0f;  // patrol radius
    float _minPatrolTime = 2.0f, _maxPatrolTime = 5.0f;
    FIELDS(_randomDistance, _minPatrolTime, _maxPatrolTime)

    engine::NavMeshAgent* _agent = nullptr;
    float _patrolCntTime = 0.0f;  // seconds still to stand at this spot
    bool _enable = false;

    void Awake() override;
    void Update() override;
    void Enable();
    // Stops where he is.
    void Disable();
    // A new stop time and a new destination around where he is.
    void SetPatrol();
    // A random point within dist of origin, on the walk mesh within dist of
    // it (in the areas of layermask); origin when there is none.
    static glm::vec3 RandomNavSphere(const glm::vec3& origin, float dist, int layermask);
};

}  // namespace Brindle
