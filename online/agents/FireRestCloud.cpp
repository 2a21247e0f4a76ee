/*
 * Carries out the cloud operations for players keyed by network and social id, each as a coroutine
 * over database references. A public operation creates a task, starts the routine that answers it
 * and returns the task without waiting. SubmitUser must come first: it sets the userKey in the
 * shared State, and until then the other operations are refused with nothing sent. The routines
 * read the player, the friends and the access token from Social::Info, and getGift fills its gift
 * list. The requests to the cloud project are built here too.
 */
#include "online/agents/FireRestCloud.h"

#include <algorithm>

#include "data/Local.h"
#include "data/records/ServiceConfigs.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/core/BackgroundRoutines.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"
#include "online/CloudAuth.h"
#include "online/CloudSave.h"
#include "online/DatabaseReference.h"
#include "online/ServiceJson.h"
#include "online/Social.h"

namespace Brindle {

using engine::Json;
using engine::Log;
using engine::Task;
using engine::net::Http;
using engine::net::HttpRequest;
namespace sj = servicejson;

namespace {
// Strips the slashes at the end of a configured address, because callers append a path that brings
// its own, as in "/timestamp". An address ending in "//" loses both.
std::string base(const char* setting) {
    std::string b = engine::Settings::Get(setting);
    while (!b.empty() && b.back() == '/') b.pop_back();
    return b;
}
}  // namespace

// ---------------- the request builder ----------------

HttpRequest FireRestCloud::GetWebRequest(const std::string& path, const std::string& method,
                                         const std::optional<std::string>& query,
                                         const std::optional<std::string>& data, bool function) {
    HttpRequest r;
    r.method = method;
    const std::string token = CloudAuth::IdToken();
    if (function) {
        r.url = base(kFunctionsSetting) + path + (query ? "?" + *query : "");
        if (!token.empty()) r.headers["Authorization"] = "Bearer " + token;
    } else {
        std::string q = query.value_or("");
        // A query of "a=1" becomes "a=1&" before the token goes on: ".json?a=1&auth=<token>". One
        // that already ends in "&" gets no second, and without a token the "&" stays at the end.
        if (!q.empty() && q.back() != '&') q += "&";
        r.url = base(kDatabaseSetting) + path + ".json?" + q + (token.empty() ? "" : "auth=" + Http::EscapeURL(token));
    }
    if (method == "POST" || method == "PUT" || method == "PATCH") {
        r.body = data.value_or("");
        r.headers["Content-Type"] = "application/json";
        if (method == "PATCH") {
            r.method = "POST";
            r.headers["X-HTTP-Method-Override"] = "PATCH";
        }
    } else {
        // Data passed with GET, DELETE or another method that ends up here is dropped.
        r.headers["Content-Type"] = "application/x-www-form-urlencoded";
    }
    return r;
}

// Names are escaped like values, so a "&" or "=" inside either can't split a pair: {a, 1} and {b,
// x&y} give "a=1&b=x%26y". No parameters give an empty string.
std::string FireRestCloud::Query(const std::vector<std::pair<std::string, std::string>>& parameters) {
    std::string out;
    for (const auto& [k, v] : parameters) out += (out.empty() ? "" : "&") + Http::EscapeURL(k) + "=" + Http::EscapeURL(v);
    return out;
}

Json FireRestCloud::ServerTimestamp() { return Json{{".sv", "timestamp"}}; }


// Does no sorting of its own, so callers pass the records through bestFirst. The limit counts
// entries kept, not records read: with limit 2 and a first record without "uid", the second and
// third are returned.
std::vector<UserInfo> FireRestCloud::GetUserInfoList(const std::vector<Json>& list, int limit) {
    std::vector<UserInfo> out;
    for (const auto& record : list) {
        if (limit > 0 && static_cast<int>(out.size()) >= limit) break;
        // A record that names no player is no entry.
        if (sj::Text(record, "uid").empty()) continue;
        UserInfo u;
        u.socialId = sj::Text(record, "uid");
        u.score = sj::Int(record, "score");
        u.firstName = sj::Text(record, "first_name");
        u.lastName = sj::Text(record, "last_name");
        const std::string id = u.socialId;
        out.push_back(u);
        Social::GetProfilePicture(id, nullptr);
    }
    return out;
}

// ---------------- the agent ----------------

namespace {
using State = FireRestCloud::State;
using StatePtr = std::shared_ptr<State>;

// A reference by its keys.
template <class... K>
DatabaseReference node(const K&... keys) {
    DatabaseReference r = DatabaseReference::Root();
    ((r = r.Child(std::string(keys))), ...);
    return r;
}

AgentResponse refused(const std::string& why) { return AgentResponse(false, why); }

// Score records ordered best first; equal scores keep the order they came in.
std::vector<Json> bestFirst(const Json& records) {
    // A null answer or any other non-object makes an empty list, and children that are not objects
    // are skipped, so the comparison below only reads records.
    std::vector<Json> list;
    if (records.is_object())
        for (const auto& [k, v] : records.items())
            if (v.is_object()) list.push_back(v);
    std::stable_sort(list.begin(), list.end(),
                     [](const Json& a, const Json& b) { return sj::Int(a, "score") > sj::Int(b, "score"); });
    return list;
}

// Signs the player in to the cloud, claims the id where the network isn't Facebook, and merges the
// submitted data into the user record. The order matters: userKey is set only after the sign-in
// and the claim, so a player who fails either never becomes the agent's key.
engine::Routine submitUser(StatePtr s, ServiceData data, Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, refused("stopped"));
    const std::string network = sj::Text(data, "network");
    const std::string uid = sj::Text(data, "uid");
    // Network "Facebook" with id "42" gives "Facebook_42". The parts are tested for emptiness on
    // their own because the joined key holds the underscore and is never empty; the bare uid must
    // be a key too, since the claim uses it as one.
    const std::string key = network + "_" + uid;
    if (network.empty() || uid.empty() || !IsDatabaseKey(key) || !IsDatabaseKey(uid)) {
        answer.Set(refused("the player's network and id make no database key"));
        co_return;
    }
    // Null members are left out: in an update a null would delete the stored member, while leaving
    // it out keeps what is stored.
    Json me = Json::object();
    for (const auto& [k, v] : data.items())
        if (!v.is_null()) me[k] = v;
    const Task<AuthResult> signedInAsked = CloudAuth::SignInAs(network, Social::Info.accessToken, sj::Text(data, "first_name") + " " + sj::Text(data, "last_name"));
    AuthResult signedIn = co_await signedInAsked;
    if (!signedIn.ok) {
        Log::Warning("FireRestCloud.SubmitUser: the cloud sign-in failed (" + signedIn.error + ")");
        answer.Set(refused(signedIn.error));
        co_return;
    }
    if (network != "Facebook") {
        // The identity of a player without a network is the device's id, claimed once.
        const Task<DataSnapshot> claimAsked = node(network, uid).SetValueAsync(Json(signedIn.uid));
        DataSnapshot claim = co_await claimAsked;
        if (!claim.ok) {
            Log::Warning("FireRestCloud.SubmitUser: the id '" + uid + "' is another player's (" + claim.error + ")");
            answer.Set(refused(claim.error));
            co_return;
        }
    }
    // From here on signedIn lets the other operations through, even if reading or writing the user
    // record fails below.
    s->userKey = key;
    const Task<DataSnapshot> existingAsked = node("UserInfo", key).GetValueAsync();
    DataSnapshot existing = co_await existingAsked;
    if (!existing.ok) {
        answer.Set(refused(existing.error));
        co_return;
    }
    // The first submission is the user's creation.
    if (!existing.Exists()) me["createdAt"] = FireRestCloud::ServerTimestamp();
    // One flag per platform. The update merges, so flags set from the player's other platforms
    // stay.
    me["on" + engine::Application::platformName()] = 1;
    me["network_uid"] = key;
    me["updatedAt"] = FireRestCloud::ServerTimestamp();
    s->me = me;
    const Task<DataSnapshot> writtenAsked = node("UserInfo", key).UpdateChildrenAsync(me);
    DataSnapshot written = co_await writtenAsked;
    Log::Info("submit user response: " + (written.ok ? written.GetRawJsonValue() : written.error));
    answer.Set(written.ok ? AgentResponse(true, key) : refused(written.error));
}

// Writes the score only when it is at least the stored one. A lower one isn't an error: with 300
// stored, 250 answers true with nothing written, while another 300 is written again and renews
// updatedAt.
engine::Routine submitScore(StatePtr s, ServiceData data, Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, refused("stopped"));
    const DatabaseReference at = node("Score", sj::Text(data, "network"), s->userKey);
    const Task<DataSnapshot> storedAsked = at.GetValueAsync();
    DataSnapshot stored = co_await storedAsked;
    if (!stored.ok) {
        answer.Set(refused(stored.error));
        co_return;
    }
    const int32_t best = sj::Int(stored.value, "score");
    const int32_t score = sj::Int(data, "score");
    if (score < best) {
        answer.Set(AgentResponse(true, s->userKey));
        co_return;
    }
    Json record = data;
    // Set again as an integer, so that the database orders the records by number in topPlayers,
    // whatever form the caller sent the score in.
    record["score"] = score;
    record["updatedAt"] = FireRestCloud::ServerTimestamp();
    const Task<DataSnapshot> writtenAsked = at.UpdateChildrenAsync(record);
    DataSnapshot written = co_await writtenAsked;
    Log::Info("submit score response: " + (written.ok ? written.GetRawJsonValue() : written.error));
    answer.Set(written.ok ? AgentResponse(true, s->userKey) : refused(written.error));
}

