#pragma once
// The social network's agent behind Social: the sign-in with read
// permissions, the player's profile and friends into Social::Info, the cloud
// registration after it, feed posts of SocialConfig's entries, invitations,
// profile pictures and the log-out, over the network's client
// (SocialNetClient). Each operation has an outcome of its own, so two
// operations that overlap never answer each other's.
#include <memory>
#include <string>
#include <vector>

#include "data/records/ServiceConfigs.h"
#include "online/Agents.h"
#include "online/SocialNetClient.h"

namespace Brindle {

class FacebookSocial : public ISocial {
public:
    static constexpr const char* kNetwork = "Facebook";
    static const std::vector<std::string>& ReadPermissions();  // "public_profile", "email", "user_friends"
    static constexpr const char* kProfileQuery = "/me?fields=first_name,last_name,email,friends.fields(first_name,last_name)";

    explicit FacebookSocial(std::shared_ptr<SocialNetClient> client = SocialNetClient::Installed());

    engine::Task<bool> Login(const std::optional<std::string>& username,
                             const std::optional<std::string>& password) override;
    engine::Task<bool> Logout() override;
    engine::Task<bool> PostRecommend() override;
    engine::Task<bool> PostScore(int32_t score) override;
    engine::Task<bool> PostAchievement(const std::string& id) override;
    engine::Task<bool> Invite() override;
    // Loads the picture of a user of the network into the slot (nothing
    // without a slot); a failed query is logged and leaves no picture.
    void GetProfilePicture(const std::string& userId, PictureSlot picture) override;
    engine::Task<ShareResult> FeedShare(const FeedPost& post) override;

    // The row of SocialConfig.objects with that id, or none.
    static const SocialObject* GetShareObject(const std::string& id);
    // The post of a row: each empty field from "default", every "[score]" of
    // the description replaced by the score.
    static FeedPost PostOf(const SocialObject& row, int32_t score);
    // Posts the row; an id without a row answers false at once.
    engine::Task<bool> Post(const std::string& id, int32_t score);
    // False when cancelled, failed or "cancelled" in the raw result.
    static bool HandleShareResult(const NetResult& result);

    SocialNetClient& client() { return *client_; }

private:
    static void InitCallback(SocialNetClient& client);
    std::shared_ptr<SocialNetClient> client_;
};

}  // namespace Brindle
