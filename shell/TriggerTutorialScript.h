#pragma once
// A help zone of a gameplay scene: a trigger volume with a help text key.
// While the farmer stands in one, the HUD's detail button takes its help look
// and, with a tool or seed in hand, opens the zone's help
// (TriggerTutorialPanelManager) instead of the item's. A zone without a key
// is ignored; so is anything but the farmer (the collider named "Player", or
// the object tagged "Player", as the scenes' farmer is).
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Object.h"

namespace Brindle {

class TriggerTutorialScript : public engine::Behaviour {
public:
    std::string detailKey;  // the help text key; "" for none
    FIELDS(detailKey)

    // The zone the farmer stands in, or nullptr.
    static TriggerTutorialScript* instance;
    static TriggerTutorialScript* Instance() { return instance; }
    bool IsInTrigger() const { return isInTrigger; }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;

private:
    static bool isFarmer(const engine::Collider* other);
    bool isInTrigger = false;
};

}  // namespace Brindle
