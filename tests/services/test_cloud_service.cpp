// The cloud stand-in by itself: its rules over two players, its database
// writes and queries, its sign-in, the Parse-kind back end and the test side.
#include <gtest/gtest.h>

#include "engine/io/JsonText.h"
#include "services/cloud/CloudService.h"
#include "services/cloud/Tree.h"

using engine::Json;
using farmcloud::CloudRequest;
using farmcloud::CloudService;

namespace {

// A seasonal creature's record as the game writes it.
const std::string kBoss =
    R"({"bossId":"santa01","isActive":false,"hp":0,"delay":"2031-10-31T20:00:00Z","posX":1.5,"posY":0,"posZ":-3})";

// Calls the service in this process through Handle(), with no socket between, which lets a test
// freeze or advance its clock and make its storage fail. GoogleTest builds a new fixture for each
// test, so users, tokens and records start empty and tests do not depend on each other's order.
// The helpers come in layers: call() sends a request, facebook() and anonymous() sign a player in
// through it, and db() sends a database request as such a player.
class CloudServiceTest : public ::testing::Test {
protected:
    CloudServiceTest() : service(options()) {}
    static farmcloud::Options options() {
        farmcloud::Options o;
        // Opens the /_admin/ paths, through which the tests look into the database past the
        // players' rules.
        o.admin = true;
        // Lets an access token of the form test:a sign in as identity a without being checked
        // anywhere else.
        o.testIdentities = true;
        // The gift test counts on this value: 59.9 seconds after a gift is too early for the next
        // one.
        o.giftDelaySeconds = 60;
        o.parseApplicationId = "app";
        o.parseRestApiKey = "rest";
        return o;
    }
    farmcloud::CloudResponse call(const std::string& method, const std::string& target, const std::string& body = "",
                                  std::map<std::string, std::string> headers = {}) {
        // Header names reach the service just as the test wrote them, which is why the tests give
        // them in lower case.
        CloudRequest r{method, target, std::move(headers), body};
        return service.Handle(r);
    }
    // A body that is not JSON becomes a default Json, so a comparison fails instead of the parse.
    Json json(const farmcloud::CloudResponse& r) { return engine::ParseJson(r.body).value_or(Json()); }

    struct User {
        std::string uid, token;
    };
    User facebook(const std::string& id) {
        Json t = json(call("POST", "/auth/v1/accounts:signInWithIdp",
                           Json{{"postBody", "access_token=test:" + id + "&providerId=facebook.com"}}.dump()));
        // get() throws when the reply lacks the member, so a refused sign-in ends the test here
        // and does not go on with empty ids.
        return {t["localId"].get<std::string>(), t["idToken"].get<std::string>()};
    }
    User anonymous() {
        Json t = json(call("POST", "/auth/v1/accounts:signUp", "{}"));
        return {t["localId"].get<std::string>(), t["idToken"].get<std::string>()};
    }
    // Returns just the status, for tests of the rules. A null who sends no auth parameter, which
    // makes the caller signed out. The token follows the query: orderBy=x with a user gives a
    // target ending in ?orderBy=x&auth= and the token. An empty path addresses the root of the
    // tree as /db/.json.
    int db(const std::string& method, const std::string& path, const User* who, const std::string& body = "",
           const std::string& query = "") {
        std::string target = "/db/" + path + ".json?" + query + (who ? (query.empty() ? "" : "&") + std::string("auth=") + who->token : "");
        return call(method, target, body).status;
    }
    // Builds a gift that passes the rules when sender is the caller and receiver owns the inbox;
    // the refused cases change one thing about it. The .sv member asks the server to put in its
    // own time.
    Json gift(const std::string& sender, const std::string& receiver, const std::string& payload = "Corn=1") {
        return Json{{"sender", sender},
                    {"receiver", receiver},
                    {"payload", payload},
                    {"createdAt", {{".sv", "timestamp"}}},
                    {"accept_status", "N"}};
    }

    CloudService service;
};

}  // namespace

// The uid follows the identity, while each sign-in gives a new token. An anonymous sign-up has no
// identity to come back to, so two of them are two users.
TEST_F(CloudServiceTest, OneCloudUserPerIdentityAndTheTokenAnswersForIt) {
    User a = facebook("a"), again = facebook("a"), b = facebook("b");
    EXPECT_EQ(a.uid, again.uid);
    EXPECT_NE(a.uid, b.uid);
    EXPECT_NE(a.token, again.token);
    EXPECT_EQ(anonymous().uid == anonymous().uid, false);
    // Tokens that are not test identities are checked at the identity service, and there is none.
    auto refused = call("POST", "/auth/v1/accounts:signInWithIdp",
                        Json{{"postBody", "access_token=forged&providerId=facebook.com"}}.dump());
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(json(refused)["error"]["message"], "INVALID_IDP_RESPONSE");
    // The same test identity under another provider: the form of the token alone is not enough.
    auto other = call("POST", "/auth/v1/accounts:signInWithIdp",
                      Json{{"postBody", "access_token=test:a&providerId=google.com"}}.dump());
    EXPECT_EQ(other.status, 400);
}

