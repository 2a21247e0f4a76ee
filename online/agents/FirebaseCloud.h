#pragma once
// The cloud agent that start-up installs: the cloud project's sign-in (with
// the social network's access token, or anonymous) and its realtime database,
// which holds the user records, the score table, the cloud save, the map from
// social ids to cloud users and the gifts.
//
// Layout (paths below the database root; server time in milliseconds):
//   "UserInfo/<uid>"        the user record: "uid" (the social id), "network",
//                           the names and contact fields, "createdAt" (the
//                           first submission), "updatedAt" (the latest)
//   "<network>/<social id>" the cloud uid of the player with that id there
//   "Score/AllTime/<uid>"   the player's all-time score, a number
//   "Save/<uid>"            the cloud save (online/CloudSave.h), written whole
//   "Gift/<uid>/<push key>" a gift to that player: "network", "receiver",
//                           "sender" (cloud uids), "first_name", "last_name",
//                           "payload", "createdAt", "accept_status" "N", "Y" or "I"
#include <string>

#include "online/Agents.h"
#include "online/CloudAuth.h"
#include "online/DatabaseReference.h"

namespace Brindle {

class FirebaseCloud : public ICloud {
public:
    FirebaseCloud();
    std::string UserId() const override { return state_->userId; }
    std::shared_ptr<DatabaseReference> Db() const override { return db; }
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

    // Signs in for a submitted user: the cloud uid, or why not.
    engine::Task<AuthResult> SignIn(const ServiceData& userData);
    // The newest gift this player sent to a cloud user (null when none).
    engine::Task<DataSnapshot> GetLatestGiftToFriend(const std::string& friendId);

    std::string projectId;  // a setting: services.firebase.projectId
    std::shared_ptr<DatabaseReference> db = std::make_shared<DatabaseReference>(DatabaseReference::Root());

    // What the agent keeps; its running operations hold it too.
    struct State {
        std::string userId;  // the cloud user of the last successful SubmitUser
    };

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Brindle
