#pragma once
// The New Year villager of the park: shown only while the cloud says the event
// "cny_01" is on. The question is asked once when the park scene starts; until
// the answer comes (and whenever it is not exactly "true", a failed request
// included) the villager stays hidden.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class ParkChineseNewYearManager : public engine::Behaviour {
public:
    static inline const std::string cnyEventId = "cny_01";

    engine::ObjectRef arpaeNpc;
    FIELDS(arpaeNpc)

    // The manager of the scene, nullptr when none.
    static ParkChineseNewYearManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckEventCallback(bool isActive);

    // The villager's object, shown or not; nullptr when the scene lacks it.
    engine::GameObject* villager() const;
    // Whether this park start's question has been answered.
    bool answered() const { return answered_; }

private:
    std::weak_ptr<engine::GameObject> npc_;
    bool answered_ = false;
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
