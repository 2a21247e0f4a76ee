#pragma once
// Playing without a social network: the player signs in with an identity of
// the device itself (kept in the preference "private_uid", so a later run is
// the same player while the preferences last), registered with a zero score at
// the installed cloud agent, with a placeholder picture (the setting
// services.privateSocial.pictureUrl). It offers no log-out, posts or
// invitations: those fail at once.
#include "online/Agents.h"

namespace Brindle {

class PrivateSocial : public ISocial {
public:
    static constexpr const char* kNetwork = "Private";
    static constexpr const char* kUidPref = "private_uid";

    engine::Task<bool> Login(const std::optional<std::string>& username,
                             const std::optional<std::string>& password) override;
    engine::Task<bool> Logout() override;
    engine::Task<bool> PostRecommend() override;
    engine::Task<bool> PostScore(int32_t score) override;
    engine::Task<bool> PostAchievement(const std::string& id) override;
    engine::Task<bool> Invite() override;
    // Loads the placeholder picture into the slot; userId is not read.
    void GetProfilePicture(const std::string& userId, PictureSlot picture) override;
};

}  // namespace Brindle
