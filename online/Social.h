#pragma once
// Social-network sign-in, posts and invitations, and the player's social state
// of this run in Social::Info.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/Agents.h"

namespace Brindle {

class Social {
public:
    struct SocialInfo {
        bool loggedIn = false;
        std::string userId;       // the player's id at the social network
        std::string accessToken;  // never logged or stored
        std::string network;      // "Facebook" with the installed agent
        std::string firstName;
        std::string lastName;
        std::string email;
        Picture picture;
        std::vector<UserInfo> friends;
        std::vector<UserInfo> topFriends;
        std::vector<UserInfo> topPlayers;
        std::vector<RequestInfo> gifts;
    };

    static std::shared_ptr<ISocial> agent;
    // Empty before Init, and made fresh by it.
    static SocialInfo Info;

    static void Init(std::shared_ptr<ISocial> socialAgent);
    static engine::Task<bool> Login(const std::optional<std::string>& username = std::nullopt,
                                    const std::optional<std::string>& password = std::nullopt);
    static engine::Task<bool> Logout();
    static engine::Task<bool> Invite();
    static engine::Task<bool> PostRecommend();
    static engine::Task<bool> PostAchivement(const std::string& id);
    static engine::Task<bool> PostScore(int32_t score);
    static engine::Task<AgentResponse> SubmitUser();
    static engine::Task<AgentResponse> SubmitScore(int32_t score);
    static engine::Task<bool> GetGift();
    static engine::Task<AgentResponse> SendGift(const std::string& receiverId, const std::string& payload);
    static engine::Task<bool> AcceptGift(const std::string& requestId);
    static engine::Task<bool> IgnoreGift(const std::string& requestId);
    // The leaderboards: the list is replaced only by a list answer.
    static engine::Task<bool> GetTopPlayers(int limit);
    static engine::Task<bool> GetTopFriends(int limit);
    static void GetProfilePicture(const std::string& userId, PictureSlot picture);
    // A post to the player's own feed through the installed agent.
    static engine::Task<ShareResult> FeedShare(const FeedPost& post);
};

}  // namespace Brindle
