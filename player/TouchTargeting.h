#pragma once
// The action hub's reading of the touch screen, after each frame's movement:
// a tap on a building walks the farmer to its stand point, a tap on a
// villager, the farm chest or a house facility walks him up to it, a tap on an
// animal product walks him to it, a finger held on the ground walks him towards
// it, and lifting the finger over a plot selects that plot (stepping back first
// when he stands too close). The same step applies the speed shoes once per
// scene, switches the tapped things' highlights off once the walk is over and
// counts the wait of a cast line. It sits on the hub's object and uses the
// hub's scene state (its walking speed, the shoes, the tutorial switch).
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"

namespace Brindle {

class ActionController;

class TouchTargeting : public engine::Behaviour {
public:
    // Collision-layer masks of the three rays (all layers but the ones named).
    static constexpr int tapMask = -413441;         // 8, 9, 10, 11, 14, 17, 18
    static constexpr int groundMask = -286465;      // 8, 9, 10, 11, 12, 14, 18
    static constexpr int tileSelectMask = -419586;  // 0, 8, 9, 10, 13, 14, 17, 18

    // Stopping distances: at a point, beside a villager or facility, near a selected plot.
    static constexpr float kPointDistance = 0.55f;
    static constexpr float kWalkUpDistance = 1.0f;
    static constexpr float kTileDistance = 5.0f;
    // Closer than this to a selected plot he steps back to kStepBackTo from it.
    static constexpr float kTooClose = 2.0f;
    static constexpr float kStepBackTo = 4.0f;
    // The speed shoes' factor on the scene's walking speed.
    static constexpr float kShoesFactor = 1.5f;

    void LateUpdate() override;

    // The walk a finger on the ground starts: the target where the ray meets
    // the ground, the ground's name, the farmer turned and in his walk pose.
    // False when the ray meets nothing.
    static bool WalkAlong(const engine::Ray& ray);
    // A tap that hit something: what was hit decides (buildings, villagers,
    // products, the chest, facilities; anything else cancels the action).
    void Tap(const engine::RaycastHit& hit);
    // Lifting the finger: the farthest plot along the ray becomes the selected
    // one; standing too close to it, the farmer steps back first.
    void SelectTile(const engine::Ray& ray);
    // Walks the farmer backwards at half speed, still facing the plot.
    engine::Routine LookBackToTarget();

private:
    ActionController* hub() const;
    engine::NavMeshAgent* agent() const;
    // The farmer turns to the new target and walks (holding what is in his hand).
    static void walkPose();
    // Walking up to a villager, the chest or a facility, to the point `to` beside it.
    void walkUp(engine::GameObject* target, const glm::vec3& to);
    void walkToBuilding(engine::GameObject* building);
    void speedShoes(ActionController& hub);
    void fishingWait(ActionController& hub);
    static void highlightsOff();
};

}  // namespace Brindle
