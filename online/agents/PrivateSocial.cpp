/*
 * Signs the player in under an identity taken from the device and turns down the social calls that
 * have no network behind them. Login fills Social::Info first and then starts a background
 * routine, which registers the user and a zero score in turn before it reports success. The
 * results live in Social::Info and not in the object, so the routine can use a temporary
 * PrivateSocial for the picture.
 */
#include "online/agents/PrivateSocial.h"

#include "engine/base/Log.h"
#include "engine/core/BackgroundRoutines.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/Http.h"
#include "engine/render/Sprite.h"
#include "online/ServiceSettings.h"
#include "online/Social.h"

namespace Brindle {

using engine::Task;

namespace {

Task<bool> notImplemented(const char* call) {
    engine::Log::Warning(std::string("PrivateSocial.") + call + ": not implemented for a private sign-in");
    return ReadyTask(false);
}

// The answer starts as false and only the last line sets it to true, so a failure of either step
// never reports success.
engine::Routine login(Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    const Task<AgentResponse> user = Social::SubmitUser();
    AgentResponse u = co_await user;
    if (!u.succeeded) {
        engine::Log::Warning("PrivateSocial: the cloud did not register the device's player");
        co_return;
    }
    const Task<AgentResponse> score = Social::SubmitScore(0);
    AgentResponse s = co_await score;
    if (!s.succeeded) {
        engine::Log::Warning("PrivateSocial: the cloud did not take the first score");
        co_return;
    }
    // Nothing waits for the picture: the login can succeed while Info.picture is still the old
    // one.
    PrivateSocial().GetProfilePicture(Social::Info.userId, [](Picture p) { Social::Info.picture = p; });
    answer.Set(true);
}

}  // namespace

Task<bool> PrivateSocial::Login(const std::optional<std::string>&, const std::optional<std::string>&) {
    Social::Info.network = kNetwork;
    Social::Info.loggedIn = true;
    // The kept id wins over the device's, so a device identifier that changes later does not make
    // a new player.
    if (engine::PlayerPrefs::HasKey(kUidPref)) {
        Social::Info.userId = engine::PlayerPrefs::GetString(kUidPref);
    } else {
        Social::Info.userId = engine::Device::deviceUniqueIdentifier();
        engine::PlayerPrefs::SetString(kUidPref, Social::Info.userId);
    }
    Task<bool> out;
    engine::BackgroundRoutines::Start(login(out), "PrivateSocial.Login");
    return out;
}

void PrivateSocial::GetProfilePicture(const std::string&, PictureSlot picture) {
    const std::string url = ServiceSettings::Text("privateSocial", "pictureUrl");
    if (url.empty() || !picture) return;
    // The slot is captured by copy because the answer can come after this call has returned. On
    // failure it is not called.
    engine::net::Http::Send(engine::net::HttpRequest{"GET", url}, [picture](const engine::net::HttpResponse& r) {
        if (!r.ok) {
            engine::Log::Info("PrivateSocial: the placeholder picture did not load (" + r.error + ")");
            return;
        }
        picture(engine::Texture2D::FromEncoded(r.body, "PrivatePicture"));
    });
}

Task<bool> PrivateSocial::Logout() { return notImplemented("Logout"); }
Task<bool> PrivateSocial::PostRecommend() { return notImplemented("PostRecommend"); }
Task<bool> PrivateSocial::PostScore(int32_t) { return notImplemented("PostScore"); }
Task<bool> PrivateSocial::PostAchievement(const std::string&) { return notImplemented("PostAchievement"); }
Task<bool> PrivateSocial::Invite() { return notImplemented("Invite"); }

}  // namespace Brindle