// Merges the save into the stored one, so top-level members that CloudSave::Build does not produce
// remain in the cloud.
engine::Routine saveProfile(StatePtr s, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    const Task<DataSnapshot> writtenAsked = node("Save", s->userKey).UpdateChildrenAsync(CloudSave::Build());
    DataSnapshot written = co_await writtenAsked;
    Log::Info("save profile response: " + (written.ok ? std::string("saved") : written.error));
    answer.Set(written.ok && !(written.value.is_object() && written.value.contains("error")));
}

// The returns without answer.Set leave the caller with false, the fallback given to Answer on the
// first line.
engine::Routine loadProfile(StatePtr s, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    const Task<DataSnapshot> saveAsked = node("Save", s->userKey).GetValueAsync();
    DataSnapshot save = co_await saveAsked;
    if (!save.ok) {
        Log::Warning("FireRestCloud.LoadProfile: the cloud save could not be read (" + save.error + ")");
        co_return;
    }
    if (!save.HasChildren()) {
        Log::Warning("no profile found in the cloud");
        co_return;
    }
    std::string why;
    int loaded = 0;
    if (!CloudSave::Apply(save.value, &why, &loaded)) Log::Warning("FireRestCloud.LoadProfile: " + why);
    // Judged by how much was loaded, not by Apply's result: if Apply reports a failure with loaded
    // at 2, the warning is logged and the answer is still true.
    answer.Set(loaded > 0);
}

