#pragma once
// The New Year villager who hands out the gift: a balloon anchor for his
// talk, the present he holds out while he gives, and his "give" motion.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

struct NPCData;
class ParkBaseAnimationController;

class ParkChineseNewYearNPCController : public engine::Behaviour {
public:
    static constexpr float kPresentTime = 0.5f;

    std::string id;
    engine::ObjectRef balloonTarget, standPoint, presentObj;
    std::string giveAnimId = "give";
    FIELDS(id, balloonTarget, standPoint, presentObj, giveAnimId)

    const NPCData* data = nullptr;  // his row of the park villager table, nullptr when none

    // The controller on that object, nullptr when none.
    static ParkChineseNewYearNPCController* Of(engine::GameObject* object);

    void Awake() override;
    void Start() override;

    // Shows the present and plays "give"; the present goes again after kPresentTime.
    void ShowGiveAnimation();
    void HidePresent();

    ParkBaseAnimationController* Anim() const;
    engine::GameObject* balloonAnchor() const { return balloonTarget.Resolve(gameObject); }

private:
    std::weak_ptr<engine::Component> anim_;
};

}  // namespace Brindle
