// The outside services' agents as they stand without their client libraries:
// each answers "not available" (false, no payload) and never fails the caller.
#include "engine/base/Log.h"
#include "engine/io/JsonText.h"
#include "online/ServiceSettings.h"
#include "online/Social.h"
#include "online/agents/AdMobAd.h"
#include "online/agents/PlacementAd.h"

namespace Brindle {

using engine::Log;
using engine::Task;

namespace {
const char* const kNotAvailable = "not available";

Task<bool> no(const char* agent, const char* call) {
    Log::Info(std::string(agent) + "." + call + ": " + kNotAvailable);
    return ReadyTask(false);
}
}  // namespace

// ---- AdMobAd ----

AdMobAd::AdMobAd() : adUnit(ServiceSettings::Text("admob", "adUnit")) { Cache(); }

void AdMobAd::Cache() {
    Log::Info("AdMobAd: no rewarded-video client; unit '" + adUnit + "' is not requested");
}

bool AdMobAd::IsReady() { return false; }

Task<bool> AdMobAd::Show() {
    didShowAd = false;
    shouldReward = false;
    return no("AdMobAd", "Show");
}

// ---- PlacementAd ----

bool PlacementAd::IsReady() { return false; }

Task<bool> PlacementAd::Show() { return no("PlacementAd", "Show"); }

engine::Task<ShareResult> ISocial::FeedShare(const FeedPost&) {
    Log::Info(std::string("FeedShare: ") + kNotAvailable);
    return ReadyTask(ShareResult{kNotAvailable, ""});
}

}  // namespace Brindle
