/*
 * Holds one cloud user in a session shared by the whole process and runs its requests as
 * background coroutines. A public call that needs the network creates a Task, hands it to a
 * coroutine and returns it at once; the coroutine fills it through engine::Answer. Sign-in and
 * renewal both end in keep(), which updates session and preferences together. Other requests go
 * through Send, which renews the ID token when needed. The session can change during any co_await,
 * so code that has waited reads current() again.
 */
#include "online/CloudAuth.h"

#include "engine/base/Log.h"
#include "engine/core/BackgroundRoutines.h"
#include "engine/core/ClassState.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"

namespace Brindle {

using engine::Json;
using engine::Task;
using engine::net::Http;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

namespace {
// The ID token lives only here and is not written to the preferences. A kept user therefore starts
// a run with a uid and a refresh token but an empty idToken, the state that send() looks for.
struct Session {
    bool restored = false;
    std::string uid;
    std::string idToken;
    std::string refreshToken;
    bool anonymous = false;
};
Session session;
// Puts restored back to false, so the next current() reads the preferences again instead of going
// on with the old user.
const engine::ClassState resetSession("CloudAuth", [] { session = Session(); });

Session& current() {
    if (!session.restored) {
        session.restored = true;
        session.uid = engine::PlayerPrefs::GetString(CloudAuth::kUidKey);
        session.refreshToken = engine::PlayerPrefs::GetString(CloudAuth::kRefreshKey);
        session.anonymous = engine::PlayerPrefs::GetInt(CloudAuth::kAnonymousKey, 0) == 1;
        // A uid without a refresh token, or the reverse, is dropped as a whole. Session{true} sets
        // only restored, so the preferences are not read again on the next call.
        if (session.uid.empty() || session.refreshToken.empty()) session = Session{true};
    }
    return session;
}

// Goes through current() first, so the session already counts as restored and no later read from
// the preferences replaces these values.
void keep(const std::string& uid, const std::string& idToken, const std::string& refreshToken, bool anonymous) {
    Session& s = current();
    s.uid = uid;
    s.idToken = idToken;
    s.refreshToken = refreshToken;
    s.anonymous = anonymous;
    engine::PlayerPrefs::SetString(CloudAuth::kUidKey, uid);
    engine::PlayerPrefs::SetString(CloudAuth::kRefreshKey, refreshToken);
    engine::PlayerPrefs::SetInt(CloudAuth::kAnonymousKey, anonymous ? 1 : 0);
}

std::string endpoint(const std::string& op) {
    std::string base = engine::Settings::Get(CloudAuth::kAuthSetting);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base.empty() ? "" : base + "/v1/" + op;
}

HttpRequest post(const std::string& op, const std::string& body, const char* type = "application/json") {
    HttpRequest r;
    r.method = "POST";
    r.url = endpoint(op);
    r.headers["Content-Type"] = type;
    r.body = body;
    return r;
}

// The sign-in service's own words for what went wrong, never the answer itself (it may hold tokens).
std::string why(const HttpResponse& r) {
    // Reads two shapes: {"error":{"message":"X"}} and {"error":"X"} both give "X". Anything else
    // falls back to the transport's error text.
    if (auto j = engine::ParseJson(r.body); j && j->is_object() && j->contains("error")) {
        const Json& e = (*j)["error"];
        if (e.is_object() && e.contains("message") && e["message"].is_string()) return e["message"].get<std::string>();
        if (e.is_string()) return e.get<std::string>();
    }
    return r.error.empty() ? "the sign-in service's answer is not readable" : r.error;
}

// The tokens of a sign-in answer; false when it holds none.
bool tokensOf(const HttpResponse& r, std::string& uid, std::string& idToken, std::string& refresh) {
    if (!r.ok) return false;
    auto j = engine::ParseJson(r.body);
    if (!j || !j->is_object()) return false;
    auto text = [&](const char* k) { return j->contains(k) && (*j)[k].is_string() ? (*j)[k].get<std::string>() : ""; };
    uid = text("localId");
    idToken = text("idToken");
    refresh = text("refreshToken");
    // All three are required. An answer without a refresh token fails even though uid and idToken
    // have been filled by then, so callers must not use them after false.
    return !uid.empty() && !idToken.empty() && !refresh.empty();
}

engine::Routine signIn(HttpRequest request, bool anonymous, Task<AuthResult> out) {
    // Holds the result for a coroutine that ends without calling Set, so the caller is not left
    // waiting.
    engine::Answer<AuthResult> answer(out, AuthResult{false, "", "the sign-in was stopped"});
    if (request.url.empty()) {
        answer.Set({false, "", std::string("the setting '") + CloudAuth::kAuthSetting + "' is empty"});
        co_return;
    }
    const Task<HttpResponse> sent = Http::Send(request);
    const HttpResponse r = co_await sent;
    std::string uid, idToken, refresh;
    if (!tokensOf(r, uid, idToken, refresh)) {
        answer.Set({false, "", why(r)});
        co_return;
    }
    // Kept before the answer is set, so a caller that wakes up already sees the new user in Uid()
    // and IdToken().
    keep(uid, idToken, refresh, anonymous);
    answer.Set({true, uid, ""});
}

Task<AuthResult> startSignIn(HttpRequest request, bool anonymous, const char* name) {
    Task<AuthResult> out;
    engine::BackgroundRoutines::Start(signIn(std::move(request), anonymous, out), name);
    return out;
}

engine::Routine refresh(Task<bool> out) {
    // The bare co_return statements below rely on this fallback: they set nothing, and the caller
    // gets false.
    engine::Answer<bool> answer(out, false);
    // A copy, not a reference: after the wait it still holds the token that was sent, to compare
    // with the current one.
    Session s = current();
    if (s.refreshToken.empty() || endpoint("token").empty()) co_return;
    // This request is a form, not JSON, so the token is escaped; a "+" or "&" in it would
    // otherwise change the fields.
    const Task<HttpResponse> sent = Http::Send(post(
        "token", "grant_type=refresh_token&refresh_token=" + Http::EscapeURL(s.refreshToken),
        "application/x-www-form-urlencoded"));
    const HttpResponse r = co_await sent;
    std::string uid, idToken, token;
    if (!tokensOf(r, uid, idToken, token)) {
        engine::Log::Warning("CloudAuth: the sign-in could not be renewed (" + why(r) + ")");
        co_return;
    }
    // Another sign-in may have happened meanwhile: only that user's token is renewed.
    if (current().refreshToken != s.refreshToken) co_return;
    // The answer does not say whether the user is anonymous, so the flag is carried over from the
    // copy.
    keep(uid, idToken, token, s.anonymous);
    answer.Set(true);
}

engine::Routine anonymousSignIn(Task<AuthResult> out) {
    engine::Answer<AuthResult> answer(out, AuthResult{false, "", "the sign-in was stopped"});
    // Only an anonymous user is reused. After a network sign-in a new account is requested, and on
    // success it takes that user's place.
    if (current().anonymous && !current().refreshToken.empty()) {
        const Task<bool> renewed = CloudAuth::Refresh();
        if (co_await renewed) {
            answer.Set({true, current().uid, ""});
            co_return;
        }
    }
    // Also reached when the renewal failed. Success replaces the old anonymous uid with a new one;
    // failure leaves the session as it was.
    const Task<AuthResult> fresh =
        startSignIn(post("accounts:signUp", "{\"returnSecureToken\":true}"), true, "CloudAuth.SignUp");
    const AuthResult a = co_await fresh;
    answer.Set(a);
}

engine::Routine update(std::string displayName, Task<bool> out) {
    engine::Answer<bool> answer(out, false);
    // Passes a builder, not a finished request, because the ID token sits in the body: a second
    // attempt must read it again after the renewal. The name is captured by value, since the
    // builder runs later.
    const Task<HttpResponse> sent = CloudAuth::Send([displayName] {
        Json body{{"idToken", CloudAuth::IdToken()}, {"displayName", displayName}, {"returnSecureToken", true}};
        return post("accounts:update", engine::DumpJson(body));
    });
    const HttpResponse r = co_await sent;
    std::string uid, idToken, refresh;
    if (!tokensOf(r, uid, idToken, refresh)) {
        engine::Log::Warning("CloudAuth: the display name was not set (" + why(r) + ")");
        co_return;
    }
    answer.Set(true);
}

// The strings are taken by value because the coroutine goes on after the caller's own strings may
// be gone.
engine::Routine signInAs(std::string network, std::string accessToken, std::string displayName,
                         Task<AuthResult> out) {
    engine::Answer<AuthResult> answer(out, AuthResult{false, "", "the sign-in was stopped"});
    if (network != "Facebook") {
        const Task<AuthResult> anonymous = CloudAuth::SignInAnonymously();
        const AuthResult a = co_await anonymous;
        answer.Set(a);
        co_return;
    }
    const Task<AuthResult> signedIn = CloudAuth::SignInWithIdp(accessToken);
    const AuthResult a = co_await signedIn;
    if (a.ok) {
        const Task<bool> named = CloudAuth::UpdateProfile(displayName);
        if (!co_await named) {
            // The sign-in itself stands. If user "u1" signs in but naming fails, the result is not
            // ok and carries "u1", and Uid() answers "u1" as well.
            answer.Set({false, a.uid, "the display name could not be set"});
            co_return;
        }
    }
    answer.Set(a);
}

engine::Routine send(std::function<HttpRequest()> build, Task<HttpResponse> out) {
    HttpResponse stopped;
    stopped.error = "the request was stopped";
    engine::Answer<HttpResponse> answer(out, stopped);
    // The outcome of this renewal is not checked: if it fails, the request still goes out with an
    // empty ID token and the caller gets the service's answer.
    if (current().idToken.empty() && !current().refreshToken.empty()) {
        const Task<bool> renewed = CloudAuth::Refresh();
        co_await renewed;
    }
    const Task<HttpResponse> first = Http::Send(build());
    HttpResponse r = co_await first;
    // Sends twice at most. An expired answer to the second request is handed back as it is, and
    // when the renewal fails the caller gets the first answer.
    if (CloudAuth::Expired(r) && !current().refreshToken.empty()) {
        const Task<bool> renewed = CloudAuth::Refresh();
        if (co_await renewed) {
            const Task<HttpResponse> again = Http::Send(build());
            r = co_await again;
        }
    }
    answer.Set(r);
}
}  // namespace

std::string CloudAuth::Uid() { return current().uid; }
bool CloudAuth::IsAnonymous() { return current().anonymous; }
std::string CloudAuth::IdToken() { return current().idToken; }

// Status and text must both match, so a 401 for another reason, such as missing rights, does not
// set off a renewal.
bool CloudAuth::Expired(const HttpResponse& r) {
    if (r.status == 401 && r.body.find("Auth token is expired") != std::string::npos) return true;
    return r.status == 400 && r.body.find("TOKEN_EXPIRED") != std::string::npos;
}

Task<AuthResult> CloudAuth::SignInWithIdp(const std::string& accessToken) {
    // The value of postBody is itself a form inside the JSON, so the access token is escaped to
    // keep it within its own field.
    Json body{{"postBody", "access_token=" + Http::EscapeURL(accessToken) + "&providerId=facebook.com"},
              {"requestUri", "http://localhost"},
              {"returnSecureToken", true}};
    return startSignIn(post("accounts:signInWithIdp", engine::DumpJson(body)), false, "CloudAuth.SignInWithIdp");
}

Task<AuthResult> CloudAuth::SignInAnonymously() {
    Task<AuthResult> out;
    engine::BackgroundRoutines::Start(anonymousSignIn(out), "CloudAuth.SignInAnonymously");
    return out;
}

Task<bool> CloudAuth::UpdateProfile(const std::string& displayName) {
    Task<bool> out;
    engine::BackgroundRoutines::Start(update(displayName, out), "CloudAuth.UpdateProfile");
    return out;
}

Task<bool> CloudAuth::Refresh() {
    Task<bool> out;
    engine::BackgroundRoutines::Start(refresh(out), "CloudAuth.Refresh");
    return out;
}

// Session{true} keeps the session marked as restored. A renewal still under way then finds a
// different refresh token and does not bring the user back.
void CloudAuth::SignOut() {
    session = Session{true};
    engine::PlayerPrefs::DeleteKey(kUidKey);
    engine::PlayerPrefs::DeleteKey(kRefreshKey);
    engine::PlayerPrefs::DeleteKey(kAnonymousKey);
}

Task<AuthResult> CloudAuth::SignInAs(const std::string& network, const std::string& accessToken,
                                     const std::string& displayName) {
    Task<AuthResult> out;
    engine::BackgroundRoutines::Start(signInAs(network, accessToken, displayName, out), "CloudAuth.SignInAs");
    return out;
}

// Leaves uid and refresh token alone, so Uid() may still be empty, and without a refresh token
// Send cannot renew this one.
void CloudAuth::UseIdToken(const std::string& idToken) { current().idToken = idToken; }

// The builder may run twice, and after the caller has returned, so whatever it captures must live
// until the task is done.
Task<HttpResponse> CloudAuth::Send(std::function<HttpRequest()> build) {
    Task<HttpResponse> out;
    engine::BackgroundRoutines::Start(send(std::move(build), out), "CloudAuth.Send");
    return out;
}

}  // namespace Brindle
