/*
 * Carries out the cloud operations over the realtime database, with user records, scores, saves
 * and gifts keyed by the player's cloud uid. A separate entry at <network>/<social id> holds that
 * uid: submitUser writes it, and topFriends and sendGiftSteps read it to get from a friend's
 * social id to the friend's score or gifts. Public operations start a background routine and
 * return its task, and those guarded by needsUser are refused until SubmitUser has set the userId
 * in the shared state. Lists of friends and gifts live in Social::Info.
 */
#include "online/agents/FirebaseCloud.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/Local.h"
#include "data/records/ServiceConfigs.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/core/BackgroundRoutines.h"
#include "online/CloudSave.h"
#include "online/ServiceJson.h"
#include "online/ServiceSettings.h"
#include "online/Social.h"
#include "online/agents/FireRestCloud.h"

namespace Brindle {

using engine::Json;
using engine::Log;
using engine::Task;
namespace sj = servicejson;

namespace {
using StatePtr = std::shared_ptr<FirebaseCloud::State>;

// A reference by its keys.
template <class... K>
DatabaseReference node(const K&... keys) {
    DatabaseReference r = DatabaseReference::Root();
    ((r = r.Child(std::string(keys))), ...);
    return r;
}

AgentResponse refused(const std::string& why) { return AgentResponse(false, why); }

bool needsUser(const StatePtr& s, const char* call) {
    if (!s->userId.empty()) return true;
    Log::Warning(std::string("FirebaseCloud.") + call + ": nobody is signed in to the cloud; nothing was sent");
    return false;
}

// Highest score first; equal scores keep the order they came in.
std::vector<UserInfo> bestFirst(std::vector<UserInfo> list, int limit) {
    std::stable_sort(list.begin(), list.end(), [](const UserInfo& a, const UserInfo& b) { return a.score > b.score; });
    // A negative limit keeps the whole list and 0 keeps nothing, unlike
    // FireRestCloud::GetUserInfoList, where 0 means no limit.
    if (limit >= 0 && list.size() > static_cast<size_t>(limit)) list.resize(static_cast<size_t>(limit));
    return list;
}

engine::Routine submitUser(StatePtr s, ServiceData data, Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, refused("stopped"));
    const std::string network = sj::Text(data, "network");
    // The entry through which friends find this player, such as Facebook/42. DatabasePath gives an
    // empty string when a part is no key, and that is tested before the sign-in, so an unusable id
    // costs no request.
    const std::string mapping = DatabasePath({network, Social::Info.userId});
    if (mapping.empty()) {
        Log::Warning("FirebaseCloud.SubmitUser: the network or the player's id is not a database key");
        answer.Set(refused("the network or the player's id is not a database key"));
        co_return;
    }
    const Task<AuthResult> signedInAsked = CloudAuth::SignInAs(network, Social::Info.accessToken, sj::Text(data, "first_name") + " " + sj::Text(data, "last_name"));
    AuthResult signedIn = co_await signedInAsked;
    if (!signedIn.ok) {
        Log::Warning("FirebaseCloud.SubmitUser: the cloud sign-in failed (" + signedIn.error + ")");
        answer.Set(AgentResponse(false, {}));
        co_return;
    }
    // Set before the record is read or written, so a failure below still leaves the other
    // operations open.
    s->userId = signedIn.uid;
    const Task<DataSnapshot> storedAsked = node("UserInfo", signedIn.uid).GetValueAsync();
    DataSnapshot stored = co_await storedAsked;
    if (!stored.ok) {
        answer.Set(refused(stored.error));
        co_return;
    }
    // What is stored stays; the submitted members go over it, a null one removes its member.
    Json user = stored.value.is_object() ? stored.value : Json::object();
    // Stored {a: 1, b: 2} with submitted {b: null, c: 3} becomes {a: 1, c: 3}. The merge has to be
    // done here because the update below replaces the whole value at UserInfo/<uid>, and members
    // missing from it would be lost.
    for (const auto& [k, v] : data.items()) {
        if (v.is_null()) user.erase(k);
        else user[k] = v;
    }
    if (!stored.Exists()) user["createdAt"] = FireRestCloud::ServerTimestamp();
    user["updatedAt"] = FireRestCloud::ServerTimestamp();
    // The keys are paths from the root, so one update writes both places and takes effect in both
    // or in neither: it can't leave a mapping to a uid whose record was refused.
    const Json both{{mapping, signedIn.uid}, {"UserInfo/" + signedIn.uid, user}};
    const Task<DataSnapshot> writtenAsked = DatabaseReference::Root().UpdateChildrenAsync(both);
    DataSnapshot written = co_await writtenAsked;
    if (!written.ok) {
        Log::Warning("FirebaseCloud.SubmitUser: the user record was refused (" + written.error + ")");
        answer.Set(refused(written.error));
        co_return;
    }
    answer.Set(AgentResponse(true, signedIn.uid));
}

// Stores the score as a bare number under Score/AllTime/<uid>, the shape that OrderByValue ranks
// in topPlayers. Unlike FireRestCloud's routine, it doesn't read the stored score first, so a
// lower one is sent as well.
engine::Routine submitScore(StatePtr s, ServiceData data, Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, refused("stopped"));
    const std::string text = sj::Text(data, "score");
    char* end = nullptr;
    const double score = std::strtod(text.c_str(), &end);
    // strtod leaves end at the first character it could not use, so "12" passes and "12a" does
    // not. The empty text needs its own test, as end would be at its terminator too, and "inf" or
    // "1e999" fail as not finite.
    if (text.empty() || *end || !std::isfinite(score)) {
        answer.Set(refused("the score is not a number"));
        co_return;
    }
    const Task<DataSnapshot> writtenAsked = node("Score", "AllTime", s->userId).SetValueAsync(Json(score));
    DataSnapshot written = co_await writtenAsked;
    answer.Set(written.ok ? AgentResponse(true, s->userId) : refused(written.error));
}

