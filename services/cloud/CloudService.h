#pragma once
// The cloud stand-in: everything the game's online agents talk to, answered
// from one state on this machine. The sign-in service (/auth/v1/), the
// realtime database's REST form with its rules (/db/), the cloud functions
// (/functions/), the Parse-kind back end (/parse/), the older leaderboard
// (/leaderboard/) and, when switched on, a test side that bypasses the rules
// (/_admin/). The transport (services/cloud/HttpFront.h) hands each request to
// Handle; tests and benchmarks may call it directly.
//
// Everything lives in a database (services/cloud/Storage.h); the sign-in and
// test-side parts are also kept in memory, the database's tree is read per
// request. A request's changes are committed together, and a change that could
// not be stored is answered 503 with nothing of it kept.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/cloud/Storage.h"
#include "services/cloud/Tree.h"

namespace farmcloud {

struct Options {
    std::string dataFile;         // the database (services/cloud/Storage.h); memory only when empty
    double giftDelaySeconds = 86400.0;
    std::string newestBuild = "0";
    std::map<std::string, bool> events;
    std::string idpUrl;           // where other sign-in tokens are checked
    bool testIdentities = false;  // a token "test:" + id is that identity
    bool admin = false;
    std::string parseApplicationId;
    std::string parseRestApiKey;
};

struct CloudRequest {
    std::string method;
    std::string target;                         // the path and query as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct CloudResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

// The server clock in milliseconds: the machine's, or frozen, plus what the test side advanced.
class Clock {
public:
    int64_t NowMs() const;
    void Freeze();
    void Run();
    void Advance(double seconds);
    bool Frozen() const { return frozen_; }

private:
    int64_t offsetMs_ = 0;
    bool frozen_ = false;
    int64_t frozenAt_ = 0;
};

class CloudService {
public:
    explicit CloudService(Options options);
    CloudResponse Handle(const CloudRequest& request);
    Clock& clock() { return clock_; }
    const Options& options() const { return options_; }
    // False (with why) when the data file exists but cannot be read.
    bool Load(std::string& why);
    // What the request would be refused with before its body is read: a
    // database write without a live ID token, a Parse-kind call without its
    // keys. Nothing when the body is needed to tell.
    std::optional<CloudResponse> Admit(const std::string& method, const std::string& target,
                                       const std::map<std::string, std::string>& headers);
    // Tests: every write to the database fails from now on (true), or works again.
    void RefuseWrites(bool refuse) {
        std::lock_guard<std::mutex> lock(mutex_);
        storage_.RefuseWrites(refuse);
    }

    static constexpr size_t kRequestLog = 200;
    static constexpr size_t kLoggedBody = 64 * 1024;  // the log keeps this much of each body
    static constexpr size_t kMaxPayload = 64;  // characters of a gift's payload
    // The largest request body: a cloud save is some 100 KB, a save that has grown
    // for years some times that.
    static constexpr size_t kMaxBody = 2u * 1024 * 1024;

    // Who sent a request: the user its ID token names.
    struct Caller {
        bool signedIn = false;
        bool expired = false;
        std::string uid;
        bool anonymous = false;
        std::string facebookId;
        std::vector<std::string> privateIds;  // the Private ids this user claimed
    };

private:
    // ---- parts (each answers one prefix) ----
    CloudResponse auth(const std::string& op, const CloudRequest& r);
    CloudResponse database(const Path& path, const std::multimap<std::string, std::string>& params,
                           const std::string& method, bool rules);
    CloudResponse functions(const std::string& name, const std::multimap<std::string, std::string>& params,
                            const std::string& method, const CloudRequest& r);
    CloudResponse parse(const Path& path, const std::multimap<std::string, std::string>& params,
                        const std::string& method, const CloudRequest& r);
    CloudResponse leaderboard(const std::string& op, const CloudRequest& r);
    CloudResponse admin(const Path& path, const std::multimap<std::string, std::string>& params,
                        const std::string& method, const CloudRequest& r);

    // ---- sign-in ----
    Json issueTokens(const std::string& uid);
    Caller callerOf(const std::string& idToken) const;
    Caller bearer(const CloudRequest& r) const;
    std::vector<std::string> socialIds(const Caller& c, const std::string& network) const;
    bool owns(const Caller& c, const std::string& key) const;
    std::optional<std::string> identityOf(const std::string& accessToken, std::string& why);

    // ---- the rules ----
    struct Verdict {
        int status = 200;
        std::string error;
        Json extra;
    };
    bool canRead(const Caller& c, const Path& path, const Query& q) const;
    Verdict checkWrite(const Caller& c, const Json& before, const Json& after, const std::vector<Path>& written);
    Verdict checkNode(const Caller& c, const Path& node, const Json& before, const Json& after,
                      const Json& beforeTree);
    Verdict checkGift(const Caller& c, const Path& node, const Json& before, const Json& after,
                      const Json& beforeTree);

    CloudResponse route(const CloudRequest& r, const Path& segments, const std::string& rawQuery,
                        const std::string& method);
    // The node of the kept state at a path, marked as changed by this request.
    Json& touch(const Path& path);
    void erase(const Path& path);
    // The request's changes in one transaction; false when they were not stored
    // (and then they are undone here too).
    bool commit(std::string& why);
    void undo();
    std::vector<std::string> claimedIds(const std::string& uid) const;

    Options options_;
    Clock clock_;
    int64_t writeTime_ = 0;  // the server time of the database write being checked
    PushKeys pushKeys_;
    mutable Storage storage_;
    // users, identities, tokens, parse, minigames, ore, leaderboard, forced,
    // eventReplies, newestBuild: kept whole in memory as well (the database's
    // tree "db" only in the storage).
    Json state_;
    std::map<Path, Json> touched_;  // this request's changed rows, as they were
    std::optional<Json> body_;      // this request's body read as JSON (outside the lock)
    const std::string* rawBody_ = nullptr;  // and as it came
    std::deque<Json> requests_;
    std::mutex mutex_;
};

// ---- helpers shared by the parts ----
std::string PercentDecode(const std::string& text, bool plusIsSpace);
std::multimap<std::string, std::string> ParseForm(const std::string& text);
std::string Param(const std::multimap<std::string, std::string>& params, const std::string& key);
CloudResponse JsonAnswer(int status, const Json& body);
CloudResponse Error(int status, const std::string& message);
std::string RandomToken(size_t bytes);
std::string Sha256Hex(const std::string& text);

}  // namespace farmcloud
