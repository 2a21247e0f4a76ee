#pragma once
// The social network's client over the local stand-in farm-social (the
// setting services.facebook.graphUrl): the network's own screens
// (SocialNetScreen) ask the player to sign in, to share a post and to send an
// invitation; the session is kept in the preferences, so a later run is
// already signed in. Without the device's network every call fails at once.
#include <memory>
#include <string>

#include "online/SocialNetClient.h"

namespace Brindle {

class StandInSocialClient : public SocialNetClient, public std::enable_shared_from_this<StandInSocialClient> {
public:
    static constexpr const char* kGraphSetting = "services.facebook.graphUrl";
    static constexpr const char* kTokenPref = "SocialNet.token";
    static constexpr const char* kUserPref = "SocialNet.userId";

    StandInSocialClient();
    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsLoggedIn() const override { return !token_.tokenString.empty(); }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, Done done) override;
    NetAccessToken CurrentAccessToken() const override { return token_; }
    void API(const std::string& query, const std::string& method, const engine::Json& form, Done done) override;
    void FeedShare(const FeedPost& post, Done done) override;
    void AppRequest(const std::string& message, Done done) override;
    void LogOut() override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, const engine::Json& parameters) override;
    void LoadPicture(const std::string& url, PictureSlot done) override;

private:
    // Sends to the stand-in; path starts with '/'. The answer reaches done on the main loop.
    void send(const std::string& method, const std::string& path, const engine::Json& body, Done done) const;
    bool initialized_ = false;
    NetAccessToken token_;
};

}  // namespace Brindle