TEST_F(CloudServiceTest, EachRuleOverTwoPlayers) {
    User a = facebook("a"), b = facebook("b");
    User c = anonymous(), d = anonymous();
    const std::string A = a.uid, B = b.uid;
    // c claims dev1 before the cases run. That makes it a taken id when d tries for it, and c's
    // own when Private_dev1 is written.
    ASSERT_EQ(db("PUT", "Private/dev1", &c, "\"" + c.uid + "\""), 200);
    // An empty what carries on from the case above it, and a null who is a signed-out caller.
    struct Case {
        const char* what;
        const User* who;
        std::string method, path, body, query;
        int status;
    };
    // The cases run in this order on one database, so later ones meet what earlier ones stored:
    // the score is already 5 when another player tries to write 9. A broken rule is answered with
    // 401 to signed-in players too. In the query, %22%24value%22 is the JSON string "$value".
    const Case cases[] = {
        {"a player writes and reads its own save", &a, "PUT", "Save/" + A, R"({"PlayerProfile":{"x":1}})", "", 200},
        {"", &a, "GET", "Save/" + A, "", "", 200},
        {"no other player reads it", &b, "GET", "Save/" + A, "", "", 401},
        {"nor writes it", &b, "PUT", "Save/" + A, "{}", "", 401},
        {"nobody signed out reads anything", nullptr, "GET", "UserInfo", "", "", 401},
        {"a player's own user record", &a, "PUT", "UserInfo/" + A, R"({"uid":"a"})", "", 200},
        {"every signed-in player reads user records", &b, "GET", "UserInfo/" + A, "", "", 200},
        {"but writes only its own", &b, "PATCH", "UserInfo/" + A, R"({"uid":"b"})", "", 401},
        {"an own score", &a, "PUT", "Score/AllTime/" + A, "5", "", 200},
        {"a score is a number", &a, "PUT", "Score/AllTime/" + A, "\"lots\"", "", 401},
        {"another's score", &b, "PUT", "Score/AllTime/" + A, "9", "", 401},
        {"scores are read by all", &b, "GET", "Score/AllTime", "", "orderBy=%22%24value%22&limitToLast=3", 200},
        {"the own identity's map entry", &a, "PUT", "Facebook/a", "\"" + A + "\"", "", 200},
        {"naming another user there", &a, "PUT", "Facebook/a", "\"" + B + "\"", "", 401},
        {"another identity's entry", &a, "PUT", "Facebook/b", "\"" + A + "\"", "", 401},
        {"a claimed private id", &d, "PUT", "Private/dev1", "\"" + d.uid + "\"", "", 401},
        {"a free private id", &d, "PUT", "Private/dev2", "\"" + d.uid + "\"", "", 200},
        {"only anonymous players claim one", &a, "PUT", "Private/dev3", "\"" + A + "\"", "", 401},
        {"the identity's own REST keys", &a, "PATCH", "UserInfo/Facebook_a", R"({"uid":"a"})", "", 200},
        {"", &a, "PUT", "Score/Facebook/Facebook_a", R"({"score":3})", "", 200},
        {"not another identity's", &b, "PUT", "Score/Facebook/Facebook_a", R"({"score":99})", "", 401},
        {"nor under another network", &a, "PUT", "Score/Private/Facebook_a", R"({"score":99})", "", 401},
        {"a claimed id's REST keys", &c, "PUT", "Save/Private_dev1", R"({"A":{"x":1}})", "", 200},
        {"", &d, "PUT", "Save/Private_dev1", R"({"A":{"x":2}})", "", 401},
        {"the park's shared records", &b, "PUT", "BossData/santa01", kBoss, "", 200},
        {"", nullptr, "GET", "BossData/santa01", "", "", 401},
        {"nothing else", &a, "PUT", "Elsewhere/x", "1", "", 401},
        {"not the whole tree", &a, "PUT", "", "{}", "", 401},
        {"nor a whole top node", &a, "GET", "Save", "", "", 401},
    };
    for (const auto& k : cases)
        EXPECT_EQ(db(k.method, k.path, k.who, k.body, k.query), k.status)
            << k.what << ": " << k.method << " " << k.path;
}

