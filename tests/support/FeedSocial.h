#pragma once
// A social agent whose feed share keeps every post it is given and answers at
// once with a result the test sets; its other calls refuse. Installed for a
// test's life (the agent before it comes back afterwards).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/Social.h"

namespace testing_support {

class FeedSocial : public Brindle::ISocial {
public:
    std::vector<Brindle::FeedPost> posts;
    Brindle::ShareResult answer{"", "{\"postId\": \"1\"}"};

    engine::Task<bool> Login(const std::optional<std::string>&, const std::optional<std::string>&) override {
        return Brindle::ReadyTask(false);
    }
    engine::Task<bool> Logout() override { return Brindle::ReadyTask(true); }
    engine::Task<bool> PostRecommend() override { return Brindle::ReadyTask(false); }
    engine::Task<bool> PostScore(int32_t) override { return Brindle::ReadyTask(false); }
    engine::Task<bool> PostAchievement(const std::string&) override { return Brindle::ReadyTask(false); }
    engine::Task<bool> Invite() override { return Brindle::ReadyTask(false); }
    void GetProfilePicture(const std::string&, Brindle::PictureSlot) override {}
    engine::Task<Brindle::ShareResult> FeedShare(const Brindle::FeedPost& post) override {
        posts.push_back(post);
        return Brindle::ReadyTask(answer);
    }
};

// Puts a FeedSocial in as the social agent until it goes out of scope.
class FeedSocialInstalled {
public:
    FeedSocialInstalled() : previous_(Brindle::Social::agent), feed(std::make_shared<FeedSocial>()) {
        Brindle::Social::agent = feed;
    }
    ~FeedSocialInstalled() { Brindle::Social::agent = previous_; }
    FeedSocialInstalled(const FeedSocialInstalled&) = delete;
    FeedSocialInstalled& operator=(const FeedSocialInstalled&) = delete;

private:
    std::shared_ptr<Brindle::ISocial> previous_;

public:
    std::shared_ptr<FeedSocial> feed;
};

}  // namespace testing_support
