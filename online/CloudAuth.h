#pragma once
// The cloud project's sign-in: the user's ID token (an hour's proof of who is
// asking, sent with every database, function and leaderboard request) and the
// refresh token that gets the next one. The refresh token and the user are
// kept in the preferences, so a later run, an anonymous player's too, is the
// same cloud user. Tokens are never logged.
//
// Addresses: the setting "services.firebase.authUrl" (the sign-in service,
// "<url>/v1/accounts:signInWithIdp", ":signUp", ":update", "<url>/v1/token").
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/Http.h"

namespace Brindle {

struct AuthResult {
    bool ok = false;
    std::string uid;    // the cloud user, when ok
    std::string error;  // why not
};

class CloudAuth {
public:
    static constexpr const char* kAuthSetting = "services.firebase.authUrl";
    // Preference keys of the kept sign-in.
    static constexpr const char* kUidKey = "cloud_uid";
    static constexpr const char* kRefreshKey = "cloud_refresh_token";
    static constexpr const char* kAnonymousKey = "cloud_anonymous";

    // The signed-in cloud user ("" when none, in this run or kept from an earlier one).
    static std::string Uid();
    static bool IsAnonymous();
    // The current ID token; "" before a sign-in or a refresh of this run.
    static std::string IdToken();

    // Signs in with the social network's access token (provider facebook.com):
    // one cloud user per identity.
    static engine::Task<AuthResult> SignInWithIdp(const std::string& accessToken);
    // Signs in without an identity: the kept anonymous user when its refresh
    // token still works, else a new one.
    static engine::Task<AuthResult> SignInAnonymously();
    // Sets the signed-in user's display name.
    static engine::Task<bool> UpdateProfile(const std::string& displayName);
    // A new ID token from the refresh token.
    static engine::Task<bool> Refresh();
    // Forgets the user, also in the preferences.
    static void SignOut();
    // Takes an ID token got elsewhere as this run's (the harness's finished
    // sign-in without the network); nothing is stored.
    static void UseIdToken(const std::string& idToken);
    // The cloud sign-in for a social network's player: with "Facebook" the
    // network's access token and then the display name, with any other
    // network an anonymous user.
    static engine::Task<AuthResult> SignInAs(const std::string& network, const std::string& accessToken,
                                             const std::string& displayName);

    // Sends a request built with the current ID token; when the service says
    // the token expired, the token is refreshed and the request built and sent
    // once more. A kept user without an ID token of this run refreshes first.
    static engine::Task<engine::net::HttpResponse> Send(std::function<engine::net::HttpRequest()> build);
    // Whether an answer says the ID token has expired.
    static bool Expired(const engine::net::HttpResponse& r);
};

}  // namespace Brindle
