#pragma once
// What an agent of each outside service offers. The facades forward to the
// installed agents; callers never hold one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "online/AgentResponse.h"

namespace Brindle {

class ICloud {
public:
    virtual ~ICloud() = default;
    virtual std::string UserId() const = 0;  // "" before sign-in
    virtual std::shared_ptr<DatabaseReference> Db() const = 0;  // null without a database client
    virtual engine::Task<bool> LoadProfile() = 0;
    virtual engine::Task<bool> SaveProfile() = 0;
    virtual engine::Task<AgentResponse> SubmitUser(const ServiceData& data) = 0;
    virtual engine::Task<AgentResponse> SubmitScore(const ServiceData& data) = 0;
    virtual engine::Task<AgentResponse> GetTopPlayers(const std::string& network, int limit) = 0;
    virtual engine::Task<AgentResponse> GetTopFriends(const std::string& network, int limit) = 0;
    virtual engine::Task<AgentResponse> SendGift(const std::string& receiverId, const std::string& network,
                                                 const std::string& payload) = 0;
    virtual engine::Task<bool> GetGift() = 0;
    virtual engine::Task<bool> UpdateGift(bool accept, const std::string& requestId) = 0;
};

// A post to the player's own feed, and what the network answered: an error
// text, and the raw result (which says "cancelled" when the player backed out).
struct FeedPost {
    std::string link, linkName, caption, description, picture;
};
struct ShareResult {
    std::string error;
    std::string rawResult;
};

class ISocial {
public:
    virtual ~ISocial() = default;
    // User name and password serve only agents with accounts of their own.
    virtual engine::Task<bool> Login(const std::optional<std::string>& username,
                                     const std::optional<std::string>& password) = 0;
    virtual engine::Task<bool> Logout() = 0;
    virtual engine::Task<bool> PostRecommend() = 0;
    virtual engine::Task<bool> PostScore(int32_t score) = 0;
    virtual engine::Task<bool> PostAchievement(const std::string& id) = 0;
    virtual engine::Task<bool> Invite() = 0;
    virtual void GetProfilePicture(const std::string& userId, PictureSlot picture) = 0;
    // Shares to the player's own feed; an agent without a network client answers with an error.
    virtual engine::Task<ShareResult> FeedShare(const FeedPost& post);
};

class IAnalytic {
public:
    virtual ~IAnalytic() = default;
    // dimensions: an object of text members, or null.
    virtual void LogEvent(const std::string& name, const ServiceData& dimensions) = 0;
};

// Marks a push agent; it offers nothing further.
class IPush {
public:
    virtual ~IPush() = default;
};

class IAd {
public:
    virtual ~IAd() = default;
    // Shows one video; true when the viewer earned the reward.
    virtual engine::Task<bool> Show() = 0;
    virtual bool IsReady() = 0;
};

class IIAP {
public:
    virtual ~IIAP() = default;
    virtual engine::Task<AgentResponse> Purchase(const std::string& productId) = 0;
    virtual void Restore() = 0;
};

// ---- small task helpers for agents and facades ----

template <class T>
engine::Task<T> ReadyTask(T value) {
    engine::Task<T> t;
    t.set(std::move(value));
    return t;
}

// A task with f(value of t), on the main loop once t has its value (at once
// when it already has).
template <class R, class T, class F>
engine::Task<R> ThenTask(engine::Task<T> t, F f);

}  // namespace Brindle

#include "engine/core/World.h"

namespace Brindle {

namespace detail {
template <class R, class T, class F>
void pollTask(engine::Task<T> t, engine::Task<R> out, F f) {
    if (t.ready()) {
        out.set(f(t.get()));
        return;
    }
    engine::World::Get().Post([t, out, f] { pollTask<R>(t, out, f); });
}
}  // namespace detail

template <class R, class T, class F>
engine::Task<R> ThenTask(engine::Task<T> t, F f) {
    engine::Task<R> out;
    detail::pollTask<R>(t, out, std::move(f));
    return out;
}

}  // namespace Brindle
