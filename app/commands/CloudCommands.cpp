// Harness commands over the cloud: the agents as start-up installs them,
// signed in as a player of a social network (or anonymously), against the
// stand-in farm-cloud; and its test side (setting services.cloud.adminUrl).
#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/Commands.h"
#include "engine/base/Application.h"
#include "data/Local.h"
#include "data/records/ServiceConfigs.h"
#include "engine/core/World.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/ui/RectTransform.h"
#include "online/Cloud.h"
#include "online/CloudAuth.h"
#include "online/CloudBuildHelper.h"
#include "online/DatabaseReference.h"
#include "online/Leaderboard.h"
#include "online/ServiceJson.h"
#include "online/Social.h"
#include "online/VersionManager.h"
#include "online/VersionUIController.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FireRestCloud.h"
#include "online/agents/FirebaseCloud.h"
#include "online/agents/ParseCloud.h"

namespace app {

using engine::Json;
using engine::harness::Context;
using engine::harness::Result;
using namespace Brindle;

namespace {
// Seconds a service gets by default in awaitTask. timedOut prints this same constant, so a wait
// with another limit needs its own message, as the 10 s wait in versionCommand has.
constexpr double kServiceWait = 30.0;
constexpr const char* kAdminSetting = "services.cloud.adminUrl";

// The commands below do their waiting here: tasks through awaitTask, coroutines directly. False
// means that the seconds ran out before done came true.
template <class F>
bool awaitUntil(F done, double seconds) {
    return engine::harness::AwaitRealTime(done, seconds);
}

// An empty result means that the wait ran out, not that the service refused. A Task<bool> that
// ended in false still fills the optional, so callers test the optional for the timeout first and
// then report its value: the answer is {"ok": false}, not an error. The task is read with get()
// once ready() has come true.
template <class T>
std::optional<T> awaitTask(const engine::Task<T>& task, double seconds = kServiceWait) {
    if (!awaitUntil([&] { return task.ready(); }, seconds)) return std::nullopt;
    return task.get();
}

Result timedOut(const std::string& what) {
    return Result::Fail(what + ": no answer within " + std::to_string(static_cast<int>(kServiceWait)) + " s");
}

// The agents start-up installs, when nothing installed any.
void ensureAgents() {
    // The two agents are checked separately, so one chosen earlier with cloud agent is kept.
    // cloudCommand calls this before it looks at the words, which lets its branches use Cloud and
    // Social without testing for an agent.
    if (!Cloud::agent) Cloud::Init(std::make_shared<FirebaseCloud>());
    if (!Social::agent) Social::Init(std::make_shared<FacebookSocial>());
}

// A dynamic_cast of a null pointer gives null, so without an agent the three tests fall through
// and the last line tells "none" from an agent of another type.
std::string agentName() {
    if (dynamic_cast<FirebaseCloud*>(Cloud::agent.get())) return "firebase";
    if (dynamic_cast<FireRestCloud*>(Cloud::agent.get())) return "rest";
    if (dynamic_cast<ParseCloud*>(Cloud::agent.get())) return "parse";
    return Cloud::agent ? "other" : "none";
}

// The answer shared by the bare command, agent and friends. It awaits no task; the fields are read
// as they stand at that moment.
Json status() {
    return Json{{"agent", agentName()},
                {"userId", Cloud::UserId()},
                {"network", Social::Info.network},
                {"socialId", Social::Info.userId}};
}

// The explicit array makes an empty list come out as [] and not as null.
Json userList(const std::vector<UserInfo>& list) {
    Json out = Json::array();
    for (const auto& u : list)
        out.push_back(Json{{"cloudId", u.cloudId},
                           {"socialId", u.socialId},
                           {"firstName", u.firstName},
                           {"lastName", u.lastName},
                           {"score", u.score}});
    return out;
}

// What an agent answered as JSON: its payload when it is a number or a text.
Json payloadOf(const AgentResponse& r) {
    // Given a pointer, any_cast returns null on a type mismatch or an empty payload instead of
    // throwing, so the types can be tried in turn. A payload of another type is reported as null.
    if (const int* i = std::any_cast<int>(&r.payload)) return *i;
    if (const std::string* s = std::any_cast<std::string>(&r.payload)) return *s;
    return nullptr;
}

// Walks down from the root one segment at a time and skips empty ones, so "/a//b/" gives
// Root().Child("a").Child("b"), and "/" gives the root itself.
DatabaseReference refAt(const std::string& path) {
    DatabaseReference r = DatabaseReference::Root();
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/'))
        if (!part.empty()) r = r.Child(part);
    return r;
}

// A request to the stand-in's test side, answered at once (no frame passes).
std::optional<Json> admin(const std::string& method, const std::string& path, const std::string& body,
                          std::string& error) {
    // Read anew at each call, so a changed setting takes effect with the next command. Trailing
    // slashes go because the paths passed in start with one.
    std::string base = engine::Settings::Get(kAdminSetting);
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) {
        error = std::string("the setting ") + kAdminSetting + " is empty (start farm-cloud with --admin)";
        return std::nullopt;
    }
    engine::net::HttpRequest r;
    r.method = method;
    r.url = base + path;
    r.body = body;
    // The request is performed in place, with no awaitUntil around it, so this timeout is what
    // bounds the wait.
    r.timeoutSeconds = 10.0f;
    engine::net::HttpResponse answer = engine::net::Http::Perform(r);
    auto j = engine::ParseJson(answer.body);
    // A reply counts when the request succeeded and its body parses as JSON. On failure error is
    // filled and nothing is returned, so callers test the result before they index into it.
    if (!answer.ok || !j) {
        error = "the test side answered " + (answer.error.empty() ? std::string("no JSON") : answer.error);
        return std::nullopt;
    }
    return j;
}

// Each branch tests the operation together with its word count. A known operation with a wrong
// number of words therefore mostly falls through to the full usage text at the end, while branches
// with their own short usage message check the finer cases inside. A new operation has to return
// from its branch, or it ends in that usage failure.
Result cloudCommand(Context& c) {
    ensureAgents();
    const auto& w = c.words;
    const std::string op = w.empty() ? "" : w[0];
    if (op.empty()) return Result::Value(status());

    if (op == "agent" && w.size() == 2) {
        if (w[1] == "firebase" || w[1] == "rest") {
            if (w[1] == "firebase") Cloud::Init(std::make_shared<FirebaseCloud>());
            else Cloud::Init(std::make_shared<FireRestCloud>());
            // Parse is installed as a pair, cloud and social agent together. On the way back to
            // another cloud agent the social agent is replaced only if it is the Parse one; any
            // other social agent stays installed.
            if (dynamic_cast<ParseSocial*>(Social::agent.get())) Social::Init(std::make_shared<FacebookSocial>());
        } else if (w[1] == "parse") {
            Cloud::Init(std::make_shared<ParseCloud>());
            Social::Init(std::make_shared<ParseSocial>());
        } else {
            return Result::Fail("usage: cloud agent firebase|rest|parse");
        }
        return Result::Value(status());
    }
    if (op == "signin" && (w.size() == 2 || w.size() == 3 || w.size() == 4)) {
        // The word count tells the forms apart. Anonymous needs exactly three words, the last
        // being the ID. A social sign-in takes two or four, since a first name without a last name
        // is refused. For example, "signin 1001 Ann Lee" sets userId 1001, the names Ann and Lee
        // and the token test:1001.
        const bool anonymous = w[1] == "anonymous";
        if (anonymous && w.size() != 3) return Result::Fail("usage: cloud signin anonymous ID");
        if (!anonymous && w.size() == 3) return Result::Fail("usage: cloud signin SOCIALID [FIRST LAST]");
        // Social::Info as a sign-in of that network fills it.
        Social::Info.loggedIn = true;
        Social::Info.network = anonymous ? "Private" : "Facebook";
        Social::Info.userId = anonymous ? w[2] : w[1];
        Social::Info.accessToken = anonymous ? "" : "test:" + w[1];
        Social::Info.firstName = !anonymous && w.size() == 4 ? w[2] : "";
        Social::Info.lastName = !anonymous && w.size() == 4 ? w[3] : "";
        Social::Info.friends.clear();
        // The user is submitted and awaited before the score, so the score request starts after
        // the user's answer has arrived. Social::Info has to be filled before this point and stays
        // filled when either wait runs out.
        auto user = awaitTask(Social::SubmitUser());
        if (!user) return timedOut("cloud signin");
        auto score = awaitTask(Social::SubmitScore(0));
        if (!score) return timedOut("cloud signin");
        return Result::Value(
            Json{{"succeeded", user->succeeded}, {"userId", Cloud::UserId()}, {"score", score->succeeded}});
    }
    if (op == "friends") {
        // Replaces the whole list instead of adding to it, so "cloud friends" without IDs empties
        // it. Only socialId is set on these entries.
        Social::Info.friends.clear();
        for (size_t i = 1; i < w.size(); ++i) {
            UserInfo f;
            f.socialId = w[i];
            Social::Info.friends.push_back(f);
        }
        return Result::Value(status());
    }
    if ((op == "save" || op == "load") && w.size() == 1) {
        // Checked before a task is started, so neither saving nor loading begins without an open
        // store.
        if (!Local::IsInitialised()) return Result::Fail("the record store is not open");
        auto ok = awaitTask(op == "save" ? Cloud::SaveProfile() : Cloud::LoadProfile());
        if (!ok) return timedOut("cloud " + op);
        return Result::Value(Json{{"ok", *ok}});
    }
    if (op == "score" && w.size() == 2) {
        // The word is handed over as a JSON string, so servicejson::Int decides what a text that
        // is not a number becomes.
        int n = servicejson::Int(Json(w[1]));
        auto r = awaitTask(Social::SubmitScore(n));
        if (!r) return timedOut("cloud score");
        return Result::Value(Json{{"succeeded", r->succeeded}});
    }
    if (op == "gift" && (w.size() == 2 || w.size() == 3)) {
        // A missing payload is sent as an empty text. The agent's own payload is returned beside
        // succeeded, or null when it is neither a number nor a text.
        auto r = awaitTask(Social::SendGift(w[1], w.size() == 3 ? w[2] : ""));
        if (!r) return timedOut("cloud gift");
        return Result::Value(Json{{"succeeded", r->succeeded}, {"payload", payloadOf(*r)}});
    }
    if (op == "gifts" && w.size() == 1) {
        auto ok = awaitTask(Social::GetGift());
        if (!ok) return timedOut("cloud gifts");
        Json gifts = Json::array();
        // The task yields just a bool; the gifts themselves are read from Social::Info.gifts after
        // it has ended. They are listed even when ok is false, so a caller should look at ok
        // first.
        for (const auto& g : Social::Info.gifts)
            gifts.push_back(Json{{"requestId", g.requestId},
                                 {"senderId", g.senderId},
                                 {"payload", g.payload},
                                 {"firstName", g.firstName},
                                 {"lastName", g.lastName}});
        return Result::Value(Json{{"ok", *ok}, {"gifts", gifts}});
    }
    if ((op == "accept" || op == "ignore") && w.size() == 2) {
        auto ok = awaitTask(op == "accept" ? Social::AcceptGift(w[1]) : Social::IgnoreGift(w[1]));
        if (!ok) return timedOut("cloud " + op);
        return Result::Value(Json{{"ok", *ok}});
    }
    if (op == "top" && w.size() == 3 && (w[1] == "friends" || w[1] == "players")) {
        const int n = servicejson::Int(Json(w[2]));
        const bool friends = w[1] == "friends";
        // As with gifts, the task carries success only, and the list is taken from the matching
        // field of Social::Info afterwards. Both choices hang on the same flag, so the list
        // reported belongs to the request made.
        auto ok = awaitTask(friends ? Social::GetTopFriends(n) : Social::GetTopPlayers(n));
        if (!ok) return timedOut("cloud top");
        return Result::Value(
            Json{{"succeeded", *ok}, {"list", userList(friends ? Social::Info.topFriends : Social::Info.topPlayers)}});
    }
    if ((op == "get" || op == "put" || op == "patch" || op == "delete") && w.size() >= 2) {
        const DatabaseReference at = refAt(w[1]);
        std::optional<Json> value;
        if (op == "put" || op == "patch") {
            // The JSON is cut from the raw argument text after the path, not put together from the
            // words, so spaces and quotes inside it reach the parser unchanged.
            size_t from = c.args.find(w[1]) + w[1].size();
            std::string error;
            value = engine::harness::ParseScriptJson(c.args.substr(from), error);
            if (!value) return Result::Fail("cloud " + op + ": " + error);
        } else if (w.size() != 2) {
            return Result::Fail("usage: cloud " + op + " PATH");
        }
        // The conditional evaluates just the chosen call, so value is dereferenced for put and
        // patch alone, where it was parsed above. For get and delete it is empty.
        engine::Task<DataSnapshot> t = op == "get"      ? at.GetValueAsync()
                                       : op == "put"    ? at.SetValueAsync(*value)
                                       : op == "patch"  ? at.UpdateChildrenAsync(*value)
                                                        : at.RemoveValueAsync();
        auto s = awaitTask(t);
        if (!s) return timedOut("cloud " + op);
        // The status is reported in both cases. When the request failed, the value member holds an
        // object with the error text instead of data.
        return Result::Value(Json{{"status", s->status}, {"value", s->ok ? s->value : Json{{"error", s->error}}}});
    }
    if (op == "signup" && w.size() == 3) {
        const CloudConfig* config = Local::GetConfig<CloudConfig>();
        // The account is created by a direct HTTP request, not through the installed agent, so
        // this works whichever agent is chosen. It leaves Social::Info alone; login is the
        // separate step that goes through Social. Without a CloudConfig record the two key headers
        // are sent empty.
        engine::net::HttpRequest r;
        r.method = "POST";
        r.url = ParseCloud::Server() + "/users";
        r.headers["Content-Type"] = "application/json";
        r.headers["X-Parse-Application-Id"] = config ? config->parse.applicationID : "";
        r.headers["X-Parse-REST-API-Key"] = config ? config->parse.restApiKey : "";
        r.body = engine::DumpJson(Json{{"username", w[1]}, {"password", w[2]}});
        auto answer = awaitTask(engine::net::Http::Send(r));
        if (!answer) return timedOut("cloud signup");
        // A body that is not JSON becomes a null value here, so the answer can still be built and
        // ok tells whether the request succeeded.
        Json reply = engine::ParseJson(answer->body).value_or(Json());
        return Result::Value(Json{{"ok", answer->ok}, {"userId", servicejson::Text(reply, "objectId")}});
    }
    if (op == "login" && w.size() == 3) {
        auto ok = awaitTask(Social::Login(w[1], w[2]));
        if (!ok) return timedOut("cloud login");
        return Result::Value(Json{{"ok", *ok}, {"userId", Social::Info.userId}});
    }
    if (op == "dump" && w.size() <= 3) {
        std::string error;
        std::optional<Json> value;
        std::string what;
        if (w.size() == 3 && w[1] == "parse") {
            what = "parse " + w[2];
            value = admin("GET", "/parse/" + engine::net::Http::EscapeURL(w[2]), "", error);
        } else if (w.size() <= 2) {
            // Segments are escaped one by one so that the slashes between them survive. "farms/7"
            // becomes /db/farms/7.json, and no path at all becomes /db/.json. With two words
            // "parse" is an ordinary path; it takes a third word to select a class.
            what = w.size() == 2 ? w[1] : "";
            std::string path;
            std::istringstream in(what);
            std::string part;
            while (std::getline(in, part, '/'))
                if (!part.empty()) path += "/" + engine::net::Http::EscapeURL(part);
            value = admin("GET", "/db" + (path.empty() ? "/" : path) + ".json", "", error);
        } else {
            return Result::Fail("usage: cloud dump [PATH] | cloud dump parse CLASS");
        }
        if (!value) return Result::Fail("cloud dump: " + error);
        return Result::Value(Json{{"dump", what}, {"value", *value}});
    }
    if (op == "clock" && w.size() == 2) {
        Json body;
        if (w[1] == "freeze" || w[1] == "run") {
            // The length test refuses a lone "+", which strtod would read as 0 with nothing left
            // over. For "+90" the number starts after the sign and gives {"advance": 90.0}.
            // Trailing text, as in "+90s", and infinities are refused.
            body = Json{{"action", w[1]}};
        } else if (w[1].size() > 1 && w[1][0] == '+') {
            char* end = nullptr;
            double s = std::strtod(w[1].c_str() + 1, &end);
            if (*end || !std::isfinite(s)) return Result::Fail("usage: cloud clock freeze|run|+S");
            body = Json{{"advance", s}};
        } else {
            return Result::Fail("usage: cloud clock freeze|run|+S");
        }
        std::string error;
        auto value = admin("POST", "/clock", engine::DumpJson(body), error);
        if (!value) return Result::Fail("cloud clock: " + error);
        return Result::Value(Json{{"now", (*value)["now"]}});
    }
    if (op == "event" && w.size() >= 3) {
        // The search for the ID starts behind the word event, so an ID such as "e" is not found
        // inside the command word itself. What follows the ID is the raw JSON text.
        const size_t from = c.args.find(w[1], c.args.find("event") + 5) + w[1].size();
        std::string error;
        std::optional<Json> reply = engine::harness::ParseScriptJson(c.args.substr(from), error);
        // A number or an object parses as well, but is refused, because the reply has to be a JSON
        // string.
        if (!reply || !reply->is_string()) return Result::Fail("cloud event: TEXT is a JSON string");
        auto value = admin("POST", "/event", engine::DumpJson(Json{{"id", w[1]}, {"reply", *reply}}), error);
        if (!value) return Result::Fail("cloud event: " + error);
        return Result::Value(Json{{"id", (*value)["id"]}, {"reply", (*value)["reply"]}});
    }
    if (op == "requests" && w.size() == 1) {
        std::string error;
        auto value = admin("GET", "/requests", "", error);
        if (!value) return Result::Fail("cloud requests: " + error);
        return Result::Value(*value);
    }
    return Result::Fail(
        "usage: cloud [agent firebase|rest|parse | signin SOCIALID [FIRST LAST] | signin anonymous ID | friends ID... "
        "| save | load | score N | gift SOCIALID [PAYLOAD] | gifts | accept ID | ignore ID | top friends|players N "
        "| get|put|patch|delete PATH [JSON] | signup USER PASSWORD | login USER PASSWORD | dump [PATH] "
        "| dump parse CLASS | clock freeze|run|+S | event ID TEXT | requests]");
}

// Prefers a component already in the scene, so repeated commands work on the same one and see its
// fields. One is created, on an object of its own, when none is found.
template <class T>
T* sceneComponent(const char* name) {
    if (T* t = engine::FindObjectOfType<T>()) return t;
    return engine::World::Get().CreateObject(name)->AddComponent<T>();
}

Result versionCommand(Context& c) {
    const auto& w = c.words;
    if (w.size() == 2 && w[0] == "newest") {
        std::string error;
        // The text goes out as the bare request body, not wrapped in JSON as the clock and event
        // bodies are.
        auto value = admin("PUT", "/newest", w[1], error);
        if (!value) return Result::Fail("version newest: " + error);
        return Result::Value(Json{{"newest", (*value)["newest"]}});
    }
    if (!w.empty()) return Result::Fail("usage: version | version newest TEXT");
    VersionManager* versions = VersionManager::Instance();
    if (!versions) versions = sceneComponent<VersionManager>("VersionManager");
    // Shared with the callback, because the coroutine may still hold it after this function has
    // returned on a timeout; a reference to a local would then dangle.
    auto called = std::make_shared<bool>(false);
    engine::Coroutine check = versions->CheckVersion([called](bool) { *called = true; });
    if (!awaitUntil([&] { return check.done(); }, 10.0)) return Result::Fail("version: no answer within 10 s");
    Json prompt = nullptr;
    // The prompt is asked to update after the check has finished. Its anchored position is
    // reported as [x, y], and stays null when the scene has no VersionUIController.
    if (VersionUIController* ui = VersionUIController::Instance()) {
        ui->CheckVersionToShow();
        prompt = Json::array({ui->Rect()->anchoredPosition.x, ui->Rect()->anchoredPosition.y});
    }
    return Result::Value(Json{{"build", CloudBuildHelper::GetBuildNumber()},
                              {"isNewVersion", versions->isNewVersion},
                              {"called", *called},
                              {"prompt", prompt}});
}

Result leaderboardCommand(Context& c) {
    const auto& w = c.words;
    Leaderboard* board = sceneComponent<Leaderboard>("Leaderboard");
    // A counter and not a flag, so the answer shows how often the callback ran. It is shared for
    // the same reason as in versionCommand. submit passes no callback, so its count stays 0.
    auto called = std::make_shared<int>(0);
    engine::Coroutine run;
    if (w.size() >= 2 && w[0] == "get") {
        const int limit = servicejson::Int(Json(w[1]));
        // Without IDs the optional stays empty, which GetScores can tell apart from a given list.
        // "get 10 a b" passes the limit 10 and the list a, b.
        std::optional<std::vector<std::string>> ids;
        if (w.size() > 2) ids = std::vector<std::string>(w.begin() + 2, w.end());
        run = board->StartCoroutine(board->GetScores(limit, ids, [called] { ++*called; }), "GetScores");
    } else if (w.size() == 4 && w[0] == "submit") {
        run = board->StartCoroutine(board->SubmitScore(w[1], w[2], servicejson::Int(Json(w[3]))), "SubmitScore");
    } else {
        return Result::Fail("usage: leaderboard get LIMIT [ID...] | leaderboard submit FBID NAME SCORE");
    }
    if (!awaitUntil([&] { return run.done(); }, kServiceWait)) return timedOut("leaderboard");
    // The lists are read from the component once the coroutine has ended. submit reports the same
    // fields, as the board holds them at that time.
    return Result::Value(Json{{"ids", board->ids}, {"names", board->names}, {"scores", board->scores}, {"called", *called}});
}
}  // namespace

// Registering installs no agent and sends no request; the agents come with the first cloud
// command, through ensureAgents.
void AddCloudCommands(engine::harness::CommandTable& t) {
    t.Add("cloud",
          "cloud [...]: the cloud agents against the stand-in farm-cloud, one JSON line each "
          "(docs/harness.md: the cloud)",
          cloudCommand);
    t.Add("version", "version | version newest TEXT: the build-number check and its prompt", versionCommand);
    t.Add("leaderboard", "leaderboard get LIMIT [ID...] | leaderboard submit FBID NAME SCORE: the older leaderboard",
          leaderboardCommand);
}

}  // namespace app
