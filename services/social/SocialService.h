#pragma once
// The social-network stand-in: accounts from a file, their sign-in with read
// permissions, the graph calls the game makes (the player's profile and
// friends, pictures, feed posts, invitations, the ids in the maker's other
// apps, app events), the token check the cloud stand-in asks for, the partner
// game's wizard check and the news feed. With the test side on (/_admin/) a
// test reads what was posted and sets the news item and the partner's answers.
// Every call arrives through Handle, from the loopback front or a test.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/io/JsonFields.h"
#include "services/cloud/CloudService.h"

namespace farmsocial {

using Json = engine::Json;
using Request = farmcloud::CloudRequest;
using Response = farmcloud::CloudResponse;

struct Options {
    std::string accountsFile;  // {"accounts": [...]}
    bool admin = false;
    std::string appId = "brindle-farm";  // the game's app at this network (app events, token check)
};

class SocialService {
public:
    explicit SocialService(Options options);
    // False (with why) when the accounts file cannot be read or is malformed.
    bool Load(std::string& why);
    // Accounts given directly (tests, benchmarks); the same form as the file.
    bool SetAccounts(const Json& document, std::string& why);
    Response Handle(const Request& request);

    // The read permissions an account can grant.
    static const std::set<std::string>& KnownPermissions();
    static constexpr size_t kRecorded = 200;    // posts, requests and events kept for the test side
    static constexpr size_t kMaxTokens = 1000;  // live sessions; the oldest goes first

private:
    struct Account {
        std::string id, user, password, firstName, lastName, email;
        bool hasEmail = false;
        std::vector<std::string> friends;
        Json apps = Json::array();
    };
    struct Session {
        std::string accountId;
        std::set<std::string> granted;
        uint64_t serial = 0;
    };

    Response login(const Request& r);
    Response me(const Session& s, const std::map<std::string, std::string>& query);
    Response picture(const std::string& id, const Request& r);
    Response admin(const Request& r, const std::string& path);
    const Session* sessionOf(const Request& r, const std::map<std::string, std::string>& query) const;
    void record(std::vector<Json>& list, Json entry);

    Options options_;
    std::mutex mutex_;
    std::map<std::string, Account> accounts_;     // by id
    std::map<std::string, std::string> byUser_;   // user name -> id
    std::map<std::string, Session> sessions_;     // token digest -> session
    uint64_t serial_ = 0;
    std::vector<Json> feed_, requests_, events_;
    Json news_;                                   // null: no news
    std::set<std::string> partnerYes_;
};

// The picture served for an account: a small PNG of one colour made from the id.
std::string PicturePng(const std::string& id, int size);

}  // namespace farmsocial