// One valid record is varied a member at a time, so that each refusal can be put down to one rule.
TEST_F(CloudServiceTest, TheSharedCreaturesTakeOnlyRecordsOfTheirShape) {
    User a = facebook("a");
    const Json whole = Json::parse(kBoss);
    // Copies the valid record and changes one member: a null value takes the member out, any other
    // sets or adds it. with("hp", -1) is the santa01 record with -1 hit points and nothing else
    // altered.
    auto with = [&](const char* member, Json value) {
        Json r = whole;
        if (value.is_null()) r.erase(member);
        else r[member] = std::move(value);
        return r.dump();
    };
    struct Case {
        const char* what;
        std::string method, path, body;
        int status;
    };
    Json pumpkin = whole;
    // A bossId that is present has to match the key in the path, so a record for b_pumpkin01 needs
    // its own. The case "another creature's id" shows the mismatch refused.
    pumpkin["bossId"] = "b_pumpkin01";
    // Several values sit just outside a type. 3000000000 is a whole number but over the 2147483647
    // of a 32-bit int, 1e300 is far over the largest float of about 3.4e38, and 30 February is
    // well formed but no day. A PATCH is judged by the record it would leave, so a lone good
    // member passes and taking one away does not.
    const Case cases[] = {
        {"the whole record", "PUT", "BossData/santa01", kBoss, 200},
        {"another creature's", "PUT", "BossData/b_pumpkin01", pumpkin.dump(), 200},
        {"without its id", "PUT", "BossData/santa01", with("bossId", nullptr), 200},
        {"one member changed", "PATCH", "BossData/santa01", R"({"hp":19,"isActive":true})", 200},
        {"a member missing", "PUT", "BossData/santa01", with("delay", nullptr), 401},
        {"a member more", "PUT", "BossData/santa01", with("owner", "me"), 401},
        {"hit points as text", "PUT", "BossData/santa01", with("hp", "3"), 401},
        {"negative hit points", "PUT", "BossData/santa01", with("hp", -1), 401},
        {"a fraction of a hit point", "PUT", "BossData/santa01", with("hp", 1.5), 401},
        {"hit points past an int", "PUT", "BossData/santa01", with("hp", 3000000000LL), 401},
        {"standing as text", "PUT", "BossData/santa01", with("isActive", "yes"), 401},
        {"a moment that is no date", "PUT", "BossData/santa01", with("delay", "2031-02-30T00:00:00Z"), 401},
        {"a moment as a number", "PUT", "BossData/santa01", with("delay", 5), 401},
        {"a place past a float", "PUT", "BossData/santa01", with("posX", 1e300), 401},
        {"another creature's id", "PUT", "BossData/santa01", with("bossId", "b_pumpkin01"), 401},
        {"one member made wrong", "PATCH", "BossData/santa01", R"({"hp":"lots"})", 401},
        {"a member taken away", "PATCH", "BossData/santa01", R"({"posY":null})", 401},
        {"the record removed", "DELETE", "BossData/santa01", "", 401},
        {"all of them replaced by one", "PUT", "BossData", Json{{"santa01", whole}}.dump(), 401},
    };
    for (const auto& k : cases)
        EXPECT_EQ(db(k.method, k.path, &a, k.body), k.status) << k.what;
    // 19 comes from the PATCH in the fourth case, the last one that is accepted. Any other number
    // here means that a refused write got through.
    EXPECT_EQ(json(call("GET", "/_admin/db/BossData/santa01.json"))["hp"], 19) << "the refused writes changed nothing";
    // The test side writes any shape (a scenario's starting record).
    EXPECT_EQ(call("PUT", "/_admin/db/BossData/b_pumpkin01.json", R"({"hp":3})").status, 200);
}

