#pragma once
// The REST cloud agent: the cloud over the realtime database's REST form and
// the project's server clock, every node keyed by the player's identity at
// the social network (network + "_" + id) rather than by a cloud user. It
// signs in like the database agent, so the database knows that identity is
// the caller's. Not installed at start-up; Cloud::Init installs it.
//
// Its GetWebRequest is the game's one builder of requests to the cloud
// project (the cloud functions and the database's REST form), used without an
// agent too.
//
// Layout: "UserInfo/<key>" (the user record), "Score/<network>/<key>" (the
// best score, a number), "Save/<key>" (the cloud save), "Gift/<network>_<id>/<push key>"
// (gifts to that player: network, receiver, sender (social ids), first_name,
// last_name, payload, nextTimestamp (server seconds from which the sender may
// send the next), createdAt (server time), accept_status "N", "Y" or "I").
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/JsonFields.h"
#include "engine/net/Http.h"
#include "online/Agents.h"

namespace Brindle {

class FireRestCloud : public ICloud {
public:
    static constexpr const char* kFunctionsSetting = "cloudFunctionsUrl";
    static constexpr const char* kDatabaseSetting = "services.firebase.databaseUrl";

    // A request to the cloud project, not yet sent.
    //  - function form (`function` true): the functions' address, `path`, then
    //    "?" and `query` when there is one (an empty one leaves a bare "?"),
    //    and "Authorization: Bearer <ID token>" once signed in;
    //  - database form: the database's address, `path`, ".json?", `query`
    //    (with an "&" after it when it has none) and "auth=" + the signed-in
    //    user's ID token.
    // POST, PUT and PATCH carry `data` as a UTF-8 JSON body; PATCH goes as POST
    // with "X-HTTP-Method-Override: PATCH"; other methods send no body. The
    // server's time goes only where the caller put ServerTimestamp(): text in
    // the data is never rewritten. Database addresses carry the token and are never logged.
    static engine::net::HttpRequest GetWebRequest(const std::string& path, const std::string& method,
                                                  const std::optional<std::string>& query,
                                                  const std::optional<std::string>& data, bool function);
    // Query parameters with every value escaped, joined with "&".
    static std::string Query(const std::vector<std::pair<std::string, std::string>>& parameters);
    // The database's placeholder for its own time, {".sv": "timestamp"}.
    static engine::Json ServerTimestamp();

    FireRestCloud();
    std::string UserId() const override { return state_->userKey; }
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

    // The score records of a list ordered best first, at most `limit` (0: all).
    static std::vector<UserInfo> GetUserInfoList(const std::vector<engine::Json>& list, int limit);

    // What the agent keeps; its running operations hold it too, so an agent
    // replaced meanwhile leaves them nothing dangling.
    struct State {
        std::string userKey;      // network + "_" + the player's id there; "" until SubmitUser
        int friendRetrieved = 0;  // replies of the running GetTopFriends
        engine::Json friendData = engine::Json::object();  // its score records by friend's social id
        engine::Json me;          // the user record last submitted
    };
    const State& state() const { return *state_; }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Brindle