// SetValueAsync replaces the stored save as a whole: parts that CloudSave::Build doesn't produce
// disappear, where FireRestCloud's update would keep them.
engine::Routine saveProfile(StatePtr s, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    const Task<DataSnapshot> writtenAsked = node("Save", s->userId).SetValueAsync(CloudSave::Build());
    DataSnapshot written = co_await writtenAsked;
    if (!written.ok) Log::Warning("FirebaseCloud.SaveProfile: the cloud save was not written (" + written.error + ")");
    answer.Set(written.ok);
}

engine::Routine loadProfile(StatePtr s, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    const Task<DataSnapshot> saveAsked = node("Save", s->userId).GetValueAsync();
    DataSnapshot save = co_await saveAsked;
    if (!save.ok) {
        Log::Warning("FirebaseCloud.LoadProfile: the cloud save could not be read (" + save.error + ")");
        co_return;
    }
    if (!save.HasChildren()) {
        Log::Warning("No profiles found in the cloud");
        co_return;
    }
    std::string why;
    int loaded = 0;
    if (!CloudSave::Apply(save.value, &why, &loaded)) Log::Warning("FirebaseCloud.LoadProfile: " + why);
    // Partial success counts: Apply may report a problem in why and still have loaded something,
    // and then the answer is true after the warning.
    answer.Set(loaded > 0);
}

// Reads the highest scores first and then one user record per scorer, because the score entries
// hold no names. The records are all requested before any is awaited, so the reads can overlap.
engine::Routine topPlayers(int limit, Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, refused("stopped"));
    const Task<DataSnapshot> scoresAsked = node("Score", "AllTime").OrderByValue().LimitToLast(limit).GetValueAsync();
    DataSnapshot scores = co_await scoresAsked;
    if (!scores.ok) {
        answer.Set(refused(scores.error));
        co_return;
    }
    std::vector<std::pair<UserInfo, Task<DataSnapshot>>> asked;
    if (scores.value.is_object())
        for (const auto& [uid, score] : scores.value.items()) {
            UserInfo u;
            u.cloudId = uid;
            u.score = sj::Int(score);
            asked.emplace_back(u, node("UserInfo", uid).GetValueAsync());
        }
    std::vector<UserInfo> list;
    for (auto& [u, reply] : asked) {
        DataSnapshot user = co_await reply;
        // A player without a user record, or one that names no social id, is left out.
        if (!user.ok || !user.value.is_object() || sj::Text(user.value, "uid").empty()) continue;
        u.socialId = sj::Text(user.value, "uid");
        u.firstName = sj::Text(user.value, "first_name");
        u.lastName = sj::Text(user.value, "last_name");
        list.push_back(u);
    }
    // The records were collected in the order of the reply's members, not by rank, so they are
    // sorted here; -1 because the query has applied the limit already. Players dropped above
    // aren't replaced, so the list may be shorter than limit.
    list = bestFirst(std::move(list), -1);
    // A picture may arrive after this routine has ended, so the callback holds the id and looks
    // for the row then. It writes to Social::Info.topPlayers, not to the answered list, and does
    // nothing if that player has no row.
    for (const auto& u : list)
        Social::GetProfilePicture(u.socialId, [id = u.socialId](Picture p) {
            for (auto& entry : Social::Info.topPlayers)
                if (entry.socialId == id) entry.picture = p;
        });
    answer.Set(AgentResponse(true, list));
}

