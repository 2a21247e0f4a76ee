#pragma once
// The mobile-ads network's rewarded videos. No client of that network runs
// here, so no video ever loads: IsReady is false and Show answers false.
#include <string>

#include "online/Agents.h"

namespace Brindle {

class AdMobAd : public IAd {
public:
    AdMobAd();
    engine::Task<bool> Show() override;
    bool IsReady() override;
    // Requests the next rewarded video for the configured ad unit.
    void Cache();
    void HandleRewardBasedVideoClosed() { didShowAd = true; }
    void HandleRewardBasedVideoRewarded() { shouldReward = true; }

    bool didShowAd = false;
    bool shouldReward = false;
    std::string adUnit;  // a setting: services.admob.adUnit
};

}  // namespace Brindle