// Tries three kinds of write while storing fails: a save, a sign-up and a function's record. Each
// has to be answered with 503 and leave nothing in memory, or the service would go on answering
// with data that a restart loses.
TEST_F(CloudServiceTest, AWriteThatCouldNotBeStoredIsAnswered503AndNotKept) {
    User a = facebook("a");
    ASSERT_EQ(db("PUT", "Save/" + a.uid, &a, R"({"A":{"x":1}})"), 200);
    service.RefuseWrites(true);  // the disk fails from now on
    auto refused = call("PUT", "/db/Save/" + a.uid + ".json?auth=" + a.token, R"({"A":{"x":2}})");
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(json(refused)["error"], "the write could not be stored");
    EXPECT_EQ(db("GET", "Save/" + a.uid + "/A/x", &a), 200);
    EXPECT_EQ(json(call("GET", "/db/Save/" + a.uid + "/A/x.json?auth=" + a.token)), 1) << "the old save stands";
    // A sign-in is a write too: refused, and nothing of it is kept in memory either.
    auto signUp = call("POST", "/auth/v1/accounts:signUp", "{}");
    EXPECT_EQ(signUp.status, 503);
    EXPECT_FALSE(json(signUp).contains("idToken"));
    auto mine = call("POST", "/functions/minigamecreate", R"({"uid":"a","type":"mine1"})",
                     {{"authorization", "Bearer " + a.token}});
    EXPECT_EQ(mine.status, 503);

    service.RefuseWrites(false);
    // Read after storing works again, so the null speaks for the record itself and not for the
    // failing storage.
    EXPECT_TRUE(json(call("GET", "/functions/minigameread?uid=a&type=mine1", "",
                          {{"authorization", "Bearer " + a.token}})).is_null())
        << "the refused record was not kept as if stored";
    // The Facebook user a took the first number. Had the refused sign-up used one up, this would
    // be anon-3.
    EXPECT_EQ(anonymous().uid, "anon-2") << "the refused sign-up left no user behind";
    // The very write that was refused above goes through now, so the failure left nothing blocked.
    EXPECT_EQ(db("PUT", "Save/" + a.uid, &a, R"({"A":{"x":2}})"), 200);
}

TEST_F(CloudServiceTest, AMultiPathUpdateIsAllOrNothing) {
    User a = facebook("a"), b = facebook("b");
    // A PATCH at the root takes whole paths as member names, and the rules are applied to each
    // path. That is why it passes here, although a PUT of the root is refused.
    Json both{{"Facebook/a", a.uid}, {"UserInfo/" + a.uid, {{"uid", "a"}}}};
    EXPECT_EQ(db("PATCH", "", &a, both.dump()), 200);
    // The first path is a's own and would pass alone; the second lies in b's save. The one refusal
    // has to hold back both, so note must not turn up.
    Json trespass{{"UserInfo/" + a.uid + "/note", "x"}, {"Save/" + b.uid, {{"A", 1}}}};
    EXPECT_EQ(db("PATCH", "", &a, trespass.dump()), 401);
    EXPECT_FALSE(json(call("GET", "/_admin/db/UserInfo/" + a.uid + ".json")).contains("note"));
    // Overlapping paths and member names that are no keys are refused as such.
    EXPECT_EQ(db("PATCH", "", &a, Json{{"UserInfo/" + a.uid, 1}, {"UserInfo/" + a.uid + "/x", 2}}.dump()), 400);
    EXPECT_EQ(db("PATCH", "", &a, Json{{"UserInfo/" + a.uid + "/a.b", 1}}.dump()), 400);
}

