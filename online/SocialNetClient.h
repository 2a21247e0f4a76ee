#pragma once
// What the social network's client library offers the game: initialisation,
// the session, the sign-in with read permissions, graph requests, feed
// shares, invitations, app events and picture downloads. Answers come back on
// the main loop through callbacks. The agents (FacebookSocial,
// FacebookAnalytic) share the installed client; a test installs a fake one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonFields.h"
#include "online/Agents.h"

namespace Brindle {

// The outcome of a call to the network: cancelled by the player, failed (an
// error text), or the raw JSON answer.
struct NetResult {
    bool cancelled = false;
    std::string error;
    std::string rawResult;
};

struct NetAccessToken {
    std::string userId;
    std::string tokenString;  // never logged
};

class SocialNetClient {
public:
    using Done = std::function<void(const NetResult&)>;
    virtual ~SocialNetClient() = default;

    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, Done done) = 0;
    // Empty while nobody is logged in.
    virtual NetAccessToken CurrentAccessToken() const = 0;
    // A graph request: query is a path with its query ("/me?fields=..."), method "GET" or "POST".
    virtual void API(const std::string& query, const std::string& method, const engine::Json& form, Done done) = 0;
    virtual void FeedShare(const FeedPost& post, Done done) = 0;
    // The network's invitation dialog; its answer holds "request" when sent.
    virtual void AppRequest(const std::string& message, Done done) = 0;
    virtual void LogOut() = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, const engine::Json& parameters) = 0;
    // Downloads a picture; null when it failed.
    virtual void LoadPicture(const std::string& url, PictureSlot done) = 0;

    // The client the agents use: the one installed, else the stand-in's
    // client (StandInSocialClient), made on first use.
    static std::shared_ptr<SocialNetClient> Installed();
    static void Install(std::shared_ptr<SocialNetClient> client);
};

}  // namespace Brindle
