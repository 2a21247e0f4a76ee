#pragma once
// The cloud and social agents of the Parse-kind back end: users with a name
// and password of that back end, and per player one "UserInfo", one "Score"
// and one "Save" object (found by their "network" and "uid" members), over the
// back end's REST interface. No leaderboards, gifts, posts or invitations.
// Not installed at start-up; Cloud::Init and Social::Init install them.
//
// After ParseSocial's login, Social::Info holds the network "Parse", the
// player's objectId as user id and the session token as access token (never
// logged); every class request carries that token.
//
// Settings: the back end's address "services.parse.server" (over
// CloudConfig.parse.server), its keys CloudConfig.parse.applicationID and restApiKey.
#include <optional>
#include <string>

#include "engine/net/Http.h"
#include "online/Agents.h"

namespace Brindle {

class ParseCloud : public ICloud {
public:
    static constexpr const char* kServerSetting = "services.parse.server";
    static constexpr const char* kNetwork = "Parse";

    // A request to the back end: with `function` "/functions" + path (the
    // query unused), else "/classes" + path, and "/" + query when given. POST
    // and PUT carry `data` as a JSON body; the keys and, once logged in, the
    // session token go as headers.
    static engine::net::HttpRequest GetWebRequest(const std::string& path, const std::string& method,
                                                  const std::optional<std::string>& query,
                                                  const std::optional<std::string>& data, bool function);
    // The lookup of a player's object: "?where=" + the escaped JSON {"network", "uid"}.
    static std::string Where(const std::string& network, const std::string& uid);
    // The back end's address.
    static std::string Server();

    std::string UserId() const override { return ""; }
    std::shared_ptr<DatabaseReference> Db() const override { return nullptr; }
    engine::Task<bool> LoadProfile() override;
    engine::Task<bool> SaveProfile() override;
    engine::Task<AgentResponse> SubmitUser(const ServiceData& data) override;
    engine::Task<AgentResponse> SubmitScore(const ServiceData& data) override;
    engine::Task<AgentResponse> GetTopPlayers(const std::string& network, int limit) override;
    engine::Task<AgentResponse> GetTopFriends(const std::string& network, int limit) override;
    engine::Task<AgentResponse> SendGift(const std::string& receiverId, const std::string& network,
                                         const std::string& payload) override;
    engine::Task<bool> GetGift() override;
    engine::Task<bool> UpdateGift(bool accept, const std::string& requestId) override;
};

class ParseSocial : public ISocial {
public:
    // Logs in with the back end's user name and password (sent only in a POST
    // body), then registers the player's score and user record.
    engine::Task<bool> Login(const std::optional<std::string>& username,
                             const std::optional<std::string>& password) override;
    engine::Task<bool> Logout() override;
    engine::Task<bool> PostRecommend() override;
    engine::Task<bool> PostScore(int32_t score) override;
    engine::Task<bool> PostAchievement(const std::string& id) override;
    engine::Task<bool> Invite() override;
    void GetProfilePicture(const std::string& userId, PictureSlot picture) override;
};

}  // namespace Brindle
