/*
 * Steers an object through its navigation agent. StartUp stores a weak reference to it, and Agent
 * searches the object again when that reference is empty or dead; without an agent, MoveTo and
 * Stop do nothing.
 */
#include "park/ParkBaseMovement.h"

#include "engine/nav/NavMesh.h"

namespace Brindle {

REGISTER_COMPONENT(ParkBaseMovement)

engine::NavMeshAgent* ParkBaseMovement::Agent() const {
    auto a = agent_.lock();
    if (a && a->alive()) return static_cast<engine::NavMeshAgent*>(a.get());
    return gameObject ? gameObject->GetComponent<engine::NavMeshAgent>() : nullptr;
}

void ParkBaseMovement::StartUp() {
    if (agent_.expired())
        if (auto* a = gameObject->GetComponent<engine::NavMeshAgent>()) agent_ = a->weak_from_this();
}

void ParkBaseMovement::MoveTo(const glm::vec3& position) {
    if (engine::NavMeshAgent* a = Agent()) {
        a->SetDestination(position);
        // Undoes an earlier Stop, which would otherwise keep holding the agent.
        a->setIsStopped(false);
    }
}

void ParkBaseMovement::Stop() {
    if (engine::NavMeshAgent* a = Agent()) a->setIsStopped(true);
}

}  // namespace Brindle
