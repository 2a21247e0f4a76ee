/*
 * Reads and writes a player's objects over HTTP, and logs a player in. The submit and save calls
 * share one path: a background routine looks up the stored object, lets the caller's function
 * change its members, then creates or updates it. The caller gets a Task at once, and the routine
 * fills it in when the last reply has come. Requests take the session token from the shared
 * Social::Info, so a login has to fill that in before it submits the score and user. Operations
 * without an implementation log a warning and hand back a finished failure.
 */
#include "data/Local.h"
#include "data/records/ServiceConfigs.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/BackgroundRoutines.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"
#include "online/CloudSave.h"
#include "online/ServiceJson.h"
#include "online/Social.h"
#include "online/agents/FireRestCloud.h"
#include "online/agents/ParseCloud.h"

namespace Brindle {

using engine::Json;
using engine::Log;
using engine::Task;
using engine::net::Http;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
namespace sj = servicejson;

namespace {
const char* const kNotImplemented = "not implemented by the Parse-kind back end";

// Gives the configured keys, or a default-constructed set while no CloudConfig is loaded. That set
// is static because the function returns a reference, which must outlive the call.
const CloudConfig::ParsePlatform& keys() {
    static const CloudConfig::ParsePlatform none;
    const CloudConfig* c = Local::GetConfig<CloudConfig>();
    return c ? c->parse : none;
}

// The task is already finished when it is returned, so a caller that awaits it goes on with false
// instead of waiting for a reply that never comes.
Task<bool> notImplemented(const char* call) {
    Log::Warning(std::string("Parse.") + call + ": " + kNotImplemented);
    return ReadyTask(false);
}

Task<AgentResponse> notImplementedResponse(const char* call) {
    Log::Warning(std::string("ParseCloud.") + call + ": " + kNotImplemented);
    return ReadyTask(AgentResponse(false, std::string(kNotImplemented)));
}

// The answer of a request as JSON; null when it failed or is not JSON.
Json answerOf(const HttpResponse& r) { return r.ok ? engine::ParseJson(r.body).value_or(Json()) : Json(); }

// Finds the player's object of a class and writes it back changed: an update
// of that object, or a new one. `change` turns the stored members into the ones to write.
engine::Routine createOrUpdate(std::string cls, std::string network, std::string uid,
                               std::function<void(Json&)> change, Task<bool> out) {
    // The false given here is the answer when the routine leaves early; the co_return below sets
    // none itself.
    engine::Answer<bool> answer(out, false);
    const Task<HttpResponse> lookup =
        Http::Send(ParseCloud::GetWebRequest("/" + cls, "GET", ParseCloud::Where(network, uid), std::nullopt, false));
    const HttpResponse found = co_await lookup;
    Json reply = answerOf(found);
    // A failed lookup must end here and not count as "no object yet": going on would POST a second
    // object for a player who may already have one. Only a reply with an empty "results" array
    // means there is none.
    if (!reply.is_object() || !reply.contains("results") || !reply["results"].is_array()) {
        Log::Warning("ParseCloud: the lookup in " + cls + " failed (" + (found.ok ? "no results" : found.error) + ")");
        co_return;
    }
    Json object = Json::object();
    std::string objectId;
    // Starting from the stored members keeps those that the change does not touch. Only the first
    // match is used.
    if (!reply["results"].empty() && reply["results"][0].is_object()) {
        object = reply["results"][0];
        // The id has to be read before the loop erases it. The back end sets these three members
        // itself, so they are not sent back as data.
        objectId = sj::Text(object, "objectId");
        for (const char* k : {"objectId", "createdAt", "updatedAt"}) object.erase(k);
    }
    change(object);
    // With the id "a1" in the class "Score" this is a PUT to "/Score/a1"; without an id it is a
    // POST to "/Score".
    const bool update = !objectId.empty();
    const Task<HttpResponse> write = Http::Send(ParseCloud::GetWebRequest(
        "/" + cls + (update ? "/" + objectId : ""), update ? "PUT" : "POST", std::nullopt, engine::DumpJson(object), false));
    const HttpResponse written = co_await write;
    if (!written.ok) Log::Warning("ParseCloud: the " + cls + " object was not written (" + written.error + ")");
    answer.Set(written.ok);
}

// The routine's copy of the task and the returned one share a result. `change` runs only after the
// lookup's reply, when the caller has long returned, so it must capture by value.
Task<bool> startCreateOrUpdate(const std::string& cls, const std::string& network, const std::string& uid,
                               std::function<void(Json&)> change) {
    Task<bool> out;
    engine::BackgroundRoutines::Start(createOrUpdate(cls, network, uid, std::move(change), out), "ParseCloud." + cls);
    return out;
}

// Turns the yes or no of a write into an AgentResponse. The payload, which the submit calls set to
// the player's uid, is passed on only on success.
engine::Routine answerWith(Task<bool> done, std::string payload, Task<AgentResponse> out) {
    engine::Answer<AgentResponse> answer(out, AgentResponse(false, std::string("stopped")));
    bool ok = co_await done;
    answer.Set(ok ? AgentResponse(true, payload) : AgentResponse(false, std::string("the back end refused it")));
}

Task<AgentResponse> asResponse(Task<bool> done, const std::string& payload, const char* name) {
    Task<AgentResponse> out;
    engine::BackgroundRoutines::Start(answerWith(std::move(done), payload, out), name);
    return out;
}

engine::Routine load(Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    const Task<HttpResponse> lookup = Http::Send(ParseCloud::GetWebRequest(
        "/Save", "GET", ParseCloud::Where(Social::Info.network, Social::Info.userId), std::nullopt, false));
    const HttpResponse found = co_await lookup;
    Json reply = answerOf(found);
    if (!reply.is_object() || !reply.contains("results") || !reply["results"].is_array()) {
        Log::Warning("ParseCloud.LoadProfile: the lookup failed (" + (found.ok ? "no results" : found.error) + ")");
        co_return;
    }
    if (reply["results"].empty() || !reply["results"][0].is_object()) {
        Log::Warning("ParseCloud.LoadProfile: no cloud save");
        co_return;
    }
    Json save = reply["results"][0];
    // What remains after this must be save data only, since the whole object goes to
    // CloudSave::Apply. "uid" and "network" are the members SaveProfile adds for the lookup.
    for (const char* k : {"objectId", "createdAt", "updatedAt", "uid", "network"}) save.erase(k);
    std::string why;
    int loaded = 0;
    if (!CloudSave::Apply(save, &why, &loaded)) Log::Warning("ParseCloud.LoadProfile: " + why);
    // The count decides, not Apply's result: if Apply reports a problem but has loaded two parts,
    // the warning is logged and the answer is still true.
    answer.Set(loaded > 0);
}

engine::Routine login(std::string username, std::string password, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    Social::Info.network = ParseCloud::kNetwork;
    // Built by hand because GetWebRequest puts its paths under "/classes" or "/functions", and the
    // login lives at neither.
    HttpRequest r;
    r.method = "POST";
    r.url = ParseCloud::Server() + "/login";
    r.headers["X-Parse-Application-Id"] = keys().applicationID;
    r.headers["X-Parse-REST-API-Key"] = keys().restApiKey;
    r.headers["Content-Type"] = "application/json";
    r.body = engine::DumpJson(Json{{"username", username}, {"password", password}});
    const Task<HttpResponse> sent = Http::Send(r);
    const HttpResponse reply = co_await sent;
    Json user = answerOf(reply);
    // A failed request, a reply that is not JSON and one without an objectId all end here, before
    // the user id and token are touched.
    if (!user.is_object() || sj::Text(user, "objectId").empty()) {
        Log::Warning("ParseSocial.Login: the back end refused the login");
        co_return;
    }
    // These must be set before the submissions below, whose requests read the token from
    // Social::Info.
    Social::Info.loggedIn = true;
    Social::Info.userId = sj::Text(user, "objectId");
    Social::Info.accessToken = sj::Text(user, "sessionToken");
    // Zero gives a new player a first score; SubmitScore below keeps a stored score that is not
    // lower. Both submissions are awaited in turn, but their results do not change the login's
    // answer.
    const Task<AgentResponse> score = Social::SubmitScore(0);
    co_await score;
    const Task<AgentResponse> registered = Social::SubmitUser();
    co_await registered;
    answer.Set(true);
}
}  // namespace

// ---------------- ParseCloud ----------------

std::string ParseCloud::Server() {
    // Trailing slashes are cut because the paths added later start with one; an address ending in
    // "//" loses both.
    std::string s = engine::Settings::Get(kServerSetting);
    if (s.empty()) s = keys().server;
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

std::string ParseCloud::Where(const std::string& network, const std::string& uid) {
    // The JSON dump escapes quotes inside the ids, and the URL escaping then makes the braces and
    // quotes fit for a query.
    return "?where=" + Http::EscapeURL(engine::DumpJson(Json{{"network", network}, {"uid", uid}}));
}

HttpRequest ParseCloud::GetWebRequest(const std::string& path, const std::string& method,
                                      const std::optional<std::string>& query, const std::optional<std::string>& data,
                                      bool function) {
    // "Score" and "/Score" both become "/Score".
    std::string p = path.empty() || path[0] != '/' ? "/" + path : path;
    HttpRequest r;
    r.method = method;
    // The lookup query starts with "?": it follows the class with "/" as the back end's form has it.
    if (function) r.url = Server() + "/functions" + p;
    else r.url = Server() + "/classes" + p + (query ? "/" + *query : "");
    // For other methods `data` is ignored; a POST or PUT without data gets an empty body.
    if (method == "POST" || method == "PUT") {
        r.body = data.value_or("");
        r.headers["Content-Type"] = "application/json";
    } else {
        r.headers["Content-Type"] = "application/x-www-form-urlencoded";
    }
    r.headers["X-Parse-Application-Id"] = keys().applicationID;
    r.headers["X-Parse-REST-API-Key"] = keys().restApiKey;
    // The access token belongs to whichever network the player is logged in to, so it is sent only
    // when that network is this back end's own.
    if (Social::Info.network == kNetwork && !Social::Info.accessToken.empty())
        r.headers["X-Parse-Session-Token"] = Social::Info.accessToken;
    return r;
}

Task<AgentResponse> ParseCloud::SubmitUser(const ServiceData& data) {
    const std::string uid = sj::Text(data, "uid");
    const std::string platform = "on" + engine::Application::platformName();
    return asResponse(startCreateOrUpdate("UserInfo", sj::Text(data, "network"), uid,
                                          [data, platform](Json& o) {
                                              // One flag per platform: as the stored object is the
                                              // starting point, flags set from other platforms
                                              // stay.
                                              o[platform] = "YES";
                                              // Null members are skipped, so a stored value is not
                                              // wiped by a missing one. Other values are stored as
                                              // text: the number 5 becomes "5" and true becomes
                                              // "true".
                                              for (const auto& [k, v] : data.items())
                                                  if (!v.is_null()) o[k] = v.is_string() ? v : Json(v.dump());
                                          }),
                      uid, "ParseCloud.SubmitUser");
}

Task<AgentResponse> ParseCloud::SubmitScore(const ServiceData& data) {
    const std::string uid = sj::Text(data, "uid");
    const int32_t score = sj::Int(data, "score");
    return asResponse(startCreateOrUpdate("Score", sj::Text(data, "network"), uid,
                                          [data, score](Json& o) {
                                              // The best score stays.
                                              const bool higher = !o.contains("score") || sj::Int(o, "score") < score;
                                              // The comparison comes first, while `o` still holds
                                              // the stored score. The names are refreshed even
                                              // when the score is not: with 120 stored, submitting
                                              // 90 updates the names and leaves 120. Without a
                                              // stored score, whatever is submitted is written,
                                              // even 0.
                                              for (const char* k : {"uid", "network", "first_name", "last_name"})
                                                  o[k] = sj::Text(data, k);
                                              if (higher) o["score"] = score;
                                          }),
                      uid, "ParseCloud.SubmitScore");
}

Task<bool> ParseCloud::SaveProfile() {
    // The ids and the save texts are copied at the time of the call, so progress or a change of
    // user during the lookup does not alter what is written.
    const std::string network = Social::Info.network, uid = Social::Info.userId;
    Json texts = CloudSave::BuildTexts();
    return startCreateOrUpdate("Save", network, uid, [network, uid, texts](Json& o) {
        o["uid"] = uid;
        o["network"] = network;
        for (const auto& [k, v] : texts.items()) o[k] = v;
    });
}

Task<bool> ParseCloud::LoadProfile() {
    Task<bool> out;
    engine::BackgroundRoutines::Start(load(out), "ParseCloud.LoadProfile");
    return out;
}

Task<AgentResponse> ParseCloud::GetTopPlayers(const std::string&, int) { return notImplementedResponse("GetTopPlayers"); }
Task<AgentResponse> ParseCloud::GetTopFriends(const std::string&, int) { return notImplementedResponse("GetTopFriends"); }
Task<AgentResponse> ParseCloud::SendGift(const std::string&, const std::string&, const std::string&) {
    return notImplementedResponse("SendGift");
}
Task<bool> ParseCloud::GetGift() { return notImplemented("GetGift"); }
Task<bool> ParseCloud::UpdateGift(bool, const std::string&) { return notImplemented("UpdateGift"); }

// ---------------- ParseSocial ----------------

Task<bool> ParseSocial::Login(const std::optional<std::string>& username, const std::optional<std::string>& password) {
    // A missing name or password is sent as an empty string, which leaves the refusal to the back
    // end.
    Task<bool> out;
    engine::BackgroundRoutines::Start(login(username.value_or(""), password.value_or(""), out), "ParseSocial.Login");
    return out;
}

Task<bool> ParseSocial::Logout() { return notImplemented("Logout"); }
Task<bool> ParseSocial::PostRecommend() { return notImplemented("PostRecommend"); }
Task<bool> ParseSocial::PostScore(int32_t) { return notImplemented("PostScore"); }
Task<bool> ParseSocial::PostAchievement(const std::string&) { return notImplemented("PostAchievement"); }
Task<bool> ParseSocial::Invite() { return notImplemented("Invite"); }
// There is no task to report through here, so the log line is the only sign, and the picture slot
// is left as it was.
void ParseSocial::GetProfilePicture(const std::string&, PictureSlot) {
    Log::Warning(std::string("ParseSocial.GetProfilePicture: ") + kNotImplemented);
}

}  // namespace Brindle
