#pragma once
// The mobile-ads network's rewarded videos, through the ad library's
// RewardBasedVideoAd. The library raises its events on a thread of its own:
// the handlers only set flags, and a show's task looks at them once a second
// on the main loop. One video is kept requested: at start and after each show;
// a failed request is asked again after 1 s, doubling up to 60 s.
#include <atomic>
#include <memory>
#include <string>

#include "online/Agents.h"

namespace Brindle {

class AdMobAd : public IAd {
public:
    static constexpr float kPollSeconds = 1.0f;
    // A show with no word from the network after this long (unscaled) answers false.
    static constexpr float kShowLimitSeconds = 120.0f;
    static constexpr float kMaxRetrySeconds = 60.0f;

    AdMobAd();
    engine::Task<bool> Show() override;
    bool IsReady() override;
    // Requests the next rewarded video for AdConfig's android unit (read at each call).
    void Cache();
    void HandleRewardBasedVideoClosed() { state->didShowAd = true; }
    void HandleRewardBasedVideoRewarded() { state->shouldReward = true; }

    struct State {
        std::atomic<bool> didShowAd{false}, shouldReward{false}, failedToShow{false}, loadFailed{false};
        int loads = 0;  // videos asked of the network
        int shown = 0;  // videos put on screen
        float retryDelay = 0;
        double retryAt = -1;  // unscaled time of the next request after a failure
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Brindle