TEST_F(CloudServiceTest, GiftsFollowTheirRulesAndTheDelay) {
    User a = facebook("a"), b = facebook("b"), c = facebook("c");
    // Gifts lie under the uid of their receiver, so this is a's inbox, and b and c are the
    // senders.
    const std::string inbox = "Gift/" + a.uid;
    struct Case {
        const char* what;
        Json gift;
        int status;
    };
    // Each of these breaks one rule when b sends it to a's inbox: a wrong sender, a wrong
    // receiver, a status already set, a time given by the client, and a payload one character too
    // long.
    Json asOther = gift(a.uid, a.uid), wrongReceiver = gift(b.uid, c.uid), answered = gift(b.uid, a.uid),
         clientTime = gift(b.uid, a.uid), long65 = gift(b.uid, a.uid, std::string(65, 'x'));
    answered["accept_status"] = "Y";
    clientTime["createdAt"] = 5;
    const Case refused[] = {{"sent in another's name", asOther, 401},
                            {"to someone else", wrongReceiver, 401},
                            {"already answered", answered, 401},
                            {"with the sender's own time", clientTime, 401},
                            {"with a payload over 64 characters", long65, 401}};
    // These refusals must not start the delay either, since b's first good gift follows at once
    // and has to pass.
    for (const auto& k : refused) EXPECT_EQ(db("POST", inbox, &b, k.gift.dump()), k.status) << k.what;

    // 64 characters, counted as characters (each of these is four bytes).
    std::string emoji;
    // Each turn adds one character of four bytes, so the payload has 64 characters in 256 bytes. A
    // limit counted in bytes would refuse it.
    for (int i = 0; i < 64; ++i) emoji += "\xF0\x9F\x8C\xBD";
    auto sent = call("POST", "/db/" + inbox + ".json?auth=" + b.token, gift(b.uid, a.uid, emoji).dump());
    ASSERT_EQ(sent.status, 200) << sent.body;
    const std::string key = json(sent)["name"].get<std::string>();

    // A second gift of that sender within the delay: refused with the whole seconds still to wait.
    service.clock().Freeze();
    service.clock().Advance(59.9);
    auto early = call("POST", "/db/" + inbox + ".json?auth=" + b.token, gift(b.uid, a.uid).dump());
    EXPECT_EQ(early.status, 429);
    EXPECT_EQ(json(early), (Json{{"error", "gift delay"}, {"retryAfter", 1}}));
    // The delay counts for each sender separately, so c may send while b has to wait.
    EXPECT_EQ(db("POST", inbox, &c, gift(c.uid, a.uid).dump()), 200) << "another sender is not held up";

    // Reading: the receiver all of it, a sender only its own gifts by query.
    EXPECT_EQ(db("GET", inbox, &a), 200);
    EXPECT_EQ(db("GET", inbox, &b), 401);
    // The filter names the caller's own uid, which is what allows the read; the same query with
    // c's uid is refused on the next line. %22 is the quote of a JSON string.
    EXPECT_EQ(db("GET", inbox, &b, "", "orderBy=%22sender%22&equalTo=%22" + b.uid + "%22"), 200);
    EXPECT_EQ(db("GET", inbox, &b, "", "orderBy=%22sender%22&equalTo=%22" + c.uid + "%22"), 401);
    // Even the gift that b sent cannot be read by its key; the query is the way to it.
    EXPECT_EQ(db("GET", inbox + "/" + key, &b), 401);

    // Answering: only the receiver, only the status, only to Y or I.
    EXPECT_EQ(db("PATCH", inbox + "/" + key, &b, R"({"accept_status":"Y"})"), 401);
    EXPECT_EQ(db("PATCH", inbox + "/" + key, &a, R"({"accept_status":"maybe"})"), 401);
    EXPECT_EQ(db("PATCH", inbox + "/" + key, &a, R"({"payload":"Gold=99"})"), 401);
    EXPECT_EQ(db("DELETE", inbox + "/" + key, &a), 401);
    EXPECT_EQ(db("PUT", inbox + "/" + key + "/accept_status", &a, "\"I\""), 200);
    EXPECT_EQ(db("PUT", inbox + "/" + key + "/accept_status", &a, "\"N\""), 401) << "no way back";
    // A sender takes back only its own gift, and only while it is unanswered.
    EXPECT_EQ(db("DELETE", inbox + "/" + key, &b), 401);
    // 120.9 seconds have now gone by since b's first gift, more than the delay of 60, so b can
    // send again. The new gift is unanswered: c, who did not send it, cannot remove it, and b can.
    service.clock().Advance(61);
    auto later = json(call("POST", "/db/" + inbox + ".json?auth=" + b.token, gift(b.uid, a.uid).dump()));
    EXPECT_EQ(db("DELETE", inbox + "/" + later["name"].get<std::string>(), &c), 401);
    EXPECT_EQ(db("DELETE", inbox + "/" + later["name"].get<std::string>(), &b), 200);
}

TEST_F(CloudServiceTest, AnExpiredTokenSaysSoUntilItIsRefreshed) {
    Json t = json(call("POST", "/auth/v1/accounts:signUp", "{}"));
    const std::string token = t["idToken"], refresh = t["refreshToken"];
    // Frozen so that the token's age is set by the step below and not by how fast the test runs.
    service.clock().Freeze();
    // One second more than an hour, by which time the ID token has to have run out.
    service.clock().Advance(3601);
    auto expired = call("GET", "/db/UserInfo.json?auth=" + token);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(json(expired)["error"], "Auth token is expired");
    // This endpoint takes a form body, not JSON. The refresh token outlives the ID token and comes
    // back unchanged, so a client can go on using the one it holds.
    Json renewed = json(call("POST", "/auth/v1/token", "grant_type=refresh_token&refresh_token=" + refresh));
    EXPECT_EQ(renewed["localId"], t["localId"]);
    EXPECT_EQ(renewed["refreshToken"], refresh);
    // The clock still stands where the old token was refused, so it is the new token that makes
    // the difference.
    EXPECT_EQ(call("GET", "/db/UserInfo.json?auth=" + renewed["idToken"].get<std::string>()).status, 200);
    EXPECT_EQ(call("POST", "/auth/v1/token", "grant_type=refresh_token&refresh_token=nope").status, 400);
}