engine::Routine topPlayers(std::string network, int limit, Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, refused("stopped"));
    // The database orders ascending, so the best scores are the last ones: of 10, 20, 30 and 40 a
    // limit of 3 brings 20, 30 and 40, and bestFirst turns them into 40, 30, 20. The limit is
    // spent here, which is why GetUserInfoList gets 0.
    const Task<DataSnapshot> scoresAsked = node("Score", network).OrderByChild("score").LimitToLast(limit).GetValueAsync();
    DataSnapshot scores = co_await scoresAsked;
    if (!scores.ok) {
        answer.Set(refused(scores.error));
        co_return;
    }
    answer.Set(AgentResponse(true, FireRestCloud::GetUserInfoList(bestFirst(scores.value), 0)));
}

engine::Routine topFriends(StatePtr s, std::string network, int limit, Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, refused("stopped"));
    s->friendData = Json::object();
    s->friendRetrieved = 0;
    std::vector<std::pair<std::string, Task<DataSnapshot>>> asked;
    // All reads are requested before the first is awaited, so they can overlap. It also keeps
    // co_await out of the loop over Social::Info.friends, a shared list that might change while
    // this routine is suspended.
    for (const auto& f : Social::Info.friends)
        asked.emplace_back(f.socialId, node("Score", network, network + "_" + f.socialId).GetValueAsync());
    for (auto& [id, reply] : asked) {
        DataSnapshot r = co_await reply;
        // Every reply counts, so friends without a score never hold the list up.
        ++s->friendRetrieved;
        if (r.ok && r.value.is_object()) s->friendData[id] = r.value;
    }
    // The limit can only be applied after ranking, because the friends' scores have to be known
    // first.
    answer.Set(AgentResponse(true, FireRestCloud::GetUserInfoList(bestFirst(s->friendData), limit)));
}

