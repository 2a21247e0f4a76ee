#pragma once
// The Christmas Santa of the park, on every client. The master client walks
// him along a random walking path, point to point, resting 5 to 10 s at each;
// on the other clients he stands IDLE where the master's stream puts him
// (SantaSyncScript). A new master walks him on from where he is.
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "park/ParkBaseMovement.h"

namespace Brindle {

class ParkBaseAnimationController;
class PathScript;
class SantaSyncScript;

class SantaController : public ParkBaseMovement {
public:
    enum class State { IDLE = 0, MOVE = 1 };
    static const char* StateName(State s) { return s == State::MOVE ? "MOVE" : "IDLE"; }

    State state = State::IDLE;
    float normalSpeed = 10.0f, runSpeed = 13.0f;
    float minWaitDelay = 5.0f, maxWaitDelay = 10.0f, waitDelay = 0.0f;
    bool isPause = false;
    float defaultSpeed = 0.0f;
    FIELDS(normalSpeed, runSpeed, minWaitDelay, maxWaitDelay)

    void Awake() override;
    void StartUp() override;
    void Update() override;

    void GetVariable();
    // The master's start: the stored position, or the first point without a record.
    void LoadBossDataCallback(const std::optional<glm::vec3>& position);
    void GoToNextPoint();
    void SetNextPoint();
    void WaitToGoToNextPoint();
    void SetToNormalSpeed();
    void SetToRunSpeed();
    void Pause();
    void Unpause();
    void RandomWaitDelay();
    // Places him at once (the stream, a record), the agent with him.
    void Place(const glm::vec3& position);

    PathScript* path() const;
    ParkBaseAnimationController* animationCtrl() const;
    SantaSyncScript* syncCtr();
    engine::Transform* currentPoint() const;

private:
    std::weak_ptr<engine::Component> path_, animationCtrl_, syncCtr_;
    std::weak_ptr<engine::GameObject> currentPoint_;
};

}  // namespace Brindle