TEST_F(CloudServiceTest, WritesFillTheServerTimeAndDropNullsAndEmptyLists) {
    User a = facebook("a");
    // Frozen first, so that the time the server fills in equals now to the millisecond.
    service.clock().Freeze();
    const int64_t now = service.clock().NowMs();
    auto put = call("PUT", "/db/Save/" + a.uid + ".json?auth=" + a.token,
                    R"({"R":{"at":{".sv":"timestamp"},"list":[],"gone":null,"empty":{},"kept":[1],"text":""}})");
    ASSERT_EQ(put.status, 200);
    // The null, the empty list and the empty object are gone, while the empty text stays: it is a
    // value. The placeholder in at has become a plain number.
    EXPECT_EQ(json(call("GET", "/_admin/db/Save/" + a.uid + ".json")),
              (Json{{"R", {{"at", now}, {"kept", {1}}, {"text", ""}}}}));
    // Without a server value to fill, what is dropped still never reaches the database.
    ASSERT_EQ(call("PUT", "/db/Save/" + a.uid + ".json?auth=" + a.token, R"({"R":{"gone":null,"kept":1}})").status, 200);
    EXPECT_EQ(json(call("GET", "/_admin/db/Save/" + a.uid + ".json")), (Json{{"R", {{"kept", 1}}}}));
    ASSERT_EQ(call("PUT", "/db/Save/" + a.uid + ".json?auth=" + a.token, "null").status, 200);
    EXPECT_TRUE(json(call("GET", "/_admin/db/Save/" + a.uid + ".json")).is_null()) << "a null save removes it";
    // Puts R back, which the null removed, so that the last check can tell whether the writes
    // below left it alone.
    ASSERT_EQ(call("PUT", "/db/Save/" + a.uid + ".json?auth=" + a.token, R"({"R":{"at":{".sv":"timestamp"},"kept":[1]}})").status, 200);
    // Three bodies that are malformed rather than forbidden, hence 400: a server value not taken
    // in this form, a key with a $ in it, and text that is not JSON.
    EXPECT_EQ(call("PUT", "/db/Save/" + a.uid + ".json?auth=" + a.token, R"({"x":{".sv":"increment"}})").status, 400);
    EXPECT_EQ(call("PUT", "/db/Save/" + a.uid + ".json?auth=" + a.token, R"({"a$b":1})").status, 400);
    EXPECT_EQ(call("PUT", "/db/Save/" + a.uid + ".json?auth=" + a.token, "not json").status, 400);
    // A PATCH sent as a POST with the method override.
    auto patch = call("POST", "/db/Save/" + a.uid + ".json?auth=" + a.token, R"({"S":{"y":2}})",
                      {{"x-http-method-override", "PATCH"}});
    EXPECT_EQ(patch.status, 200);
    // A PUT would have replaced the whole save and dropped R; that it is still there shows that
    // the override made this a merge.
    EXPECT_TRUE(json(call("GET", "/_admin/db/Save/" + a.uid + ".json")).contains("R"));
}

TEST_F(CloudServiceTest, QueriesOrderFilterAndLimit) {
    // k1 and k4 tie on s, k3 has no s, and k5 holds a text where the others hold numbers, so one
    // order shows each sorting rule.
    Json node = Json::parse(R"({"k1":{"s":3,"n":"x"},"k2":{"s":1},"k3":{"n":"y"},"k4":{"s":3},"k5":{"s":"text"}})");
    // Lists the keys in the order the result holds them, since that order is what is tested.
    auto keys = [](const Json& j) {
        std::vector<std::string> out;
        for (const auto& [k, v] : j.items()) out.push_back(k);
        return out;
    };
    farmcloud::Query q;
    q.orderBy = "s";
    // No value first, then numbers, then texts; ties by key.
    EXPECT_EQ(keys(farmcloud::RunQuery(node, q)), (std::vector<std::string>{"k3", "k2", "k1", "k4", "k5"}));
    // Takes from the end of the sorted order and keeps it ascending: the last three of k3, k2, k1,
    // k4, k5 are k1, k4, k5.
    q.limitToLast = 3;
    EXPECT_EQ(keys(farmcloud::RunQuery(node, q)), (std::vector<std::string>{"k1", "k4", "k5"}));
    // Cleared because a limit left standing would apply together with the filter that follows.
    q.limitToLast.reset();
    q.equalTo = 3;
    EXPECT_EQ(keys(farmcloud::RunQuery(node, q)), (std::vector<std::string>{"k1", "k4"}));
    Json scores = Json::parse(R"({"u1":5,"u2":9,"u3":1})");
    farmcloud::Query byValue;
    // $value sorts children by their own value instead of by a member: u3 with 1, u1 with 5, u2
    // with 9. The last two are u1 and u2, with the highest score at the end.
    byValue.orderBy = "$value";
    byValue.limitToLast = 2;
    EXPECT_EQ(keys(farmcloud::RunQuery(scores, byValue)), (std::vector<std::string>{"u1", "u2"}));

    farmcloud::PushKeys push;
    // Next() takes the time, and the keys are compared as plain text. The second 1000 stands for
    // two keys in the same moment, and 999 for a clock that went back; both still have to sort
    // after the key before.
    std::string k1 = push.Next(1000), k2 = push.Next(1000), k3 = push.Next(999), k4 = push.Next(2000);
    EXPECT_LT(k1, k2);
    EXPECT_LT(k2, k3) << "a clock set back still sorts after";
    EXPECT_LT(k3, k4);
    EXPECT_EQ(k1.size(), 20u);
}

