/*
 * Keeps a pet near its target by steering a navigation agent. SetFollowTarget supplies the agent
 * and target, both held weakly, and Update does nothing while either is missing.
 */
#include "park/PetFollowScript.h"

#include <glm/geometric.hpp>

#include "engine/nav/NavMesh.h"

namespace Brindle {

REGISTER_COMPONENT(PetFollowScript)

engine::Transform* PetFollowScript::target() const {
    auto t = target_.lock();
    return t && t->alive() ? &t->transform : nullptr;
}

engine::NavMeshAgent* PetFollowScript::agent() const {
    auto a = agent_.lock();
    return a && a->alive() ? static_cast<engine::NavMeshAgent*>(a.get()) : nullptr;
}

void PetFollowScript::SetFollowTarget(engine::Transform* t) {
    auto* a = agent();
    if (!a) a = gameObject->GetComponent<engine::NavMeshAgent>();
    if (a) {
        agent_ = a->weak_from_this();
        a->SetEnabled(true);
    }
    target_ = t ? t->gameObject->weak() : std::weak_ptr<engine::GameObject>();
}

void PetFollowScript::Update() {
    engine::NavMeshAgent* a = agent();
    engine::Transform* t = target();
    if (!a || !t) return;
    glm::vec3 at = t->position();
    // At the default of 2 units, a pet exactly 2 away stands and one 2.1 away walks.
    if (glm::distance(transform().position(), at) > distanceBetweenNPCAndPlayer) {
        // A new destination is set only when the target has moved, which spares the agent a
        // request every frame.
        if (at != lastPlayerPos) {
            lastPlayerPos = at;
            a->SetDestination(at);
        }
        // The stop flag is written only on a change between walking and standing.
        if (!isMoving) {
            isMoving = true;
            a->setIsStopped(false);
        }
    } else if (isMoving) {
        isMoving = false;
        a->setIsStopped(true);
    }
}

}  // namespace Brindle
