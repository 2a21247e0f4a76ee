/*
 * Signs the player in to the social network, fills Social::Info with the profile and friends, and
 * posts shares and invitations through the SocialNetClient it is given. Login runs a chain of
 * callbacks: the session, then the profile query, then the pictures and the cloud registration.
 * One outcome task is handed down that chain, and each branch that ends it must set the task, or
 * the caller waits on. Pictures arrive separately and do not hold up the sign-in. Posts take their
 * texts from SocialConfig and turn the client's NetResult into a plain yes or no.
 */
#include "online/agents/FacebookSocial.h"

#include "data/Local.h"
#include "engine/base/Log.h"
#include "engine/core/BackgroundRoutines.h"
#include "engine/io/JsonText.h"
#include "online/Social.h"

namespace Brindle {

using engine::Log;
using engine::Task;

namespace {

// Ids may come as numbers, so 12345 is read as "12345". A missing key, null or any other type
// gives an empty text.
std::string textOf(const engine::Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return "";
    return it->is_string() ? it->get<std::string>() : it->is_number() ? it->dump() : std::string();
}

// Where a friend's picture goes: every list entry of that social id, found
// when the picture arrives (a refresh may have replaced the lists meanwhile).
PictureSlot friendSlot(const std::string& socialId) {
    return [socialId](Picture p) {
        for (auto* list : {&Social::Info.friends, &Social::Info.topFriends, &Social::Info.topPlayers})
            for (auto& u : *list)
                if (u.socialId == socialId) u.picture = p;
    };
}

// The cloud registration after a profile read: its answers do not change the
// sign-in's outcome, which is true also when a submission fails.
engine::Routine submitAfterProfile(Task<bool> outcome) {
    engine::Answer<bool> answer(outcome, true);
    const Task<AgentResponse> user = Social::SubmitUser();
    AgentResponse u = co_await user;
    if (!u.succeeded) Log::Info("FacebookSocial: the cloud did not register the player; the sign-in still holds");
    // The score goes out only after the registration has answered, whether or not it succeeded.
    // The sign-in's caller hears true after both answers.
    const Task<AgentResponse> score = Social::SubmitScore(0);
    co_await score;
    answer.Set(true);
}

void pictureOf(const std::shared_ptr<SocialNetClient>& client, const std::string& userId, PictureSlot picture) {
    // The id becomes part of the request path, so one holding a separator would change what is
    // asked. Such an id, or an empty one, sends nothing and the slot is not called.
    if (userId.empty() || userId.find_first_of("/?#&") != std::string::npos) return;
    client->API(userId + "/picture?height=100&width=100&redirect=false", "GET", engine::Json::object(),
                // The client keeps its unanswered callbacks: holding it weakly keeps them from keeping it.
                [weak = std::weak_ptr<SocialNetClient>(client), picture](const NetResult& r) {
                    auto client = weak.lock();
                    if (!client) return;
                    if (r.cancelled || !r.error.empty()) {
                        Log::Info("FacebookSocial.GetProfilePicture: " + (r.error.empty() ? "cancelled" : r.error));
                        return;
                    }
                    auto j = engine::ParseJson(r.rawResult);
                    // The address is expected as {"data": {"url": "..."}}. With any other shape
                    // the slot is never called, and the picture stays as it was.
                    if (!j || !j->is_object() || !j->contains("data") || !(*j)["data"].is_object() ||
                        !(*j)["data"].contains("url"))
                        return;
                    const std::string url = textOf((*j)["data"], "url");
                    if (picture) client->LoadPicture(url, picture);
                });
}

void setMyProfile(const std::shared_ptr<SocialNetClient>& client, const NetResult& result, Task<bool> outcome) {
    if (result.cancelled || !result.error.empty()) {
        outcome.set(false);
        return;
    }
    auto j = engine::ParseJson(result.rawResult);
    if (!j || !j->is_object()) {
        outcome.set(false);
        return;
    }
    Social::Info.firstName = textOf(*j, "first_name");
    Social::Info.lastName = textOf(*j, "last_name");
    // Unlike the names, which become empty when missing, the email is replaced only if the answer
    // carries one.
    if (j->contains("email")) Social::Info.email = textOf(*j, "email");
    // Emptied first, so that signing in again does not list the friends twice.
    Social::Info.friends.clear();
    if (j->contains("friends") && (*j)["friends"].is_object() && (*j)["friends"].contains("data") &&
        (*j)["friends"]["data"].is_array())
        for (const auto& f : (*j)["friends"]["data"]) {
            if (!f.is_object()) continue;
            UserInfo u;
            u.socialId = textOf(f, "id");
            u.firstName = textOf(f, "first_name");
            u.lastName = textOf(f, "last_name");
            Social::Info.friends.push_back(u);
            // The request follows push_back because friendSlot looks the entry up by id: an answer
            // that came at once would otherwise find no friend to give the picture to.
            pictureOf(client, u.socialId, friendSlot(u.socialId));
        }
    // The answer's own id is not used: userId was set from the access token by getMyProfile before
    // the query.
    pictureOf(client, Social::Info.userId, [](Picture p) { Social::Info.picture = p; });
    // The outcome is not set here on success; submitAfterProfile takes it over and answers once
    // the cloud calls are done.
    engine::BackgroundRoutines::Start(submitAfterProfile(outcome), "FacebookSocial.SubmitUser");
}

void getMyProfile(const std::shared_ptr<SocialNetClient>& client, Task<bool> outcome) {
    const NetAccessToken token = client->CurrentAccessToken();
    Social::Info.loggedIn = true;
    Social::Info.userId = token.userId;
    Social::Info.accessToken = token.tokenString;
    client->API(FacebookSocial::kProfileQuery, "GET", engine::Json::object(),
                [weak = std::weak_ptr<SocialNetClient>(client), outcome](const NetResult& r) mutable {
                    // If the client is gone by the time of the answer, the outcome is still set,
                    // so no caller is left waiting.
                    if (auto client = weak.lock())
                        setMyProfile(client, r, outcome);
                    else
                        outcome.set(false);
                });
}

}  // namespace

const std::vector<std::string>& FacebookSocial::ReadPermissions() {
    static const std::vector<std::string> p{"public_profile", "email", "user_friends"};
    return p;
}

FacebookSocial::FacebookSocial(std::shared_ptr<SocialNetClient> client) : client_(std::move(client)) {
    std::shared_ptr<SocialNetClient> c = client_;
    // The callback holds the client and not this object, so it stays valid if the agent is
    // destroyed before initialisation completes.
    client_->Init([c] { InitCallback(*c); });
}

void FacebookSocial::InitCallback(SocialNetClient& client) {
    if (client.IsInitialized()) client.ActivateApp();
}

Task<bool> FacebookSocial::Login(const std::optional<std::string>&, const std::optional<std::string>&) {
    Social::Info.network = kNetwork;
    Task<bool> outcome;
    std::shared_ptr<SocialNetClient> client = client_;
    // A session that already exists, such as one kept from an earlier run, goes straight to the
    // profile without asking the player.
    if (client->IsLoggedIn()) {
        getMyProfile(client, outcome);
    } else {
        // The result itself is ignored; whether the client now has a session decides. A cancelled
        // or failed sign-in therefore answers false through IsLoggedIn.
        client->LogInWithReadPermissions(ReadPermissions(), [client, outcome](const NetResult&) {
            if (client->IsLoggedIn()) getMyProfile(client, outcome);
            else outcome.set(false);
        });
    }
    return outcome;
}

Task<bool> FacebookSocial::Logout() {
    client_->LogOut();
    Social::Info.loggedIn = false;
    return ReadyTask(true);
}

// The pointer leads into the config's own list, so it is good only as long as that config is; null
// means no config or no such row.
const SocialObject* FacebookSocial::GetShareObject(const std::string& id) {
    const SocialConfig* config = Local::GetConfig<SocialConfig>();
    if (!config) return nullptr;
    for (const auto& o : config->objects)
        if (o.id == id) return &o;
    return nullptr;
}

FeedPost FacebookSocial::PostOf(const SocialObject& row, int32_t score) {
    const SocialObject* fallback = GetShareObject("default");
    // The fallback works field by field: a row with its own caption but no link keeps the caption
    // and takes the link of the "default" row. Without that row the field stays empty.
    auto field = [&](const std::string SocialObject::*member) {
        const std::string& own = row.*member;
        return own.empty() && fallback ? fallback->*member : own;
    };
    FeedPost post;
    post.description = field(&SocialObject::description);
    post.link = field(&SocialObject::link);
    post.linkName = field(&SocialObject::name);
    post.picture = field(&SocialObject::picture);
    post.caption = field(&SocialObject::caption);
    const std::string value = std::to_string(score);
    for (size_t at = post.description.find("[score]"); at != std::string::npos;
         at = post.description.find("[score]", at + value.size()))
        post.description.replace(at, 7, value);
    return post;
}

bool FacebookSocial::HandleShareResult(const NetResult& result) {
    // The client may report a cancelled share as an ordinary answer, so the word anywhere in the
    // raw text counts as not shared.
    return !result.cancelled && result.error.empty() && result.rawResult.find("cancelled") == std::string::npos;
}

Task<bool> FacebookSocial::Post(const std::string& id, int32_t score) {
    const SocialObject* row = GetShareObject(id);
    // The "default" row only fills gaps in a row that exists; it does not stand in for an unknown
    // id.
    if (!row) {
        Log::Info("FacebookSocial: no share row '" + id + "'; nothing is posted");
        return ReadyTask(false);
    }
    Task<bool> outcome;
    client_->FeedShare(PostOf(*row, score), [outcome](const NetResult& r) { outcome.set(HandleShareResult(r)); });
    return outcome;
}

Task<bool> FacebookSocial::PostRecommend() { return Post("recommend", 0); }
Task<bool> FacebookSocial::PostScore(int32_t score) { return Post("score", score); }
// An achievement's id is used directly as the id of its share row.
Task<bool> FacebookSocial::PostAchievement(const std::string& id) { return Post(id, 0); }

Task<ShareResult> FacebookSocial::FeedShare(const FeedPost& post) {
    Task<ShareResult> out;
    client_->FeedShare(post, [out](const NetResult& r) {
        // An error text wins over the cancelled flag, and a cancel without one is reported as
        // "cancelled". On success the first field is empty and the second carries the raw answer.
        out.set(ShareResult{r.cancelled && r.error.empty() ? "cancelled" : r.error, r.rawResult});
    });
    return out;
}

Task<bool> FacebookSocial::Invite() {
    const SocialConfig* config = Local::GetConfig<SocialConfig>();
    Task<bool> outcome;
    client_->AppRequest(config ? config->inviteMessage : "", [outcome](const NetResult& r) {
        if (r.cancelled || !r.error.empty()) {
            outcome.set(false);
            return;
        }
        auto j = engine::ParseJson(r.rawResult);
        // No error is not enough: the answer must name a request. {"request": "1"} gives true,
        // while {} or unreadable text gives false.
        outcome.set(j && j->is_object() && j->contains("request"));
    });
    return outcome;
}

void FacebookSocial::GetProfilePicture(const std::string& userId, PictureSlot picture) {
    pictureOf(client_, userId, std::move(picture));
}

}  // namespace Brindle
