#pragma once
// A standing villager of the park. The local avatar selects it when it comes
// within talking distance of a tapped villager; an active villager then runs
// its onSelect actions. An "empty-shell" villager talks by itself: it turns
// towards the avatar for 2 s and shows the next balloon of its dialog list
// (every id once, in random order, before any repeats); one with no balloons
// only turns.
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/Event.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

struct NPCData;

class ParkNPCController : public engine::Behaviour {
public:
    std::string id;
    engine::ObjectRef balloonTarget, standPoint;
    engine::Event<> onSelect;
    float speedRotation = 30.0f;
    float lookAtTime = 2.0f;
    FIELDS(id, balloonTarget, standPoint, onSelect, speedRotation, lookAtTime)

    const NPCData* data = nullptr;
    std::string currentQuest;
    bool isLookAtTarget = false;
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float lookAtCntTime = 3.0f;
    bool isActive = true;
    std::vector<std::string> dialogIdList;

    const std::string& CurrentQuest() const { return currentQuest; }
    engine::GameObject* target() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void Select(engine::GameObject* avatar);
    void Active() { isActive = true; }
    void InActive() { isActive = false; }
    void ShowEmptyShellMsg();
    std::string GetRandomBalloonId();
    void AfterShowMsg();

private:
    std::weak_ptr<engine::GameObject> target_;
};

}  // namespace Brindle