// Sends a gift unless the sender's delay for this receiver is still running. The server clock is
// read first, so the wait doesn't depend on the device's clock. A refusal for the delay carries
// the remaining seconds as a number, other refusals a text.
engine::Routine sendGift(StatePtr /*s*/, std::string receiverId, std::string network, std::string payload,
                         Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, refused("stopped"));
    const std::string receiverKey = network + "_" + receiverId;
    if (!IsDatabaseKey(receiverId) || !IsDatabaseKey(receiverKey)) {
        answer.Set(refused("the friend's id is not a database key"));
        co_return;
    }
    const Task<engine::net::HttpResponse> asked = CloudAuth::Send(
        [] { return FireRestCloud::GetWebRequest("/timestamp", "GET", std::nullopt, std::nullopt, true); });
    const engine::net::HttpResponse clock = co_await asked;
    auto time = engine::ParseJson(clock.body);
    // The order of the tests matters: the parsed value is opened only once it exists and is
    // indexed only as an object. A missing "timestamp" reads as null there, which isn't a number.
    if (!clock.ok || !time || !time->is_object() || !(*time)["timestamp"].is_number()) {
        answer.Set(refused("the server clock did not answer"));
        co_return;
    }
    const int64_t now = sj::Int<int64_t>(*time, "timestamp");
    const std::string sender = Social::Info.userId;
    const Task<DataSnapshot> sentAsked = node("Gift", receiverKey).OrderByChild("sender").EqualTo(Json(sender)).GetValueAsync();
    DataSnapshot sent = co_await sentAsked;
    if (!sent.ok) {
        answer.Set(refused(sent.error));
        co_return;
    }
    // Stays empty when this sender has no gift there, which means no wait. Otherwise it ends at
    // the latest nextTimestamp, whatever order the gifts come in.
    std::optional<int64_t> next;
    if (sent.value.is_object())
        for (const auto& [k, g] : sent.value.items())
            if (sj::Text(g, "sender") == sender) next = std::max(next.value_or(INT64_MIN), sj::Int<int64_t>(g, "nextTimestamp"));
    // With next at 1000 and now at 940 the answer is 60 seconds; at exactly 1000 the gift goes
    // out.
    if (next && *next > now) {
        // In doubles: stored times are the database's, whatever they hold.
        const int wait = engine::SaturatingCast<int>(static_cast<double>(*next) - static_cast<double>(now));
        Log::Info("send gift need to wait: " + std::to_string(wait));
        answer.Set(AgentResponse(false, wait));
        co_return;
    }
    // Without the config the delay is 0. With a delay of 3600, a gift sent at 1000 holds back the
    // next until 4600.
    const SocialConfig* social = Local::GetConfig<SocialConfig>();
    Json gift{{"network", network},
              {"receiver", receiverId},
              {"sender", sender},
              {"first_name", Social::Info.firstName},
              {"last_name", Social::Info.lastName},
              {"payload", payload},
              {"nextTimestamp", now + (social ? social->giftDelay : 0)},
              {"accept_status", "N"},
              {"createdAt", FireRestCloud::ServerTimestamp()}};
    const Task<DataSnapshot> writtenAsked = node("Gift", receiverKey).PushAsync(gift);
    DataSnapshot written = co_await writtenAsked;
    Log::Info("send gift response: " + (written.ok ? written.GetRawJsonValue() : written.error));
    if (!written.ok) {
        answer.Set(written.status == 429 ? AgentResponse(false, engine::SaturatingCast<int>(static_cast<double>(written.retryAfter)))
                                         : refused(written.error));
        co_return;
    }
    answer.Set(AgentResponse(true, 0));
}

// Fills Social::Info.gifts with the unanswered gifts. The list is emptied before the read, so a
// failed one leaves it empty and answers false; having no gifts is a success.
engine::Routine getGift(StatePtr s, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    Social::Info.gifts.clear();
    const Task<DataSnapshot> giftsAsked = node("Gift", s->userKey).OrderByChild("accept_status").EqualTo(Json("N")).GetValueAsync();
    DataSnapshot gifts = co_await giftsAsked;
    if (!gifts.ok) co_return;
    Log::Info("get gift response: " + gifts.GetRawJsonValue());
    if (gifts.value.is_object())
        for (const auto& [key, g] : gifts.value.items()) {
            RequestInfo r;
            r.requestId = key;
            r.senderId = sj::Text(g, "sender");
            r.payload = sj::Text(g, "payload");
            r.firstName = sj::Text(g, "first_name");
            r.lastName = sj::Text(g, "last_name");
            Social::Info.gifts.push_back(r);
            Social::GetProfilePicture(r.senderId, nullptr);
        }
    answer.Set(true);
}

