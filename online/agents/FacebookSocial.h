#pragma once
// The social network's sign-in and graph. Until its client is built every
// call answers "not available": a sign-in fails and Social::Info stays empty
// but for the network's name.
#include <string>

#include "online/Agents.h"

namespace Brindle {

class FacebookSocial : public ISocial {
public:
    static constexpr const char* kNetwork = "Facebook";
    FacebookSocial();
    engine::Task<bool> Login(const std::optional<std::string>& username,
                             const std::optional<std::string>& password) override;
    engine::Task<bool> Logout() override;
    engine::Task<bool> PostRecommend() override;
    engine::Task<bool> PostScore(int32_t score) override;
    engine::Task<bool> PostAchievement(const std::string& id) override;
    engine::Task<bool> Invite() override;
    void GetProfilePicture(const std::string& userId, PictureSlot picture) override;

    std::string appId;  // a setting: services.facebook.appId
};

}  // namespace Brindle
