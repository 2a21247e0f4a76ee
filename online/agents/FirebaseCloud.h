#pragma once
// The cloud project's realtime database and authentication. Until its client
// is built every call answers "not available" and the user id stays empty.
#include <string>

#include "online/Agents.h"

namespace Brindle {

class FirebaseCloud : public ICloud {
public:
    FirebaseCloud();
    std::string UserId() const override { return userId_; }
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

    std::string projectId;  // a setting: services.firebase.projectId

private:
    std::string userId_;
};

}  // namespace Brindle
