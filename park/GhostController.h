#pragma once
// A Halloween ghost: walks a random walking path of the park from point to
// point, resting 5 to 10 s at each. A normal ghost owes a trick every 30 to
// 60 s and plays it while walking; a playful one follows the local avatar
// while it is within distanceToFollow, at three quarters of its speed, and
// goes back to its path when it is farther. Ghosts are local to each client.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/io/JsonFields.h"
#include "park/ParkBaseMovement.h"

namespace Brindle {

class ParkBaseAnimationController;
class PathScript;

class GhostController : public ParkBaseMovement {
public:
    enum class State { IDLE = 0, FOLLOW = 1, MOVE = 2, TRICK = 3 };
    enum class GhostType { NORMAL = 0, PLAYFUL = 1 };
    static const char* StateName(State s);
    static const char* TypeName(GhostType t);

    State state = State::IDLE;
    GhostType ghostType = GhostType::NORMAL;
    float minTrickDelay = 30.0f, maxTrickDelay = 60.0f, trickDelay = 0.0f;
    float minWaitDelay = 5.0f, maxWaitDelay = 10.0f, waitDelay = 0.0f;
    float distanceToFollow = 10.0f;
    float defaultSpeed = 0.0f;
    bool isPause = false;
    bool isWaitToTrick = false;
    FIELDS(ghostType, minTrickDelay, maxTrickDelay, minWaitDelay, maxWaitDelay, distanceToFollow)

    void Awake() override;
    void StartUp() override;
    void Update() override;

    void GoToNextPoint();
    void SetNextPoint();
    void WaitToGoToNextPoint();
    void WaitToTrick();
    void SetTrickIdle();
    void CheckDistanceFromPlayer();
    void Pause();
    void Unpause();
    void RandomWaitDelay();
    void RandomTrickDelay();

    PathScript* path() const;
    ParkBaseAnimationController* animationCtrl() const;
    // The point walked to (nullptr before the first, or without a path).
    engine::Transform* currentPoint() const;

private:
    std::weak_ptr<engine::Component> path_, animationCtrl_;
    std::weak_ptr<engine::GameObject> currentPoint_;
};

}  // namespace Brindle

namespace engine {
// Scenes name a ghost's type ("NORMAL", "PLAYFUL") or give its number.
template <>
struct JsonForm<Brindle::GhostController::GhostType> {
    static constexpr bool enabled = true;
    static Json write(const Brindle::GhostController::GhostType& t) { return Brindle::GhostController::TypeName(t); }
    static void read(const Json& j, Brindle::GhostController::GhostType& out, const std::string& place,
                     ReadReport* report) {
        if (j == "NORMAL" || j == 0) out = Brindle::GhostController::GhostType::NORMAL;
        else if (j == "PLAYFUL" || j == 1) out = Brindle::GhostController::GhostType::PLAYFUL;
        else if (report) report->add(place, std::string("expected \"NORMAL\" or \"PLAYFUL\", found ") + j.type_name());
    }
};
}  // namespace engine