TEST_F(CloudServiceTest, FunctionsNeedTheCallersOwnIdentity) {
    User a = facebook("a");
    // The functions take the ID token in a Bearer header, not in the auth parameter that the
    // database uses.
    auto bearer = std::map<std::string, std::string>{{"authorization", "Bearer " + a.token}};
    service.clock().Freeze();
    const int64_t now = service.clock().NowMs();
    // This function answers in seconds, while the clock and createdAt count in milliseconds, hence
    // the division by 1000.
    EXPECT_EQ(json(call("GET", "/functions/timestamp")), (Json{{"timestamp", now / 1000}}));
    EXPECT_EQ(call("GET", "/functions/getversion?platform=Android").body, "0");
    EXPECT_EQ(call("GET", "/functions/getevent?id=cny").body, "false");
    struct Case {
        const char* what;
        std::string method, target, body;
        std::map<std::string, std::string> headers;
        int status;
    };
    // The uid in these requests is the id of the identity, a, and not the cloud uid in a.uid. The
    // refusals differ: 401 for no token, 403 for a good token with another player's id, 400 for an
    // empty id.
    const Case cases[] = {
        {"without a token", "POST", "/functions/minigamecreate", R"({"uid":"a","type":"mine1"})", {}, 401},
        {"for another player", "POST", "/functions/minigamecreate", R"({"uid":"b","type":"mine1"})", bearer, 403},
        {"with an empty uid", "GET", "/functions/minigameread?uid=&type=mine1", "", bearer, 400},
        {"the own record", "POST", "/functions/minigamecreate", R"({"uid":"a","type":"mine1"})", bearer, 200},
    };
    for (const auto& k : cases) EXPECT_EQ(call(k.method, k.target, k.body, k.headers).status, k.status) << k.what;
    // Time moves on between creating and reading, so createdAt still equal to now shows that the
    // record keeps its start.
    service.clock().Advance(90.5);
    Json running = json(call("GET", "/functions/minigameread?uid=a&type=mine1", "", bearer));
    EXPECT_EQ(running["createdAt"], now);
    EXPECT_EQ(call("PUT", "/functions/minigameupdate?uid=a&type=mine1", R"({"status":"Y"})", bearer).status, 200);
    EXPECT_TRUE(json(call("GET", "/functions/minigameread?uid=a&type=mine1", "", bearer)).is_null())
        << "a status closes the running record";
    // The body names uid=a, which is not the caller's id, and the call passes all the same: the
    // uid in the query is the one that counts.
    EXPECT_EQ(call("PUT", "/functions/updateexitedtimeore?uid=a", R"({"uid":"uid=a"})", bearer).status, 200);
    // 90.5 seconds were added to the frozen clock, which makes 90500 ms.
    EXPECT_EQ(json(call("GET", "/functions/getminigameore?uid=a", "", bearer))["exitedTime"], now + 90500);
}

