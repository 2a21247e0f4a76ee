#pragma once
// The second rewarded-video network, whose videos are named by placement,
// through the ad library's Advertisement (which loads the placement by itself).
// The show's result arrives on the library's event thread and only sets the
// outcome; the show's task looks at it once a second on the main loop.
#include <memory>
#include <string>

#include "online/Agents.h"

namespace Brindle {

class PlacementAd : public IAd {
public:
    static constexpr const char* kPlacement = "rewardedVideo";
    // Starts the network's loading, so that it can stand in from the first
    // question whenever the mobile-ads network has nothing.
    PlacementAd();
    engine::Task<bool> Show() override;
    bool IsReady() override;

    struct State {
        int shown = 0;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Brindle