// Takes two rounds, each requested in full before it is awaited: social id to uid through the
// mapping, then uid to score. Friends whose score can't be read are left out, but those without a
// stored score stay with 0.
engine::Routine topFriends(std::string network, int limit, Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, refused("stopped"));
    std::vector<std::pair<UserInfo, Task<DataSnapshot>>> mapped;
    for (const auto& f : Social::Info.friends) mapped.emplace_back(f, node(network, f.socialId).GetValueAsync());
    std::vector<std::pair<UserInfo, Task<DataSnapshot>>> scored;
    for (auto& [f, reply] : mapped) {
        DataSnapshot uid = co_await reply;
        // A friend who never signed in to the cloud has no entry.
        if (!uid.ok || !uid.value.is_string() || uid.value.get<std::string>().empty()) continue;
        UserInfo u = f;
        u.cloudId = uid.value.get<std::string>();
        scored.emplace_back(u, node("Score", "AllTime", u.cloudId).GetValueAsync());
    }
    std::vector<UserInfo> list;
    for (auto& [u, reply] : scored) {
        DataSnapshot score = co_await reply;
        if (!score.ok) continue;
        u.score = sj::Int(score.value);  // none stored: 0
        list.push_back(u);
    }
    answer.Set(AgentResponse(true, bestFirst(std::move(list), limit)));
}

// Finds the newest gift from this player to the friend whose cloud uid is friendId. The result
// keeps the read's ok and error, so a null value with ok true means that no gift was found, and ok
// false that the read failed.
engine::Routine latestGift(StatePtr s, std::string friendId, Task<DataSnapshot> out) {
    DataSnapshot stopped;
    stopped.error = "stopped";
    engine::Answer<DataSnapshot> answer(out, stopped);
    const Task<DataSnapshot> sentAsked = node("Gift", friendId).OrderByChild("sender").EqualTo(Json(s->userId)).GetValueAsync();
    DataSnapshot sent = co_await sentAsked;
    DataSnapshot latest = sent;
    latest.value = Json();
    latest.key.clear();
    if (sent.ok && sent.value.is_object()) {
        int64_t best = INT64_MIN;
        for (const auto& [key, g] : sent.value.items()) {
            int64_t at = sj::Int<int64_t>(g, "createdAt");
            // The null test takes the first gift whatever its createdAt; after that only a
            // strictly later one wins, so of 5000, 9000 and 9000 the first 9000 is kept.
            if (sj::Text(g, "sender") == s->userId && (latest.value.is_null() || at > best)) {
                best = at;
                latest.value = g;
                latest.key = key;
            }
        }
    }
    answer.Set(latest);
}

