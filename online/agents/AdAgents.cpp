// The two rewarded-video agents over the ad library.
#include <algorithm>
#include <atomic>

#include "data/Local.h"
#include "data/records/ServiceConfigs.h"
#include "engine/ads/AdNetwork.h"
#include "engine/base/Log.h"
#include "engine/core/BackgroundRoutines.h"
#include "engine/core/Time.h"
#include "online/ServiceSettings.h"
#include "online/agents/AdMobAd.h"
#include "online/agents/PlacementAd.h"

namespace Brindle {

using engine::Task;
namespace ads = engine::ads;

namespace {

// The failure flag is cleared before the request goes out, so a failure seen later belongs to this
// request. Without an AdConfig the unit is empty.
void cache(AdMobAd::State& s) {
    const AdConfig* config = Local::GetConfig<AdConfig>();
    const std::string unit = config ? config->android.adMob.adUnit : "";
    ++s.loads;
    s.loadFailed = false;
    ads::RewardBasedVideoAd::Instance().LoadAd(ads::AdRequest{}, unit);
}

// Once a second: a failed request is asked again after its back-off.
engine::Routine watchLoads(std::shared_ptr<AdMobAd::State> s) {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(AdMobAd::kPollSeconds);
        // exchange reads and clears in one step, so a failure raised on the library's thread
        // between a separate read and clear cannot be lost.
        if (s->loadFailed.exchange(false)) {
            // Failures in a row wait 1, 2, 4, 8, 16, 32 and then 60 seconds, since 64 is cut to
            // the limit.
            s->retryDelay = s->retryDelay <= 0 ? 1.0f : std::min(AdMobAd::kMaxRetrySeconds, s->retryDelay * 2);
            s->retryAt = engine::Time::unscaledTime + s->retryDelay;
        }
        auto& client = ads::RewardBasedVideoAd::Instance();
        // A negative retryAt means that no retry is pending. The small tolerance keeps a poll that
        // lands a rounding error early from waiting one more second.
        if (s->retryAt >= 0 && engine::Time::unscaledTime >= s->retryAt - 1e-6 && !client.IsLoaded() &&
            !client.IsLoading()) {
            s->retryAt = -1;
            cache(*s);
        }
        // A loaded video ends the back-off, so the next failure starts again at 1 s.
        if (client.IsLoaded()) s->retryDelay = 0;
    }
}

engine::Routine showAdMob(std::shared_ptr<AdMobAd::State> s, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    auto& client = ads::RewardBasedVideoAd::Instance();
    client.Show();
    // The count rises only if the network really has a video on screen after the call.
    if (ads::Network::AdMob().Showing()) ++s->shown;
    const double start = engine::Time::unscaledTime;
    for (;;) {
        co_await engine::WaitForSecondsRealtime(AdMobAd::kPollSeconds);
        if (s->failedToShow) break;
        if (s->didShowAd) {
            // A reward reported just after the close still counts: one more look.
            if (!s->shouldReward) co_await engine::WaitForSecondsRealtime(AdMobAd::kPollSeconds);
            break;
        }
        if (engine::Time::unscaledTime - start >= AdMobAd::kShowLimitSeconds) {
            engine::Log::Warning("AdMobAd: no word from the network; the video is given up");
            ads::Network::AdMob().Dismiss();
            break;
        }
    }
    // Both flags are needed: a close without a reward answers false, and so does a reward whose
    // close never came before the time limit.
    const bool reward = s->didShowAd && s->shouldReward;
    engine::Log::Info(std::string("Should reward: ") + (reward ? "True" : "False"));
    // The next video is requested before the caller hears the answer, after failures and time-outs
    // too.
    cache(*s);
    answer.Set(reward);
}

}  // namespace

