/*
 * Sends score requests as form posts and unpacks the replies into three parallel lists. Awake
 * settles the base URL, and both routines build their requests through the same helpers before
 * waiting for the answer. GetScores publishes its lists only after the whole reply has been read,
 * so one index in ids, names and scores belongs to one player. Read the lists from the callback,
 * since each new request empties them first.
 */
#include "online/Leaderboard.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "online/CloudAuth.h"

using engine::Json;
using engine::Log;
using engine::net::Http;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

namespace {
HttpRequest formPost(const std::string& url, const std::string& form) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = form;
    r.headers["Content-Type"] = "application/x-www-form-urlencoded";
    // The token is read as each request is built; when it is empty the header is left out and the
    // post still goes.
    const std::string token = Brindle::CloudAuth::IdToken();
    if (!token.empty()) r.headers["Authorization"] = "Bearer " + token;
    return r;
}

// Both halves are escaped, so an & or = inside a player's name cannot split the form.
std::string field(const std::string& name, const std::string& value) {
    return Http::EscapeURL(name) + "=" + Http::EscapeURL(value);
}

// A member as text: a string as it is, a number or a boolean as JSON writes it.
bool asText(const Json& v, std::string& out) {
    if (v.is_string()) out = v.get<std::string>();
    else if (v.is_number() || v.is_boolean()) out = engine::DumpJson(v);
    else return false;
    return true;
}
}  // namespace

void Leaderboard::Awake() {
    // A base given by the scene wins over the setting. Trailing slashes go because the paths bring
    // their own: a base ending in "/api//" becomes "/api", then "/api/getscore".
    if (webURL.empty()) webURL = engine::Settings::Get(kUrlSetting);
    while (!webURL.empty() && webURL.back() == '/') webURL.pop_back();
}

engine::Routine Leaderboard::GetScores(int limit, std::optional<std::vector<std::string>> friends,
                                       VoidFunction callback) {
    ids.clear();
    scores.clear();
    names.clear();
    std::string form = field("limit", std::to_string(limit));
    if (friends)
        for (const auto& id : *friends) form += "&" + field("fbid[]", id);
    const engine::Task<HttpResponse> sent = Http::Send(formPost(webURL + "/getscore", form));
    const HttpResponse r = co_await sent;
    if (!r.ok) {
        Log::Warning("error: " + r.error);
        if (callback) callback();
        co_return;
    }
    auto reply = engine::ParseJson(r.body);
    // Rows gather in locals first, so one bad row discards the whole answer instead of leaving
    // half-filled lists.
    std::vector<std::string> i, n, s;
    bool readable = reply && reply->is_object() && reply->contains("data") && (*reply)["data"].is_array();
    if (readable)
        for (const auto& e : (*reply)["data"]) {
            std::string fbid, name, score;
            // The object test comes first because value() throws on other JSON types. A missing
            // member reads as null, which asText refuses, so a row without a score fails the
            // answer.
            if (!e.is_object() || !asText(e.value("fbid", Json()), fbid) || !asText(e.value("name", Json()), name) ||
                !asText(e.value("score", Json()), score)) {
                readable = false;
                break;
            }
            i.push_back(fbid);
            n.push_back(name);
            s.push_back(score);
        }
    // An answer of another shape leaves the lists empty; the caller still hears back.
    if (readable) {
        ids = std::move(i);
        names = std::move(n);
        scores = std::move(s);
    } else {
        Log::Warning("error: the leaderboard's answer holds no list of scores");
    }
    if (callback) callback();
}

engine::Routine Leaderboard::SubmitScore(std::string fbid, std::string name, int score) {
    const engine::Task<HttpResponse> sent = Http::Send(formPost(
        webURL + "/submitscore", field("fbid", fbid) + "&" + field("name", name) + "&" + field("score", std::to_string(score))));
    const HttpResponse r = co_await sent;
    if (!r.ok) Log::Warning("error: " + r.error);
}

REGISTER_COMPONENT(Leaderboard)
