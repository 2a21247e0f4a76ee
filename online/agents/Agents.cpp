// The outside services' agents as they stand without their client libraries:
// each answers "not available" (false, no payload) and never fails the caller.
#include "engine/base/Log.h"
#include "engine/io/JsonText.h"
#include "online/ServiceSettings.h"
#include "online/Social.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FirebaseAnalytic.h"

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


// ---- FirebaseAnalytic ----

void FirebaseAnalytic::LogEvent(const std::string& name, const ServiceData& dimensions) {
    if (engine::Log::Verbose())
        Log::Info("FirebaseAnalytic: " + name + (dimensions.is_null() ? "" : " " + engine::DumpJson(dimensions)));
}

// ---- FacebookSocial ----

FacebookSocial::FacebookSocial() : appId(ServiceSettings::Text("facebook", "appId")) {
    Log::Info("FacebookSocial: no social-network client for app '" + appId + "'; sign-in is not available");
}

Task<bool> FacebookSocial::Login(const std::optional<std::string>&, const std::optional<std::string>&) {
    Social::Info.network = kNetwork;
    return no("FacebookSocial", "Login");
}
Task<bool> FacebookSocial::Logout() {
    Social::Info.loggedIn = false;
    return no("FacebookSocial", "Logout");
}
Task<bool> FacebookSocial::PostRecommend() { return no("FacebookSocial", "PostRecommend"); }
Task<bool> FacebookSocial::PostScore(int32_t) { return no("FacebookSocial", "PostScore"); }
Task<bool> FacebookSocial::PostAchievement(const std::string&) { return no("FacebookSocial", "PostAchievement"); }
Task<bool> FacebookSocial::Invite() { return no("FacebookSocial", "Invite"); }
void FacebookSocial::GetProfilePicture(const std::string&, PictureSlot) {
    Log::Info(std::string("FacebookSocial.GetProfilePicture: ") + kNotAvailable);
}

engine::Task<ShareResult> ISocial::FeedShare(const FeedPost&) {
    Log::Info(std::string("FeedShare: ") + kNotAvailable);
    return ReadyTask(ShareResult{kNotAvailable, ""});
}

}  // namespace Brindle