// Two players with the same keys but their own session tokens: the keys admit the program, and the
// session decides whose objects a call can reach.
TEST_F(CloudServiceTest, ParseObjectsBelongToTheirCreator) {
    const std::map<std::string, std::string> keys{{"x-parse-application-id", "app"}, {"x-parse-rest-api-key", "rest"}};
    auto signup = [&](const std::string& user) {
        // The space and the & in the password have to survive both JSON and the encoding of a URL,
        // which the two logins below check.
        return json(call("POST", "/parse/users", Json{{"username", user}, {"password", "p w&d"}}.dump(), keys));
    };
    Json ann = signup("ann"), bob = signup("bob");
    // The name is taken, so the sign-up is refused although the password is another.
    EXPECT_EQ(call("POST", "/parse/users", Json{{"username", "ann"}, {"password", "x"}}.dump(), keys).status, 400);
    EXPECT_EQ(call("POST", "/parse/users", R"({"username":"eve","password":"x"})", {}).status, 403) << "keys checked";
    auto login = call("POST", "/parse/login", R"({"username":"ann","password":"p w&d"})",
                      {{"x-parse-application-id", "app"}});
    ASSERT_EQ(login.status, 200);
    EXPECT_EQ(json(login)["objectId"], ann["objectId"]);
    // The same login as a query: + decodes to the space and %26 to the &. A plain & would end the
    // password after "p w".
    EXPECT_EQ(call("GET", "/parse/login?username=ann&password=p+w%26d", "", {{"x-parse-application-id", "app"}}).status,
              200);
    EXPECT_EQ(call("POST", "/parse/login", R"({"username":"ann","password":"wrong"})", keys).status, 404);

    // Adds the session token from a sign-up reply to the two keys, on a copy, so that keys itself
    // stays without a session for the checks that need it so.
    auto as = [&](const Json& who) {
        auto h = keys;
        h["x-parse-session-token"] = who["sessionToken"].get<std::string>();
        return h;
    };
    auto made = call("POST", "/parse/classes/Save", R"({"uid":"1","network":"Parse","A":"{}"})", as(ann));
    ASSERT_EQ(made.status, 201);
    const std::string id = json(made)["objectId"];
    // The filter is JSON in percent encoding: {"network":"Parse","uid":"1"}, which matches the
    // object just made.
    const std::string where = "?where=%7B%22network%22%3A%22Parse%22%2C%22uid%22%3A%221%22%7D";
    EXPECT_EQ(json(call("GET", "/parse/classes/Save/" + where, "", as(ann)))["results"].size(), 1u);
    // For another player the object does not seem to exist: a query leaves it out and still
    // succeeds, and an update by id gets 404, not a refusal.
    EXPECT_EQ(json(call("GET", "/parse/classes/Save/" + where, "", as(bob)))["results"].size(), 0u);
    EXPECT_EQ(call("PUT", "/parse/classes/Save/" + id, R"({"A":"x"})", as(bob)).status, 404);
    EXPECT_EQ(call("PUT", "/parse/classes/Save/" + id, R"({"A":"x"})", as(ann)).status, 200);
    EXPECT_EQ(call("GET", "/parse/classes/Save", "", keys).status, 400) << "no session token";
    Json dump = json(call("GET", "/_admin/parse/Save"));
    // The admin side shows objects whoever owns them. One object whose A is x means that ann's
    // update changed it in place and bob's added nothing.
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0]["A"], "x");
}

TEST_F(CloudServiceTest, TheRequestLogKeepsNoTokenOrPassword) {
    // The id becomes part of the access token in the sign-in's body, so the search below can look
    // for it in the log.
    User a = facebook("secretid");
    call("GET", "/db/UserInfo.json?orderBy=%22uid%22&auth=" + a.token);
    call("POST", "/parse/login", R"({"username":"ann","password":"hunter2"})", {{"x-parse-application-id", "app"}});
    call("POST", "/auth/v1/token", "grant_type=refresh_token&refresh_token=abcdef");
    const std::string log = call("GET", "/_admin/requests").body;
    // Each of these was sent in a different place: the ID token in a query, the password in a JSON
    // body, the refresh token in a form body, and the test identity inside postBody.
    for (const std::string& secret : {a.token, std::string("hunter2"), std::string("abcdef"), std::string("test:secretid")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    Json requests = engine::ParseJson(log).value()["requests"];
    // The sign-in inside facebook() and the three calls above make four; the reading of the log is
    // not among them.
    ASSERT_EQ(requests.size(), 4u);
    // Entry 0 is the sign-in, so this is the database read. The auth parameter keeps its name and
    // loses its value, and the rest of the query stays encoded as it was sent.
    EXPECT_EQ(requests[1], (Json{{"method", "GET"},
                                 {"path", "/db/UserInfo.json"},
                                 {"query", "orderBy=%22uid%22&auth="},
                                 {"override", ""},
                                 {"bearer", false},
                                 {"contentType", ""},
                                 {"body", ""}}));
}

TEST_F(CloudServiceTest, TheTestSideIsOffUnlessAsked) {
    // Default options, unlike the fixture's own service, which has admin switched on. Both the log
    // and the way into the database have to be closed.
    farmcloud::Options o;
    CloudService closed(o);
    CloudRequest r{"GET", "/_admin/requests", {}, ""};
    EXPECT_EQ(closed.Handle(r).status, 404);
    r.target = "/_admin/db/.json";
    EXPECT_EQ(closed.Handle(r).status, 404);
}