// Sends first and checks the delay afterwards, against the times the database itself put on the
// gifts. A gift that came too soon is taken back and the caller gets the seconds still to wait.
// The newest earlier gift has to be read before the push, or the new one would be found in its
// place.
engine::Routine sendGiftSteps(StatePtr s, std::string receiverId, std::string network, std::string payload,
                              Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, refused("stopped"));
    const Task<DataSnapshot> mappingAsked = node(network, receiverId).GetValueAsync();
    DataSnapshot mapping = co_await mappingAsked;
    if (!mapping.ok) {
        answer.Set(refused(mapping.error));
        co_return;
    }
    if (!mapping.value.is_string() || !IsDatabaseKey(mapping.value.get<std::string>())) {
        Log::Warning("FirebaseCloud.SendGift: the friend has no cloud user; nothing was sent");
        answer.Set(refused("the friend has no cloud user"));
        co_return;
    }
    const std::string receiver = mapping.value.get<std::string>();
    Task<DataSnapshot> previousTask;
    engine::BackgroundRoutines::Start(latestGift(s, receiver, previousTask), "FirebaseCloud.GetLatestGiftToFriend");
    DataSnapshot previous = co_await previousTask;
    if (!previous.ok) {
        answer.Set(refused(previous.error));
        co_return;
    }
    // receiver and sender are cloud uids here, where FireRestCloud stores social ids. createdAt is
    // a placeholder that the database replaces with its time in milliseconds, and "N" is the
    // status getGift asks for.
    Json gift{{"network", network},
              {"receiver", receiver},
              {"sender", s->userId},
              {"first_name", Social::Info.firstName},
              {"last_name", Social::Info.lastName},
              {"payload", payload},
              {"createdAt", FireRestCloud::ServerTimestamp()},
              {"accept_status", "N"}};
    const Task<DataSnapshot> writtenAsked = node("Gift", receiver).PushAsync(gift);
    DataSnapshot written = co_await writtenAsked;
    if (!written.ok) {
        // The database keeps the delay too: it answers with the seconds still to wait.
        answer.Set(written.status == 429 ? AgentResponse(false, engine::SaturatingCast<int>(static_cast<double>(written.retryAfter)))
                                         : refused(written.error));
        co_return;
    }
    // A first gift to this friend has nothing to be measured against, so it stands without the
    // second read.
    if (previous.value.is_null()) {
        answer.Set(AgentResponse(true, 0));
        co_return;
    }
    // The newest gift again: the one just written, with the database's time in it.
    Task<DataSnapshot> newestAsked;
    engine::BackgroundRoutines::Start(latestGift(s, receiver, newestAsked), "FirebaseCloud.GetLatestGiftToFriend");
    DataSnapshot sent = co_await newestAsked;
    if (!sent.ok || !sent.value.is_object()) {
        answer.Set(refused(sent.ok ? "the gift just sent is gone" : sent.error));
        co_return;
    }
    // Whole seconds between the two, the fraction dropped.
    // (In doubles, exact for any real time: a stored number may hold anything.)
    const int64_t gap = engine::SaturatingCast<int64_t>(std::trunc(
        (static_cast<double>(sj::Int<int64_t>(sent.value, "createdAt")) -
         static_cast<double>(sj::Int<int64_t>(previous.value, "createdAt"))) / 1000.0));
    const SocialConfig* social = Local::GetConfig<SocialConfig>();
    const int64_t delay = social ? social->giftDelay : 0;
    if (gap >= delay) {
        answer.Set(AgentResponse(true, 0));
        co_return;
    }
    // written.key is the push key of the new gift, so earlier gifts stay when this one is
    // withdrawn.
    const Task<DataSnapshot> removed = node("Gift", receiver, written.key).RemoveValueAsync();
    co_await removed;
    // With a delay of 3600 and a gap of 90 the caller is told to wait 3510 seconds.
    answer.Set(AgentResponse(false, engine::SaturatingCast<int>(static_cast<double>(delay) - static_cast<double>(gap))));
}

// A gift's sender is a cloud user: the picture is asked by the social id its
// user record names, and goes to that gift's row.
engine::Routine senderPicture(std::string requestId, std::string senderUid) {
    if (!IsDatabaseKey(senderUid)) co_return;
    const Task<DataSnapshot> userAsked = node("UserInfo", senderUid).GetValueAsync();
    DataSnapshot user = co_await userAsked;
    const std::string socialId = user.ok && user.value.is_object() ? sj::Text(user.value, "uid") : "";
    if (socialId.empty()) co_return;
    // requestId is captured by value and looked up when the picture comes, since getGift may have
    // cleared or rebuilt the list by then; a gift no longer listed is passed over.
    Social::GetProfilePicture(socialId, [requestId](Picture p) {
        for (auto& g : Social::Info.gifts)
            if (g.requestId == requestId) g.picture = p;
    });
}

engine::Routine getGift(StatePtr s, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    Social::Info.gifts.clear();
    const Task<DataSnapshot> giftsAsked = node("Gift", s->userId).OrderByChild("accept_status").EqualTo(Json("N")).GetValueAsync();
    DataSnapshot gifts = co_await giftsAsked;
    if (!gifts.ok) {
        Log::Warning("FirebaseCloud.GetGift: the gifts could not be read (" + gifts.error + ")");
        co_return;
    }
    if (gifts.value.is_object())
        for (const auto& [key, g] : gifts.value.items()) {
            RequestInfo r;
            r.requestId = key;
            r.senderId = sj::Text(g, "sender");
            r.payload = sj::Text(g, "payload");
            r.firstName = sj::Text(g, "first_name");
            r.lastName = sj::Text(g, "last_name");
            Social::Info.gifts.push_back(r);
            // Not awaited, so the answer doesn't wait for the pictures. The row is added first,
            // because the callback finds it by requestId.
            engine::BackgroundRoutines::Start(senderPicture(r.requestId, r.senderId), "FirebaseCloud.SenderPicture");
        }
    answer.Set(true);
}

