#pragma once
// The help panel of the help zones (TriggerTutorialScript), in the HUD. The
// detail button opens it while the farmer stands in a zone with a tool or
// seed in hand: it shows the zone's help text over the paused game.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class TriggerTutorialPanelManager : public engine::Behaviour {
public:
    engine::ObjectRef panelObj;  // the help panel
    engine::ObjectRef detailLB;  // its text
    FIELDS(panelObj, detailLB)

    static constexpr float kShown = 0.0f;
    static constexpr float kHidden = -10000.0f;
    static constexpr const char* kNoZone = "No Instance";

    // The scene's panel manager, once it woke; nullptr in a scene without one.
    static TriggerTutorialPanelManager* instance;

    void Awake() override;
    void OnDestroy() override;

    // The active zone's text ("No Instance" without one), the HUD out, the panel at y 0.
    void Open();
    // Bound to the panel's button: the HUD back, the panel at y -10000.
    void Close();
};

}  // namespace Brindle
