#pragma once
// The action hub's reading of the touch screen, as far as walking goes: a tap
// shows the marker, a finger held on the ground walks the farmer towards it,
// lifting it over a plot selects that plot. Runs after each frame's movement.
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"

namespace Brindle {

class TouchTargeting : public engine::Behaviour {
public:
    // Collision-layer masks of the three rays (all layers but the ones named).
    static constexpr int tapMask = -413441;         // 8, 9, 10, 11, 14, 17, 18
    static constexpr int groundMask = -286465;      // 8, 9, 10, 11, 12, 14, 18
    static constexpr int tileSelectMask = -419586;  // 0, 8, 9, 10, 13, 14, 17, 18

    void Start() override;
    void LateUpdate() override;

    // The walk a finger on the ground starts: the target where the ray meets
    // the ground, the ground's name, the farmer turned and in his walk pose.
    // False when the ray meets nothing.
    static bool WalkAlong(const engine::Ray& ray);
    // Lifting the finger: the farthest plot along the ray becomes the selected
    // one; standing too close to it, the farmer steps back first.
    void SelectTile(const engine::Ray& ray);
    // Walks the farmer backwards at half speed, still facing the plot.
    engine::Routine LookBackToTarget();

    float preNavSpeed = 0.0f;  // the farmer's walking speed in this scene

private:
    engine::NavMeshAgent* agent() const;
};

}  // namespace Brindle
