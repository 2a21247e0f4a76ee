#pragma once
// The second rewarded-video network, whose videos are named by placement.
// No client of that network runs here: nothing is ever ready.
#include <string>

#include "online/Agents.h"

namespace Brindle {

class PlacementAd : public IAd {
public:
    static constexpr const char* kPlacement = "rewardedVideo";
    PlacementAd() = default;
    engine::Task<bool> Show() override;
    bool IsReady() override;
};

}  // namespace Brindle
