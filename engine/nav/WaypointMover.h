#pragma once
// Walks its object along a path of waypoints (scene objects) at a speed on
// game time, pausing at each one, and round again after the last. While it
// pauses, `currentIndex` is the waypoint it stands at and `idling` is set;
// then it heads for the next one, which becomes current.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {

class WaypointMover : public Behaviour {
public:
    std::vector<ObjectRef> waypoints;
    float speed = 1.0f;         // units per second
    float pauseSeconds = 1.0f;  // at each waypoint
    bool loop = true;           // after the last, the first again (else it stays)
    FIELDS(waypoints, speed, pauseSeconds, loop)

    int currentIndex = 0;
    bool idling = false;

    void Update() override;
    // The waypoint object at that index (nullptr when missing).
    GameObject* Waypoint(int index) const;
    GameObject* Current() const { return Waypoint(currentIndex); }

private:
    float pauseLeft_ = 0.0f;
};

}  // namespace engine
