/*
 * Each Update either counts down the pause at a waypoint or moves the object straight toward the
 * current one.
 */
#include "engine/nav/WaypointMover.h"

#include <glm/glm.hpp>

#include "engine/core/Time.h"

namespace engine {

REGISTER_COMPONENT(WaypointMover)

GameObject* WaypointMover::Waypoint(int index) const {
    if (index < 0 || index >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[static_cast<size_t>(index)].Resolve(gameObject);
}

void WaypointMover::Update() {
    if (waypoints.empty()) return;
    const float dt = Time::deltaTime;
    if (idling) {
        pauseLeft_ -= dt;
        if (pauseLeft_ > 0.0f) return;
        idling = false;
        const int next = currentIndex + 1;
        if (next >= static_cast<int>(waypoints.size())) {
            // Without loop the index stays on the last waypoint, so the next frame arrives there
            // again and starts another pause.
            if (!loop) return;
            currentIndex = 0;
        } else {
            currentIndex = next;
        }
    }
    GameObject* target = Current();
    if (!target) return;
    const glm::vec3 at = gameObject->transform.position(), to = target->transform.position();
    const glm::vec3 way = to - at;
    const float d = glm::length(way), step = speed * dt;
    // A step that would reach or pass the target snaps onto it: at speed 3 and dt 0.1, anything
    // within 0.3. The second test keeps near-zero lengths out of the division below.
    if (d <= step || d < 1e-4f) {
        gameObject->transform.setPosition(to);
        idling = true;
        pauseLeft_ = pauseSeconds;
        return;
    }
    gameObject->transform.setPosition(at + way / d * step);
}

}  // namespace engine
