/*
 * Sends a nav mesh agent from one random point to the next, pausing at each. Enable picks the
 * first target; Update then waits for arrival, runs the stand time down and calls SetPatrol again.
 */
#include "events/AIMovement.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"

namespace Brindle {

REGISTER_COMPONENT(AIMovement)

void AIMovement::Awake() { _agent = GetComponent<engine::NavMeshAgent>(); }

void AIMovement::Enable() {
    _enable = true;
    SetPatrol();
}

void AIMovement::Disable() {
    _enable = false;
    if (_agent && _agent->isOnNavMesh()) _agent->SetDestination(transform().position());
}

void AIMovement::SetPatrol() {
    _patrolCntTime = engine::Random::Range(_minPatrolTime, _maxPatrolTime);
    if (_agent)
        _agent->SetDestination(RandomNavSphere(transform().position(), _randomDistance, engine::NavMesh::AllAreas));
}

void AIMovement::Update() {
    if (!_enable || !_agent || _agent->pathPending()) return;
    // The countdown runs only within stoppingDistance, so walking time never shortens the stand.
    if (_agent->remainingDistance() > _agent->stoppingDistance) return;
    _patrolCntTime -= engine::Time::deltaTime;
    if (_patrolCntTime <= 0.0f) SetPatrol();
}

glm::vec3 AIMovement::RandomNavSphere(const glm::vec3& origin, float dist, int layermask) {
    if (!(dist > 0.0f) || !std::isfinite(dist)) return origin;
    // A uniform point of the ball: points of the cube around it, until one falls inside.
    glm::vec3 dir;
    // A direction such as (0.9, 0.9, 0) has squared length 1.62 and is drawn again; keeping it
    // would favour the cube's corners.
    do {
        dir = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
    } while (glm::dot(dir, dir) > 1.0f);
    const glm::vec3 point = origin + dir * dist;
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(point, hit, dist, layermask)) return hit.position;
    // With origin as destination, the agent stays put until the next SetPatrol.
    return origin;
}

}  // namespace Brindle