// Writes the one leaf accept_status and leaves the rest of the gift in place; its createdAt is
// still what latestGift compares.
engine::Routine updateGift(StatePtr s, bool accept, std::string requestId, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    const Task<DataSnapshot> writtenAsked = node("Gift", s->userId, requestId, "accept_status").SetValueAsync(Json(accept ? "Y" : "I"));
    DataSnapshot written = co_await writtenAsked;
    answer.Set(written.ok);
}

// out has to be the task the routine was built with: the routine answers it and the caller gets it
// back.
template <class T, class R>
Task<T> start(R routine, Task<T> out, const char* name) {
    engine::BackgroundRoutines::Start(std::move(routine), name);
    return out;
}
}  // namespace

FirebaseCloud::FirebaseCloud() : projectId(ServiceSettings::Text("firebase", "projectId")) {}

// Signs in without submitting: state_->userId stays as it is, so needsUser goes on refusing until
// SubmitUser has set it.
Task<AuthResult> FirebaseCloud::SignIn(const ServiceData& userData) {
    return CloudAuth::SignInAs(sj::Text(userData, "network"), Social::Info.accessToken,
                               sj::Text(userData, "first_name") + " " + sj::Text(userData, "last_name"));
}

// friendId is the friend's cloud uid, the key under Gift, not the social id that SendGift takes.
Task<DataSnapshot> FirebaseCloud::GetLatestGiftToFriend(const std::string& friendId) {
    Task<DataSnapshot> out;
    return start(latestGift(state_, friendId, out), out, "FirebaseCloud.GetLatestGiftToFriend");
}

Task<AgentResponse> FirebaseCloud::SubmitUser(const ServiceData& data) {
    Task<AgentResponse> out;
    return start(submitUser(state_, data, out), out, "FirebaseCloud.SubmitUser");
}

Task<AgentResponse> FirebaseCloud::SubmitScore(const ServiceData& data) {
    if (!needsUser(state_, "SubmitScore")) return ReadyTask(AgentResponse(false, {}));
    Task<AgentResponse> out;
    return start(submitScore(state_, data, out), out, "FirebaseCloud.SubmitScore");
}

Task<bool> FirebaseCloud::SaveProfile() {
    if (!needsUser(state_, "SaveProfile")) return ReadyTask(false);
    Task<bool> out;
    return start(saveProfile(state_, out), out, "FirebaseCloud.SaveProfile");
}

Task<bool> FirebaseCloud::LoadProfile() {
    if (!needsUser(state_, "LoadProfile")) return ReadyTask(false);
    Task<bool> out;
    return start(loadProfile(state_, out), out, "FirebaseCloud.LoadProfile");
}

// The network is ignored because scores go to Score/AllTime whatever network the player came from.
Task<AgentResponse> FirebaseCloud::GetTopPlayers(const std::string& /*network*/, int limit) {
    if (!needsUser(state_, "GetTopPlayers")) return ReadyTask(refused("nobody is signed in"));
    Task<AgentResponse> out;
    return start(topPlayers(limit, out), out, "FirebaseCloud.GetTopPlayers");
}

Task<AgentResponse> FirebaseCloud::GetTopFriends(const std::string& network, int limit) {
    if (!needsUser(state_, "GetTopFriends")) return ReadyTask(refused("nobody is signed in"));
    Task<AgentResponse> out;
    return start(topFriends(network, limit, out), out, "FirebaseCloud.GetTopFriends");
}

// receiverId is the friend's social id, and network has to be the one it belongs to, since the two
// together lead to the friend's uid.
Task<AgentResponse> FirebaseCloud::SendGift(const std::string& receiverId, const std::string& network,
                                            const std::string& payload) {
    if (!needsUser(state_, "SendGift")) return ReadyTask(refused("nobody is signed in"));
    Task<AgentResponse> out;
    return start(sendGiftSteps(state_, receiverId, network, payload, out), out, "FirebaseCloud.SendGift");
}

Task<bool> FirebaseCloud::GetGift() {
    if (!needsUser(state_, "GetGift")) return ReadyTask(false);
    Task<bool> out;
    return start(getGift(state_, out), out, "FirebaseCloud.GetGift");
}

Task<bool> FirebaseCloud::UpdateGift(bool accept, const std::string& requestId) {
    if (!needsUser(state_, "UpdateGift")) return ReadyTask(false);
    Task<bool> out;
    return start(updateGift(state_, accept, requestId, out), out, "FirebaseCloud.UpdateGift");
}

}  // namespace Brindle