// Only accept_status changes. The gift stays stored with its nextTimestamp, which sendGift still
// reads to enforce the delay, and its new status takes it out of getGift's query.
engine::Routine updateGift(StatePtr s, bool accept, std::string requestId, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    const Json status{{"accept_status", accept ? "Y" : "I"}};
    const Task<DataSnapshot> writtenAsked = node("Gift", s->userKey, requestId).UpdateChildrenAsync(status);
    DataSnapshot written = co_await writtenAsked;
    Log::Info("update gift response: " + (written.ok ? written.GetRawJsonValue() : written.error));
    answer.Set(written.ok);
}

// Asks for a submitted player, not for a cloud session: the paths need userKey, which a sign-in
// elsewhere doesn't set.
bool signedIn(const StatePtr& s, const char* call) {
    if (!s->userKey.empty()) return true;
    Log::Warning(std::string("FireRestCloud.") + call + ": no player submitted yet; nothing was sent");
    return false;
}
}  // namespace

FireRestCloud::FireRestCloud() = default;

Task<AgentResponse> FireRestCloud::SubmitUser(const ServiceData& data) {
    Task<AgentResponse> out;
    // The routine takes its parameters by value, since it can go on after this call has returned,
    // when the caller's data may be gone. Its copy of out and the returned one stand for the same
    // task.
    engine::BackgroundRoutines::Start(submitUser(state_, data, out), "FireRestCloud.SubmitUser");
    return out;
}

Task<AgentResponse> FireRestCloud::SubmitScore(const ServiceData& data) {
    if (!signedIn(state_, "SubmitScore")) return ReadyTask(refused("no player submitted"));
    Task<AgentResponse> out;
    engine::BackgroundRoutines::Start(submitScore(state_, data, out), "FireRestCloud.SubmitScore");
    return out;
}

Task<bool> FireRestCloud::SaveProfile() {
    if (!signedIn(state_, "SaveProfile")) return ReadyTask(false);
    Task<bool> out;
    engine::BackgroundRoutines::Start(saveProfile(state_, out), "FireRestCloud.SaveProfile");
    return out;
}

Task<bool> FireRestCloud::LoadProfile() {
    if (!signedIn(state_, "LoadProfile")) return ReadyTask(false);
    Task<bool> out;
    engine::BackgroundRoutines::Start(loadProfile(state_, out), "FireRestCloud.LoadProfile");
    return out;
}

Task<AgentResponse> FireRestCloud::GetTopPlayers(const std::string& network, int limit) {
    if (!signedIn(state_, "GetTopPlayers")) return ReadyTask(refused("no player submitted"));
    Task<AgentResponse> out;
    engine::BackgroundRoutines::Start(topPlayers(network, limit, out), "FireRestCloud.GetTopPlayers");
    return out;
}

Task<AgentResponse> FireRestCloud::GetTopFriends(const std::string& network, int limit) {
    if (!signedIn(state_, "GetTopFriends")) return ReadyTask(refused("no player submitted"));
    Task<AgentResponse> out;
    engine::BackgroundRoutines::Start(topFriends(state_, network, limit, out), "FireRestCloud.GetTopFriends");
    return out;
}

Task<AgentResponse> FireRestCloud::SendGift(const std::string& receiverId, const std::string& network,
                                            const std::string& payload) {
    if (!signedIn(state_, "SendGift")) return ReadyTask(refused("no player submitted"));
    Task<AgentResponse> out;
    engine::BackgroundRoutines::Start(sendGift(state_, receiverId, network, payload, out), "FireRestCloud.SendGift");
    return out;
}

Task<bool> FireRestCloud::GetGift() {
    if (!signedIn(state_, "GetGift")) return ReadyTask(false);
    Task<bool> out;
    engine::BackgroundRoutines::Start(getGift(state_, out), "FireRestCloud.GetGift");
    return out;
}

Task<bool> FireRestCloud::UpdateGift(bool accept, const std::string& requestId) {
    if (!signedIn(state_, "UpdateGift")) return ReadyTask(false);
    Task<bool> out;
    engine::BackgroundRoutines::Start(updateGift(state_, accept, requestId, out), "FireRestCloud.UpdateGift");
    return out;
}

}  // namespace Brindle
