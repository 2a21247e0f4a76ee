/*
 * Sends a villager from point to point on the walk mesh. Awake prepares the agent, Start fixes the
 * points' positions and begins the first leg, and Update watches for arrival. On arrival it either
 * moves on at once or pauses and leaves the next step to a delayed call made by name.
 */
#include "village/NPCMovement.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "shell/BaseAnimator.h"

namespace Brindle {

REGISTER_COMPONENT(NPCMovement)

namespace {
constexpr float kArrived = 0.2f;
}  // namespace

bool NPCMovement::Walks() const {
    if (Type() != NPCMovementType::WALK) return false;
    const size_t n = Points().size();
    return Moves() == MoveType::RANDOM ? n >= 2 : n >= 1;
}

std::vector<glm::vec3> NPCMovement::Points() const {
    // Before Start has stored the positions they are resolved afresh on each call; references that
    // do not resolve are left out, so the count can be below the list's.
    if (pointsTaken_) return points_;
    std::vector<glm::vec3> out;
    for (const engine::ObjectRef& r : movePointList)
        if (engine::GameObject* p = r.Resolve(gameObject)) out.push_back(p->transform.position());
    return out;
}

void NPCMovement::Awake() {
    RegisterMethod("DelayToNextPoint", [this] {
        // Cleared before the virtual call, so that whatever it starts can schedule a new wait.
        waiting_ = false;
        DelayToNextPoint();
    });
    agent = GetComponent<engine::NavMeshAgent>();
    obstacle = GetComponent<engine::NavMeshObstacle>();
    if (Type() != NPCMovementType::WALK) return;
    // A walker must not carve the mesh it walks on; a standing villager keeps
    // its agent off, so that nothing moves it off its place.
    if (obstacle) {
        obstacle->carving = false;
        obstacle->SetEnabled(false);
        engine::Destroy(obstacle);
        obstacle = nullptr;
    }
    // Comes after the obstacle is disabled, so the agent does not start on a mesh cut away beneath
    // it.
    if (agent) agent->SetEnabled(true);
}

void NPCMovement::Start() {
    points_ = Points();
    // Set only after the copy: with the flag up, Points() would return the still empty points_.
    pointsTaken_ = true;
    animationCtrl = GetComponent<BaseAnimator>();
    if (animationCtrl) animationCtrl->GetAnimator(gameObject);
    if (Walks()) GoToNextPoint();
}

void NPCMovement::Update() {
    if (!Walks() || !agent || isPause) return;
    if (animationCtrl) animationCtrl->SetFloat("velocity", glm::length(agent->velocity()));
    const glm::vec3 here = transform().position(), to = agent->destination();
    // Height is ignored, so a point placed above or below the mesh still counts as reached.
    if (glm::length(glm::vec2(here.x - to.x, here.z - to.z)) < kArrived) {
        if (useWalkDelay) InvokeDelayToNextPoint();
        else GoToNextPoint();
    }
}

void NPCMovement::DelayToNextPoint() {
    GoToNextPoint();
    Unpause();
}

void NPCMovement::InvokeDelayToNextPoint() {
    Pause();
    // A pending call is kept, so repeated requests neither stack up nor restart the wait.
    if (waiting_) return;
    waiting_ = true;
    Invoke("DelayToNextPoint", WalkDelay());
}

float NPCMovement::WalkDelay() { return engine::Random::Range(minWalkDelay, maxWalkDelay); }

void NPCMovement::Pause() {
    isPause = true;
    if (Type() != NPCMovementType::WALK) return;
    if (agent) agent->setIsStopped(true);
    // Update skips a paused walker and would leave the last speed in the animator, so zero is
    // written here.
    if (animationCtrl) animationCtrl->SetFloat("velocity", 0.0f);
}

void NPCMovement::Unpause() {
    isPause = false;
    if (Type() == NPCMovementType::WALK && agent) agent->setIsStopped(false);
}

void NPCMovement::GoToNextPoint() {
    SetNextPoint();
    // Until a point has been chosen, currentMovement is only its zero default and must not become
    // a destination.
    if (!agent || !hasCurrent_) return;
    agent->SetDestination(currentMovement);
    agent->setIsStopped(false);
}

void NPCMovement::SetNextPoint() {
    const std::vector<glm::vec3> points = Points();
    const int n = static_cast<int>(points.size());
    if (Moves() == MoveType::NORMAL) {
        if (n < 1) return;
        if (index >= n || index < 0) index = 0;
        currentMovement = points[static_cast<size_t>(index)];
        // In this branch index names the next point, in the random one the current point. Three
        // points run 0, 1, 2, 0.
        index = index + 1 >= n ? 0 : index + 1;
    } else {
        if (n < 2) return;
        int i = engine::Random::Range(0, n);
        // A repeat moves to a neighbour instead of drawing again: a second 2 becomes 1, a second 0
        // becomes 1.
        if (hasCurrent_ && points[static_cast<size_t>(i)] == currentMovement) i = i == 0 ? 1 : i - 1;
        currentMovement = points[static_cast<size_t>(i)];
        index = i;
    }
    hasCurrent_ = true;
}

}  // namespace Brindle
