/*
 * Implements the social network client over plain HTTP requests to a configurable address, with
 * SocialNetScreen in place of the network's own dialogs. Sign-in, share and invitation first wait
 * for the player's answer on the screen and then call send, which adds the session token and turns
 * the HTTP response into a NetResult. The token lives in token_ and is mirrored in PlayerPrefs, so
 * a newly built client resumes the session. Callbacks that outlast a call hold the client weakly
 * and check that it still exists before using it.
 */
#include "online/StandInSocialClient.h"

#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/render/Sprite.h"
#include "online/ServiceSettings.h"
#include "online/SocialNetScreen.h"

namespace Brindle {

using engine::Json;

namespace {
std::shared_ptr<SocialNetClient> installed;
// After a reset, the next Installed call builds a new client, which reads the stored session
// again.
const engine::ClassState resetClient("SocialNetClient", [] { installed.reset(); });

// Request paths begin with "/", so trailing slashes are cut: "base/" and "/me" join as "base/me".
// A setting made of slashes alone becomes empty, which send treats as no address.
std::string graphBase() {
    std::string base = engine::Settings::Get(StandInSocialClient::kGraphSetting);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string appId() {
    std::string id = ServiceSettings::Text("facebook", "appId");
    return id.empty() ? "brindle-farm" : id;
}

// The error text of a failed answer: the network's message, else the transport's.
std::string errorOf(const engine::net::HttpResponse& r) {
    // A body of {"error": {"message": "Expired"}} gives "Expired". Without such a message the
    // transport's error is used, and if that is empty too, a text such as "status 503".
    if (auto j = engine::ParseJson(r.body); j && j->is_object() && j->contains("error") && (*j)["error"].is_object()) {
        const Json& e = (*j)["error"];
        if (e.contains("message") && e["message"].is_string()) return e["message"].get<std::string>();
    }
    return r.error.empty() ? "status " + std::to_string(r.status) : r.error;
}

// Delivers a result through the World's queue instead of calling done from inside send.
void later(SocialNetClient::Done done, NetResult r) {
    engine::World::Get().Post([done, r] { done(r); });
}

NetResult cancelled() {
    NetResult r;
    // The flag and the raw text both say cancelled, for receivers that look at just one of them.
    // The error stays empty, so an empty error alone does not mean success.
    r.cancelled = true;
    r.rawResult = "{\"cancelled\": true}";
    return r;
}
}  // namespace

std::shared_ptr<SocialNetClient> SocialNetClient::Installed() {
    if (!installed) installed = std::make_shared<StandInSocialClient>();
    return installed;
}

void SocialNetClient::Install(std::shared_ptr<SocialNetClient> client) { installed = std::move(client); }

StandInSocialClient::StandInSocialClient() {
    // The stored token decides whether there is a session to resume; LogOut deletes both keys.
    if (engine::PlayerPrefs::HasKey(kTokenPref)) {
        token_.tokenString = engine::PlayerPrefs::GetString(kTokenPref);
        token_.userId = engine::PlayerPrefs::GetString(kUserPref);
    }
}

void StandInSocialClient::Init(std::function<void()> onInitComplete) {
    // Set before the callback is posted, so the callback already finds the client initialised.
    initialized_ = true;
    if (onInitComplete) engine::World::Get().Post(std::move(onInitComplete));
}

// The one way to the server for sign-in, graph requests, posts and events. It reports every
// outcome through done and captures nothing of the client, so a request in flight does not depend
// on the client's life.
void StandInSocialClient::send(const std::string& method, const std::string& path, const Json& body,
                               Done done) const {
    const std::string base = graphBase();
    // With no address or no network the request is not attempted; a missing address is the one
    // named when both apply.
    if (base.empty() || !engine::Device::IsReachable()) {
        NetResult r;
        r.error = base.empty() ? "no social network address (services.facebook.graphUrl)" : "no network";
        later(done, r);
        return;
    }
    engine::net::HttpRequest req;
    req.method = method;
    req.url = base + path;
    req.timeoutSeconds = 10.0f;
    if (!token_.tokenString.empty()) req.headers["Authorization"] = "Bearer " + token_.tokenString;
    // For "GET" the body argument is ignored, so callers pass an empty object.
    if (method != "GET") {
        req.headers["Content-Type"] = "application/json";
        req.body = engine::DumpJson(body);
    }
    engine::net::Http::Send(req, [done](const engine::net::HttpResponse& r) {
        NetResult out;
        if (!r.ok) out.error = errorOf(r);
        // The body is kept for failed requests too, next to the error text.
        out.rawResult = r.body;
        done(out);
    });
}

void StandInSocialClient::LogInWithReadPermissions(const std::vector<std::string>& permissions, Done done) {
    auto self = weak_from_this();
    SocialNetScreen::OpenLogin(permissions, [self, permissions, done](bool ok, const std::string& user,
                                                                      const std::string& password) {
        auto client = self.lock();
        // A client that went away while the screen was open is reported like a cancel, because
        // nobody is left to send the request.
        if (!ok || !client) {
            done(cancelled());
            return;
        }
        Json body{{"user", user}, {"password", password}, {"permissions", permissions}};
        client->send("POST", "/oauth/login", body, [self, done](const NetResult& r) {
            auto client = self.lock();
            // Without the client the network's answer is still passed on, but no session is
            // stored.
            if (!client) return done(r);
            auto& token_ = client->token_;
            if (r.error.empty()) {
                auto j = engine::ParseJson(r.rawResult);
                // A missing member reads as null and fails is_string, so token and user id are
                // taken over together or not at all.
                if (j && j->is_object() && (*j)["access_token"].is_string() && (*j)["user_id"].is_string()) {
                    token_.tokenString = (*j)["access_token"].get<std::string>();
                    token_.userId = (*j)["user_id"].get<std::string>();
                    engine::PlayerPrefs::SetString(kTokenPref, token_.tokenString);
                    engine::PlayerPrefs::SetString(kUserPref, token_.userId);
                }
            } else {
                // A refused sign-in leaves the session that was there before unchanged.
                engine::Log::Info("StandInSocialClient: the sign-in was refused: " + r.error);
            }
            done(r);
        });
    });
}

void StandInSocialClient::API(const std::string& query, const std::string& method, const Json& form, Done done) {
    auto self = weak_from_this();
    // The path is given its leading slash when it lacks one: "me" becomes "/me" and an empty query
    // "/". LogOut runs before done, so the receiver already sees the ended session.
    send(method, query.empty() || query[0] != '/' ? "/" + query : query, form, [self, done](const NetResult& r) {
        // A session the network no longer knows is over.
        if (auto client = self.lock(); client && r.error.find("valid access token") != std::string::npos)
            client->LogOut();
        done(r);
    });
}

void StandInSocialClient::FeedShare(const FeedPost& post, Done done) {
    auto self = weak_from_this();
    SocialNetScreen::OpenShare(post, [self, post, done](bool ok, const std::string&, const std::string&) {
        auto client = self.lock();
        if (!ok || !client) {
            done(cancelled());
            return;
        }
        // The network's answer goes to done as it comes, so a failed post shows up as an error and
        // not as a cancel.
        client->send("POST", "/me/feed",
             Json{{"link", post.link}, {"name", post.linkName}, {"caption", post.caption},
                  {"description", post.description}, {"picture", post.picture}},
             done);
    });
}

void StandInSocialClient::AppRequest(const std::string& message, Done done) {
    // The dialog lists the player's friends, asked first.
    auto self = weak_from_this();
    send("GET", "/me?fields=friends.fields(first_name,last_name)", Json::object(),
         [self, message, done](const NetResult& r) {
             // If the friends cannot be fetched, no dialog opens and the caller gets that error.
             if (!r.error.empty()) {
                 done(r);
                 return;
             }
             std::vector<std::string> ids, names;
             if (auto j = engine::ParseJson(r.rawResult); j && j->is_object() && j->contains("friends"))
                 for (const Json& f : (*j)["friends"].value("data", Json::array()))
                     if (f.is_object() && f.contains("id") && f["id"].is_string()) {
                         // Both lists grow together, so a friend without a text id is neither
                         // shown nor invited. The screen gets the names, while the ids wait in the
                         // callback for the request.
                         ids.push_back(f["id"].get<std::string>());
                         names.push_back(f.value("first_name", "") + " " + f.value("last_name", ""));
                     }
             SocialNetScreen::OpenInvite(message, names, [self, ids, message, done](bool ok, const std::string&,
                                                                                     const std::string&) {
                 auto client = self.lock();
                 if (!ok || !client) {
                     done(cancelled());
                     return;
                 }
                 client->send("POST", "/me/apprequests", Json{{"message", message}, {"to", ids}}, done);
             });
         });
}

// Memory and PlayerPrefs are cleared together; a token left in the preferences would bring the
// session back with the next client.
void StandInSocialClient::LogOut() {
    token_ = NetAccessToken();
    engine::PlayerPrefs::DeleteKey(kTokenPref);
    engine::PlayerPrefs::DeleteKey(kUserPref);
}

void StandInSocialClient::ActivateApp() { LogAppEvent("fb_mobile_activate_app", Json::object()); }

void StandInSocialClient::LogAppEvent(const std::string& name, const Json& parameters) {
    // Nobody waits for an event: a failure is logged and the event is not sent again.
    send("POST", "/" + appId() + "/activities", Json{{"event", name}, {"params", parameters}},
         [name](const NetResult& r) {
             if (!r.error.empty()) engine::Log::Info("StandInSocialClient: the app event " + name + " was not taken: " + r.error);
         });
}

void StandInSocialClient::LoadPicture(const std::string& url, PictureSlot done) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test for the two schemes.
    if (!engine::Device::IsReachable() || (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)) return;
    engine::net::Http::Send(engine::net::HttpRequest{"GET", url}, [done](const engine::net::HttpResponse& r) {
        if (!r.ok) return;
        auto t = engine::Texture2D::FromEncoded(r.body, "SocialPicture");
        if (t && t->loaded() && done) done(t);
    });
}

}  // namespace Brindle
