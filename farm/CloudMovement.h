#pragma once
// The farm's worker: walks his points like a villager and, while he waits
// at the second or third point, hammers (the hammer shown, the "hammer"
// trigger fired). Walking on puts the tools away.
#include "engine/ui/ObjectRef.h"
#include "village/NPCMovement.h"

namespace Brindle {

class CloudMovement : public NPCMovement {
public:
    engine::ObjectRef hammerObj, sawObj;
    FIELDS_WITH_BASE(NPCMovement, hammerObj, sawObj)

    void Start() override;
    void DelayToNextPoint() override;
    void InvokeDelayToNextPoint() override;
    void PlayHammer();
    void PlaySaw();

private:
    void tools(bool hammer, bool saw);
};

}  // namespace Brindle
