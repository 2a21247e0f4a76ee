#pragma once
// The farm's worker: walks his points like a villager and, while he waits
// at the second or third point, hammers (the hammer shown, the "hammer"
// trigger fired). Walking on puts the tools away.
#include <random>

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

protected:
    float WalkDelay() override;

private:
    void tools(bool hammer, bool saw);
    // His pauses come from a stream of his own: how long a scene with him
    // runs (a wait for the network, say) must not shift the run's draws that
    // the player's rewards and the park's spawns take.
    std::mt19937 pace_{20261228u};
};

}  // namespace Brindle