AdMobAd::AdMobAd() {
    auto& client = ads::RewardBasedVideoAd::Instance();
    // The handlers stay registered with the shared client, so they capture the state and not the
    // agent: an event after the agent's end touches no dead object. Being weak, they do not keep
    // the state alive themselves.
    std::weak_ptr<State> w = state;
    client.OnAdClosed.push_back([w] {
        if (auto s = w.lock()) s->didShowAd = true;
    });
    client.OnAdRewarded.push_back([w] {
        if (auto s = w.lock()) s->shouldReward = true;
    });
    client.OnAdFailedToShow.push_back([w] {
        if (auto s = w.lock()) s->failedToShow = true;
    });
    client.OnAdFailedToLoad.push_back([w] {
        if (auto s = w.lock()) s->loadFailed = true;
    });
    // This routine never ends and holds its own share of the state, so the polling does not depend
    // on the agent's lifetime. It starts before the first request, whose failure it then picks up.
    engine::BackgroundRoutines::Start(watchLoads(state), "AdMobAd.Loads");
    Cache();
}

void AdMobAd::Cache() { cache(*state); }

// Asking is not passive: with nothing loaded or loading it requests a video at once and drops the
// pending retry. retryDelay is kept, so a further failure still doubles the wait.
bool AdMobAd::IsReady() {
    auto& client = ads::RewardBasedVideoAd::Instance();
    if (client.IsLoaded()) return true;
    if (!client.IsLoading()) {
        state->retryAt = -1;
        Cache();
    }
    return false;
}

Task<bool> AdMobAd::Show() {
    // The flags must be cleared before the new show starts, or the close and reward of the
    // previous video would be taken for this one's.
    state->didShowAd = false;
    state->shouldReward = false;
    state->failedToShow = false;
    if (!ads::RewardBasedVideoAd::Instance().IsLoaded()) return ReadyTask(false);
    Task<bool> out;
    engine::BackgroundRoutines::Start(showAdMob(state, out), "AdMobAd.Show");
    return out;
}

// ---- PlacementAd ----

namespace {
// The outcome of one show: 0 none yet, 1 false, 2 true.
engine::Routine showPlacement(std::shared_ptr<std::atomic<int>> outcome, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    const double start = engine::Time::unscaledTime;
    for (;;) {
        co_await engine::WaitForSecondsRealtime(AdMobAd::kPollSeconds);
        if (outcome->load() != 0) break;
        if (engine::Time::unscaledTime - start >= AdMobAd::kShowLimitSeconds) {
            engine::Log::Warning("PlacementAd: no word from the network; the video is given up");
            ads::Network::Placement().Dismiss();
            break;
        }
    }
    // A time-out leaves the outcome at 0, which answers false just as 1 does.
    answer.Set(outcome->load() == 2);
}
}  // namespace

namespace {
void initializePlacements() {
    if (!ads::Advertisement::isInitialized()) ads::Advertisement::Initialize(ServiceSettings::Text("placementAd", "gameId"));
}
}  // namespace

PlacementAd::PlacementAd() { initializePlacements(); }

bool PlacementAd::IsReady() {
    // The library forgets its start at a world reset; an agent kept across one starts it again.
    initializePlacements();
    return ads::Advertisement::IsReady(kPlacement);
}

Task<bool> PlacementAd::Show() {
    // The callback and the polling routine share ownership of the outcome, so a result that
    // arrives after the routine gave up still writes to live memory, though it no longer changes
    // the answer.
    auto outcome = std::make_shared<std::atomic<int>>(0);
    if (!IsReady()) return ReadyTask(false);
    ads::ShowOptions options;
    options.resultCallback = [outcome](ads::ShowResult r) {
        switch (r) {
        case ads::ShowResult::Failed:
            engine::Log::Info("The ad failed to be shown.");
            *outcome = 1;
            break;
        case ads::ShowResult::Skipped:
            engine::Log::Info("The ad was skipped before reaching the end.");
            *outcome = 1;
            break;
        case ads::ShowResult::Finished:
            engine::Log::Info("The ad was successfully shown.");
            *outcome = 2;
            break;
        }
    };
    ads::Advertisement::Show(kPlacement, options);
    if (ads::Network::Placement().Showing()) ++state->shown;
    Task<bool> out;
    engine::BackgroundRoutines::Start(showPlacement(outcome, out), "PlacementAd.Show");
    return out;
}

}  // namespace Brindle
