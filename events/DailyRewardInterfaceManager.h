#pragma once
// The daily-reward panel of the morning (the HUD's "DailyReward" panel): one
// marker per day of the streak lit, the rest dimmed; its collect button pays
// the streak in diamonds once, saves, and lets the morning chain go on.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class DailyRewardInterfaceManager : public engine::Behaviour {
public:
    // ---- set in the layout ----
    std::vector<engine::ObjectRef> aReward;  // the day markers (Images)
    engine::ObjectRef collectButton;         // Button
    engine::ObjectRef countLabel;            // Text: the diamonds to collect
    FIELDS(aReward, collectButton, countLabel)

    int count = 0;           // the streak shown and the diamonds to pay
    bool gotReward = false;  // this panel has paid

    // The scene's panel: the one that woke, else the first found.
    static DailyRewardInterfaceManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Prepares the panel for a streak (also for 0).
    void StartInterface(int reward);
    // The collect button.
    void GetReward();

    // ---- what is on screen (the harness reads it) ----
    bool IsShown() const;
    bool CanCollect() const { return !gotReward && count > 0; }

private:
    static DailyRewardInterfaceManager* instance;
};

}  // namespace Brindle
