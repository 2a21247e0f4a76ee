#pragma once
// One row of the pond panel: a fish's icon and name, and the button that takes
// it out of the pond into the farmer's hand.
#include "data/records/FarmWorldProfiles.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class FishInfoScript : public engine::Behaviour {
public:
    // ---- set in the layout ----
    engine::ObjectRef spr;     // Image: the fish's icon
    engine::ObjectRef nameLB;  // Text: its name
    engine::ObjectRef getBT;   // Button: takes it out
    FIELDS(spr, nameLB, getBT)

    FishPondData data;  // the fish the row shows
    int index = -1;     // its place in the pond's record

    void Awake() override;
    // Shows the fish (and the row).
    void SetInfo(const FishPondData& fish, int at);
    // The take button: the fish leaves the pond for the farmer's hand and the panel closes.
    void Get();
};

}  // namespace Brindle
