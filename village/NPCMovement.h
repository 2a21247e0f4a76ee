#pragma once
// A villager who walks between fixed points of its scene on the walk mesh,
// in list order or at random (never the same point twice in a row), with an
// optional pause of a random few seconds of play at each point. The farm's
// worker (CloudMovement) derives from it and extends the start and the pause.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace engine

namespace Brindle {

class BaseAnimator;

class NPCMovement : public engine::Behaviour {
public:
    enum class NPCMovementType { STAND = 0, WALK = 1 };
    enum class MoveType { NORMAL = 0, RANDOM = 1 };

    // ---- set in the scene ----
    int type = 0;      // NPCMovementType: only WALK moves
    int moveType = 0;  // MoveType
    std::vector<engine::ObjectRef> movePointList;
    bool useWalkDelay = false;
    float minWalkDelay = 3.0f, maxWalkDelay = 5.0f;
    FIELDS(type, moveType, movePointList, useWalkDelay, minWalkDelay, maxWalkDelay)

    BaseAnimator* animationCtrl = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::NavMeshObstacle* obstacle = nullptr;
    glm::vec3 currentMovement{0.0f};
    int index = 0;
    bool isPause = false;

    NPCMovementType Type() const { return static_cast<NPCMovementType>(type); }
    MoveType Moves() const { return static_cast<MoveType>(moveType); }
    // WALK with enough points (RANDOM two, NORMAL one); a walker with fewer stands.
    bool Walks() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Walks on to the next point and resumes (the pause's delayed call, by name).
    virtual void DelayToNextPoint();
    // Pauses, and calls DelayToNextPoint after a random wait of play time.
    virtual void InvokeDelayToNextPoint();
    void Pause();
    void Unpause();
    void GoToNextPoint();
    void SetNextPoint();

    // The walk points' positions (those that resolve), in list order, as they
    // stood when the walker started: points kept under the walker itself
    // ("NPC_<id>/Path/P<n>") do not travel with it.
    std::vector<glm::vec3> Points() const;
    // Whether the walker waits at a point for its delayed call.
    bool IsWaiting() const { return waiting_; }

protected:
    // The pause's length at a point, in seconds of play.
    virtual float WalkDelay();

private:
    bool waiting_ = false;
    bool hasCurrent_ = false;
    bool pointsTaken_ = false;
    std::vector<glm::vec3> points_;
};

}  // namespace Brindle
