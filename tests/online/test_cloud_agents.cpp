// The cloud agents against the stand-in over loopback: the database agent, the
// REST agent and the Parse-kind pair, the sign-in they share, the request
// builders, and what happens with no cloud at all.
#include <chrono>

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/Local.h"
#include "data/records/GoodsProfiles.h"
#include "data/records/PlayerProfile.h"
#include "data/records/ServiceConfigs.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "online/Cloud.h"
#include "online/CloudAuth.h"
#include "online/CloudSave.h"
#include "online/Social.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FireRestCloud.h"
#include "online/agents/FirebaseCloud.h"
#include "online/agents/ParseCloud.h"
#include "tests/support/CloudStandIn.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::Json;
using testing_support::Await;

namespace {

class CloudAgentTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        cloud = std::make_unique<testing_support::CloudStandIn>();
        ASSERT_NE(DataManager::Boot(), nullptr);
        // The gift tests count against this value: 59 s and 59.9 s must be refused, 60 s accepted,
        // and the REST agent must report 60 s left straight after a gift.
        Local::GetConfig<SocialConfig>()->giftDelay = 60;
        install(std::make_shared<FirebaseCloud>());
        // From here the service's time moves by Advance alone, so stored timestamps can be
        // compared for equality instead of within a tolerance.
        cloud->service.clock().Freeze();
    }
    void TearDown() override {
        Cloud::Init(nullptr);
        Social::Init(nullptr);
        cloud.reset();
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
    // Replaces the cloud agent and also puts in a new FacebookSocial, so the social side does not
    // carry an agent over from the previous install.
    void install(std::shared_ptr<ICloud> agent) {
        Cloud::Init(std::move(agent));
        Social::Init(std::make_shared<FacebookSocial>());
    }
    // A social sign-in as the network's agent fills it, then the cloud's part of the login.
    AgentResponse signIn(const std::string& id, const std::string& first = "", const std::string& last = "") {
        // The fields are filled by hand in place of a network login, so Social::Login is not part
        // of what these tests cover. The token is built from the id, which makes a different id a
        // different identity to the service.
        Social::Info.loggedIn = true;
        Social::Info.network = "Facebook";
        Social::Info.userId = id;
        Social::Info.accessToken = "test:" + id;
        Social::Info.firstName = first;
        Social::Info.lastName = last;
        AgentResponse r = Await(Social::SubmitUser());
        // Gives a new player a score record of 0, which the leaderboard and user record tests rely
        // on. Its result is dropped; the caller sees how SubmitUser went and nothing about the
        // score.
        Await(Social::SubmitScore(0));
        return r;
    }
    // The anonymous form has no access token, uses the device name as its user id and submits no
    // score. The token must be cleared, since Social::Info may still hold one from an earlier
    // sign-in.
    AgentResponse signInAnonymous(const std::string& device) {
        Social::Info.loggedIn = true;
        Social::Info.network = "Private";
        Social::Info.userId = device;
        Social::Info.accessToken.clear();
        return Await(Social::SubmitUser());
    }
    // Counts log entries whose path matches exactly; the query is a separate member of an entry
    // and plays no part. The log keeps growing, so a test that wants the count for one action
    // deletes it first.
    int requestsTo(const std::string& path) {
        int n = 0;
        const Json log = cloud->Json("GET", "/_admin/requests");
        for (const auto& r : log["requests"]) n += r["path"] == path;
        return n;
    }
    static int payloadInt(const AgentResponse& r) {
        // The pointer form of any_cast gives null for an empty payload or another type instead of
        // throwing. The -1 then stands apart from the real values the tests expect, 0, 1 and 60.
        const int* i = std::any_cast<int>(&r.payload);
        return i ? *i : -1;
    }

    std::unique_ptr<testing_support::CloudStandIn> cloud;
};

}  // namespace

TEST_F(CloudAgentTest, TheUserRecordMergesWithWhatIsStored) {
    // Read before the sign-in; with the clock frozen the record must carry exactly this number.
    const int64_t first = cloud->service.clock().NowMs();
    ASSERT_TRUE(signIn("fb1", "Ann", "Lee").succeeded);
    const std::string uid = Cloud::UserId();
    EXPECT_EQ(uid, "fb-fb1");
    EXPECT_EQ(cloud->Dump("Facebook/fb1"), uid);
    Json user = cloud->Dump("UserInfo/" + uid);
    EXPECT_EQ(user["createdAt"], first);
    EXPECT_EQ(user["updatedAt"], first);
    EXPECT_EQ(user["first_name"], "Ann");
    EXPECT_FALSE(user.contains("push_id")) << "a null member is removed";
    EXPECT_EQ(cloud->Dump("Score/AllTime/" + uid), 0);

    // Something else keeps a member of its own; a later sign-in keeps it and the creation time.
    cloud->Call("PUT", "/_admin/db/UserInfo/" + uid + "/note.json", "\"kept\"");
    // Advance takes seconds while the records hold milliseconds, hence first + 30000 below. The
    // creation time must not move with it.
    cloud->service.clock().Advance(30);
    ASSERT_TRUE(signIn("fb1", "Ann", "Smith").succeeded);
    user = cloud->Dump("UserInfo/" + uid);
    EXPECT_EQ(user["createdAt"], first);
    EXPECT_EQ(user["updatedAt"], first + 30000);
    EXPECT_EQ(user["last_name"], "Smith");
    EXPECT_EQ(user["note"], "kept");
    EXPECT_EQ(cloud->Json("GET", "/_admin/requests")["requests"][1]["path"], "/auth/v1/accounts:update");
}

TEST_F(CloudAgentTest, SaveAndLoadTheWholeSave) {
    ASSERT_TRUE(signIn("fb1").succeeded);
    ProfileSlot* slot = DataManager::Slot();
    slot->Money = 777;
    // An empty list is needed here, because the checks below are about what the database does with
    // one.
    DataManager::Player()->achievements.clear();
    ASSERT_TRUE(Await(Cloud::SaveProfile()));
    Json save = cloud->Dump("Save/fb-fb1");
    EXPECT_EQ(save["PlayerProfile"]["profile"][0]["Money"], 777);
    EXPECT_FALSE(save["PlayerProfile"].contains("achievements")) << "the database drops empty lists";

    // A precondition: with an item in the bags the record would be stored and the next check would
    // prove nothing.
    ASSERT_TRUE(DataManager::bagsProfile->items.empty());
    EXPECT_FALSE(save.contains("BagsProfile")) << "nor does it keep a record of empty lists";

    // Changed here, then loaded back: what the cloud holds, an empty list as an empty list.
    slot->Money = 5;
    // Both lists get content so that the load has to empty them. If it merely skipped members
    // absent from the save, "Farmer" and the corn would survive.
    DataManager::Player()->achievements = {"Farmer"};
    DataManager::bagsProfile->items.push_back(ItemInBag("Corn", "Corn", 2, "false"));
    ASSERT_TRUE(Await(Cloud::LoadProfile()));
    EXPECT_EQ(DataManager::Slot()->Money, 777);
    EXPECT_TRUE(DataManager::Player()->achievements.empty());
    EXPECT_TRUE(DataManager::bagsProfile->items.empty());
    // Loaded records count as changed: the next device save writes them.
    EXPECT_TRUE(DataManager::Player()->Changed());
}

TEST_F(CloudAgentTest, ALoadReadsEveryMemberBeforeItChangesAnything) {
    ASSERT_TRUE(signIn("fb1").succeeded);
    DataManager::Slot()->Money = 100;
    ASSERT_TRUE(Await(Cloud::SaveProfile()));
    // One damaged save: the member is a path below the player's save, the value is the raw JSON
    // written there, and loads tells whether the load must still succeed.
    struct Case {
        const char* what;
        std::string member;
        std::string value;
        bool loads;
    };
    const Case cases[] = {
        {"a member that is not a record", "FarmProfile", "[1,2]", false},
        {"a player record without its slot", "PlayerProfile", R"({"achievements":["x"]})", false},
        {"a list of the wrong kind", "FarmProfile", R"({"tiles":"none"})", false},
        {"a number of the wrong kind", "PlayerProfile/profile/0/Money", R"("lots")", false},
        {"a number of the wrong kind elsewhere", "EventMailProfile/eventDay", R"("soon")", false},
        {"a member that names no field", "EventMailProfile/unknownMember", "3", true},
    };
    for (const auto& k : cases) {
        ASSERT_EQ(cloud->Call("PUT", "/_admin/db/Save/fb-fb1/" + k.member + ".json", k.value).status, 200);
        // Marker values that differ from the stored ones, 100 and 0. After a refused load both
        // must still be here, even when the damage sits in an unrelated record; after a good load
        // both must be gone.
        DataManager::Slot()->Money = 1;
        DataManager::eventMailProfile->eventDay = 9;
        engine::LogCapture log;
        EXPECT_EQ(Await(Cloud::LoadProfile()), k.loads) << k.what;
        EXPECT_EQ(DataManager::Slot()->Money, k.loads ? 100 : 1) << k.what << ": the save is taken whole or not at all";
        EXPECT_EQ(DataManager::eventMailProfile->eventDay != 9, k.loads) << k.what;
        if (!k.loads) {
            EXPECT_TRUE(log.contains("FirebaseCloud.LoadProfile")) << k.what;
        }
        // Puts good values back and saves them over the damage, so the next case starts from a
        // save with one fault and not two.
        DataManager::Slot()->Money = 100;
        DataManager::eventMailProfile->eventDay = 0;
        ASSERT_TRUE(Await(Cloud::SaveProfile()));
    }
    // A save without a record's member leaves that record as it is.
    cloud->Call("DELETE", "/_admin/db/Save/fb-fb1/EventMailProfile.json");
    // Differs from the stored 0, so an unchanged 7 shows that the load did not touch the record
    // whose member was deleted.
    DataManager::eventMailProfile->eventDay = 7;
    EXPECT_TRUE(Await(Cloud::LoadProfile()));
    EXPECT_EQ(DataManager::eventMailProfile->eventDay, 7);
    // No save at all: nothing loaded, false, and it says so.
    cloud->Call("DELETE", "/_admin/db/Save/fb-fb1.json");
    engine::LogCapture log;
    EXPECT_FALSE(Await(Cloud::LoadProfile()));
    EXPECT_TRUE(log.contains("No profiles found in the cloud"));
}

TEST_F(CloudAgentTest, BothLeaderboardsRankByScore) {
    // Every sign-in writes a user record and a score of 0. The PATCH that follows merges into
    // those scores, so fb4 stays at 0 until its own PUT.
    for (const char* id : {"fb1", "fb2", "fb3", "fb4"}) ASSERT_TRUE(signIn(id, std::string("N") + id).succeeded);
    cloud->Call("PATCH", "/_admin/db/Score/AllTime.json", R"({"fb-fb1":10,"fb-fb2":30,"fb-fb3":10,"stray":50})");
    // "stray" has no user record; fb4 no uid in it: both left out.
    cloud->Call("PUT", "/_admin/db/UserInfo/fb-fb4/uid.json", "null");
    cloud->Call("PUT", "/_admin/db/Score/AllTime/fb-fb4.json", "40");
    ASSERT_TRUE(Await(Social::GetTopPlayers(10)));
    std::vector<std::string> order;
    for (const auto& u : Social::Info.topPlayers) order.push_back(u.cloudId + ":" + std::to_string(u.score));
    // By score alone the order would be stray 50, fb4 40, fb2 30, then fb1 and fb3 with 10 each.
    // The first two drop out for want of a usable user record, and the tie comes out with fb1
    // first.
    EXPECT_EQ(order, (std::vector<std::string>{"fb-fb2:30", "fb-fb1:10", "fb-fb3:10"}));
    EXPECT_EQ(Social::Info.topPlayers[0].socialId, "fb2");
    EXPECT_EQ(Social::Info.topPlayers[0].firstName, "Nfb2");

    // Friends: one never signed in, one with no score (0), in friend-list order on a tie.
    cloud->Call("DELETE", "/_admin/db/Score/AllTime/fb-fb3.json");
    Social::Info.friends.clear();
    for (const char* id : {"fb3", "nobody", "fb2", "fb1"}) {
        UserInfo f;
        f.socialId = id;
        // The local names begin with F and the cloud's with N, so a result such as "Ffb2" shows
        // that friends keep the name from the friend list.
        f.firstName = std::string("F") + id;
        Social::Info.friends.push_back(f);
    }
    // With room for two, fb3 is left out although it comes first in the friend list: the ranking
    // is done before the list is cut.
    ASSERT_TRUE(Await(Social::GetTopFriends(2)));
    order.clear();
    for (const auto& u : Social::Info.topFriends) order.push_back(u.firstName + ":" + std::to_string(u.score));
    EXPECT_EQ(order, (std::vector<std::string>{"Ffb2:30", "Ffb1:10"}));
    ASSERT_TRUE(Await(Social::GetTopFriends(10)));
    EXPECT_EQ(Social::Info.topFriends.back().firstName, "Ffb3");
    EXPECT_EQ(Social::Info.topFriends.back().score, 0);
}

TEST_F(CloudAgentTest, TheGiftDelayOnAFrozenClock) {
    ASSERT_TRUE(signIn("fb1").succeeded);  // the receiver
    // The second sign-in makes fb2 the current player and so the sender. The receiver had to sign
    // in earlier, because a gift to someone without a cloud user fails.
    ASSERT_TRUE(signIn("fb2", "Bob", "Ray").succeeded);
    struct Step {
        double advance;  // seconds since the step before
        bool sent;
        int payload;
    };
    // The advances add up: tries come at 0, 59, 59.9, 60 and 121 s. A refusal carries the whole
    // seconds left, 60 - 59 = 1 both times, and does not restart the wait, or the try at 60 s
    // would fail.
    const Step steps[] = {
        {0, true, 0},     // the first gift ever
        {59, false, 1},   // under the delay
        {0.9, false, 1},  // 59.9 s: the fraction does not count
        {0.1, true, 0},   // exactly the delay
        {61, true, 0},    // over it
    };
    for (const auto& s : steps) {
        cloud->service.clock().Advance(s.advance);
        AgentResponse r = Await(Social::SendGift("fb1", "Corn=2"));
        EXPECT_EQ(r.succeeded, s.sent) << s.advance;
        EXPECT_EQ(payloadInt(r), s.payload) << s.advance;
    }
    // Three of the five tries were sent; the two refused ones left no record.
    EXPECT_EQ(cloud->Dump("Gift/fb-fb1").size(), 3u);
    // A friend without a cloud user: nothing written.
    EXPECT_FALSE(Await(Social::SendGift("nobody", "")).succeeded);

    // The receiver sees the three, answers one, and then sees two.
    ASSERT_TRUE(signIn("fb1").succeeded);
    ASSERT_TRUE(Await(Social::GetGift()));
    ASSERT_EQ(Social::Info.gifts.size(), 3u);
    EXPECT_EQ(Social::Info.gifts[0].senderId, "fb-fb2");
    EXPECT_EQ(Social::Info.gifts[0].payload, "Corn=2");
    EXPECT_EQ(Social::Info.gifts[0].firstName, "Bob");
    // The request id is also the gift's key in the database. Accepting marks that record with "Y"
    // and leaves it in place; the next GetGift then passes over it.
    const std::string first = Social::Info.gifts[0].requestId;
    EXPECT_TRUE(Await(Social::AcceptGift(first)));
    EXPECT_EQ(cloud->Dump("Gift/fb-fb1/" + first + "/accept_status"), "Y");
    ASSERT_TRUE(Await(Social::GetGift()));
    EXPECT_EQ(Social::Info.gifts.size(), 2u);
    EXPECT_FALSE(Await(Social::AcceptGift("bad/key"))) << "an id that is no key is never sent";
}

TEST_F(CloudAgentTest, AnExpiredTokenIsRefreshedAndTheRequestSentOnceMore) {
    ASSERT_TRUE(signIn("fb1").succeeded);
    // Clears the sign-in's requests out of the log, so the counts below cover the save alone.
    cloud->Call("DELETE", "/_admin/requests");
    // One second past an hour, by which time the token has run out for the service.
    cloud->service.clock().Advance(3601);
    EXPECT_TRUE(Await(Cloud::SaveProfile()));
    EXPECT_EQ(requestsTo("/auth/v1/token"), 1);
    // Two requests to the same path: the one turned away with the old token, and the repeat after
    // the refresh.
    EXPECT_EQ(requestsTo("/db/Save/fb-fb1.json"), 2);
}

TEST_F(CloudAgentTest, AnAnonymousPlayerIsTheSameCloudUserInALaterRun) {
    ASSERT_TRUE(signInAnonymous("device-1").succeeded);
    const std::string uid = Cloud::UserId();
    EXPECT_EQ(cloud->Dump("Private/device-1"), uid);
    EXPECT_EQ(CloudAuth::Uid(), uid);
    // A later run: the engine starts afresh, the preferences stay.
    engine::World::Get().Reset();
    ASSERT_NE(DataManager::Boot(), nullptr);
    install(std::make_shared<FirebaseCloud>());
    EXPECT_EQ(Cloud::UserId(), "") << "no cloud user before the login of this run";
    ASSERT_TRUE(signInAnonymous("device-1").succeeded);
    EXPECT_EQ(Cloud::UserId(), uid);
    // Another anonymous player cannot take that id over.
    CloudAuth::SignOut();
    install(std::make_shared<FirebaseCloud>());
    EXPECT_FALSE(signInAnonymous("device-1").succeeded);
}

TEST_F(CloudAgentTest, TheRestAgentKeysByIdentity) {
    install(std::make_shared<FireRestCloud>());
    // Nothing is sent before a player is submitted.
    EXPECT_FALSE(Await(Cloud::SaveProfile()));
    EXPECT_FALSE(Await(Social::SendGift("fb2", "")).succeeded);
    EXPECT_EQ(cloud->Json("GET", "/_admin/requests")["requests"].size(), 0u);

    const int64_t first = cloud->service.clock().NowMs();
    ASSERT_TRUE(signIn("fb1", "Ann").succeeded);
    EXPECT_EQ(Cloud::UserId(), "Facebook_fb1");
    Json user = cloud->Dump("UserInfo/Facebook_fb1");
    EXPECT_EQ(user["createdAt"], first) << "a new user record is created";
    EXPECT_EQ(user["onAndroid"], 1);
    EXPECT_EQ(user["network_uid"], "Facebook_fb1");
    cloud->service.clock().Advance(10);
    ASSERT_TRUE(signIn("fb1", "Ann").succeeded);
    EXPECT_EQ(cloud->Dump("UserInfo/Facebook_fb1")["createdAt"], first) << "and kept from then on";

    // The score: a lower one writes nothing, an equal or higher one is written.
    struct Case {
        int score;
        int stored;
    };
    // Starts from the 0 that signIn wrote. The call succeeds even for 80, where the stored 120
    // stays: keeping the better score is not reported as a failure.
    for (auto [score, stored] : {Case{120, 120}, Case{80, 120}, Case{120, 120}, Case{150, 150}}) {
        EXPECT_TRUE(Await(Social::SubmitScore(score)).succeeded);
        EXPECT_EQ(cloud->Dump("Score/Facebook/Facebook_fb1")["score"], stored) << score;
    }
    // Another identity cannot write that score.
    ASSERT_TRUE(signIn("fb2", "Bob").succeeded);
    // Writes directly through the database reference while fb2 is signed in, going around
    // SubmitScore and its comparison. The value is higher than the stored 150, so the 401 has to
    // come from whose record it is.
    DataSnapshot forged = Await(DatabaseReference::Root().Child("Score").Child("Facebook").Child("Facebook_fb1")
                                    .UpdateChildrenAsync(Json{{"score", 99999}}));
    EXPECT_EQ(forged.status, 401);

    // Save and load by identity.
    DataManager::Slot()->Money = 4321;
    ASSERT_TRUE(Await(Cloud::SaveProfile()));
    DataManager::Slot()->Money = 1;
    ASSERT_TRUE(Await(Cloud::LoadProfile()));
    EXPECT_EQ(DataManager::Slot()->Money, 4321);

    // Gifts carry the next allowed time; friends without a score record still answer.
    EXPECT_TRUE(Await(Social::SendGift("fb1", "Hoe=1")).succeeded);
    // No time has passed on the frozen clock, so the whole delay of 60 s is left.
    AgentResponse again = Await(Social::SendGift("fb1", "Hoe=1"));
    EXPECT_FALSE(again.succeeded);
    EXPECT_EQ(payloadInt(again), 60);
    Social::Info.friends.clear();
    for (const char* id : {"fb1", "never"}) {
        UserInfo f;
        f.socialId = id;
        Social::Info.friends.push_back(f);
    }
    ASSERT_TRUE(Await(Social::GetTopFriends(10)));
    ASSERT_EQ(Social::Info.topFriends.size(), 1u);
    EXPECT_EQ(Social::Info.topFriends[0].score, 150);
    // Signing in again submits a score of 0 for fb1, which is lower than 150 and changes nothing.
    ASSERT_TRUE(signIn("fb1", "Ann").succeeded);
    ASSERT_TRUE(Await(Social::GetGift()));
    ASSERT_EQ(Social::Info.gifts.size(), 1u);
    // This agent gives the sender's plain social id, where the database agent gives the cloud id
    // "fb-fb2".
    EXPECT_EQ(Social::Info.gifts[0].senderId, "fb2");
    EXPECT_TRUE(Await(Social::IgnoreGift(Social::Info.gifts[0].requestId)));
}

TEST_F(CloudAgentTest, ParseCreatesOrUpdatesThePlayersObjects) {
    // Set directly because install would pair the cloud with FacebookSocial, and this test needs
    // ParseSocial.
    Cloud::Init(std::make_shared<ParseCloud>());
    Social::Init(std::make_shared<ParseSocial>());
    const CloudConfig::ParsePlatform& keys = Local::GetConfig<CloudConfig>()->parse;
    engine::net::HttpRequest signup;
    signup.method = "POST";
    signup.url = ParseCloud::Server() + "/users";
    signup.headers = {{"X-Parse-Application-Id", keys.applicationID}, {"X-Parse-REST-API-Key", keys.restApiKey}};
    // The user is made by a plain request, outside the agents. The space, & and = in the password
    // would break a login that put it into a form body unencoded.
    signup.body = R"({"username":"ann lee","password":"a b&c=d"})";
    ASSERT_TRUE(engine::net::Http::Perform(signup).ok);

    EXPECT_FALSE(Await(Social::Login(std::string("ann lee"), std::string("wrong"))));
    ASSERT_TRUE(Await(Social::Login(std::string("ann lee"), std::string("a b&c=d"))));
    EXPECT_EQ(Social::Info.network, "Parse");
    // The password went only in a POST body.
    const Json log = cloud->Json("GET", "/_admin/requests");
    for (const auto& r : log["requests"]) EXPECT_EQ(r["query"].get<std::string>().find("password"), std::string::npos);
    auto objects = [&](const char* cls) { return cloud->Json("GET", std::string("/_admin/parse/") + cls); };
    // The login alone must have created both the user and the score object.
    ASSERT_EQ(objects("UserInfo").size(), 1u);
    EXPECT_EQ(objects("UserInfo")[0]["onAndroid"], "YES");
    EXPECT_EQ(objects("Score")[0]["score"], 0);

    for (auto [score, kept] : {std::pair{120, 120}, {80, 120}, {150, 150}}) {
        EXPECT_TRUE(Await(Social::SubmitScore(score)).succeeded);
        // Still one object after each submit: the score is updated in place, not added beside the
        // old one.
        ASSERT_EQ(objects("Score").size(), 1u);
        EXPECT_EQ(objects("Score")[0]["score"], kept);
    }

    EXPECT_FALSE(Await(Cloud::LoadProfile())) << "no save yet";
    DataManager::Slot()->Money = 61;
    const std::string markBefore = DataManager::Player()->GetHash();
    ASSERT_TRUE(Await(Cloud::SaveProfile()));
    EXPECT_EQ(DataManager::Player()->GetHash(), markBefore) << "a cloud save leaves the record's mark alone";
    ASSERT_TRUE(Await(Cloud::SaveProfile()));
    Json saves = objects("Save");
    ASSERT_EQ(saves.size(), 1u) << "the second save updates the first";
    // Here a record is stored as one string, not as nested members as in the database save.
    EXPECT_TRUE(saves[0]["PlayerProfile"].is_string());
    DataManager::Slot()->Money = 2;
    ASSERT_TRUE(Await(Cloud::LoadProfile()));
    EXPECT_EQ(DataManager::Slot()->Money, 61);
    EXPECT_FALSE(Await(Social::GetTopFriends(5)));
    EXPECT_FALSE(Await(Social::Invite()));
}

TEST_F(CloudAgentTest, WithoutTheCloudEveryCallFailsFast) {
    cloud.reset();  // nothing listens on that port any more
    Local::GetConfig<SocialConfig>()->giftDelay = 60;
    // Real time, not engine time, because the limit is on how long a person would wait. The five
    // seconds cover the calls of both agents together.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(signIn("fb1").succeeded);
    EXPECT_EQ(Cloud::UserId(), "");
    EXPECT_FALSE(Await(Cloud::SaveProfile()));
    install(std::make_shared<FireRestCloud>());
    EXPECT_FALSE(signIn("fb1").succeeded);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// ---- the request builders ----

TEST(CloudRequests, BothFormsOfTheOneBuilder) {
    // One base address ends in a slash and the other does not; the expected addresses have a
    // single slash at the join either way.
    engine::Settings::Set(FireRestCloud::kFunctionsSetting, "http://f.test/fn/");
    engine::Settings::Set(FireRestCloud::kDatabaseSetting, "http://d.test/db");
    struct Case {
        // A query that is absent and one that is empty are different inputs, so both optionals
        // matter. An empty override means that the header must be missing.
        std::string path, method;
        std::optional<std::string> query, data;
        bool function;
        std::string url, sentMethod, body, type, override;
    };
    // A function address gets a "?" only when a query is given, even an empty one. A database
    // address gets ".json?" regardless, and a query without a closing "&" is given one. PATCH
    // travels as POST with the override header; data passed with GET or DELETE is dropped, and the
    // content type falls back to the form type.
    const Case cases[] = {
        {"/getversion", "GET", std::nullopt, std::nullopt, true, "http://f.test/fn/getversion", "GET", "",
         "application/x-www-form-urlencoded", ""},
        {"/getversion", "GET", std::string(), std::string("ignored"), true, "http://f.test/fn/getversion?", "GET", "",
         "application/x-www-form-urlencoded", ""},
        {"/minigamecreate", "POST", std::nullopt, std::string(R"({"uid":"a"})"), true, "http://f.test/fn/minigamecreate",
         "POST", R"({"uid":"a"})", "application/json", ""},
        {"/Save/k", "GET", std::nullopt, std::nullopt, false, "http://d.test/db/Save/k.json?", "GET", "",
         "application/x-www-form-urlencoded", ""},
        {"/Score/F", "GET", std::string("orderBy=%22score%22&limitToLast=5&"), std::nullopt, false,
         "http://d.test/db/Score/F.json?orderBy=%22score%22&limitToLast=5&", "GET", "",
         "application/x-www-form-urlencoded", ""},
        {"/Score/F", "GET", std::string("orderBy=%22score%22"), std::nullopt, false,
         "http://d.test/db/Score/F.json?orderBy=%22score%22&", "GET", "", "application/x-www-form-urlencoded", ""},
        {"/UserInfo/k", "PATCH", std::nullopt, std::string(R"({"a":"sv.timestamp"})"), false,
         "http://d.test/db/UserInfo/k.json?", "POST", R"({"a":"sv.timestamp"})", "application/json", "PATCH"},
        {"/Save/k", "PUT", std::nullopt, std::string("{}"), false, "http://d.test/db/Save/k.json?", "PUT", "{}",
         "application/json", ""},
        {"/Save/k", "DELETE", std::nullopt, std::string("{}"), false, "http://d.test/db/Save/k.json?", "DELETE", "",
         "application/x-www-form-urlencoded", ""},
    };
    for (const auto& k : cases) {
        auto r = FireRestCloud::GetWebRequest(k.path, k.method, k.query, k.data, k.function);
        EXPECT_EQ(r.url, k.url) << k.method << " " << k.path;
        EXPECT_EQ(r.method, k.sentMethod) << k.url;
        EXPECT_EQ(r.body, k.body) << k.url;
        EXPECT_EQ(r.headers["Content-Type"], k.type) << k.url;
        EXPECT_EQ(r.headers.count("X-HTTP-Method-Override") ? r.headers["X-HTTP-Method-Override"] : "", k.override);
        EXPECT_EQ(r.headers.count("Authorization"), 0u) << "nobody signed in";
    }
    // Values are percent-encoded, so the & and = inside the second one cannot be read as
    // separators. No "&" is added at the end; the builder does that.
    EXPECT_EQ(FireRestCloud::Query({{"orderBy", "\"sender\""}, {"equalTo", "\"a&b=c d\""}}),
              "orderBy=%22sender%22&equalTo=%22a%26b%3Dc%20d%22");
    EXPECT_EQ(FireRestCloud::ServerTimestamp(), (Json{{".sv", "timestamp"}}));

    engine::Settings::Set(ParseCloud::kServerSetting, "http://p.test/parse/");
    auto lookup = ParseCloud::GetWebRequest("Save", "GET", ParseCloud::Where("Parse", "a\"b"), std::string("x"), false);
    // The quote in the id is escaped twice, first for JSON as \" and then for the address as
    // %5C%22. The class name was passed without a leading slash, which the builder supplies.
    EXPECT_EQ(lookup.url, "http://p.test/parse/classes/Save/?where=%7B%22network%22%3A%22Parse%22%2C%22uid%22%3A%22a%5C%22b%22%7D");
    EXPECT_EQ(lookup.body, "");
    auto put = ParseCloud::GetWebRequest("/Save/id1", "PUT", std::nullopt, std::string("{}"), false);
    EXPECT_EQ(put.url, "http://p.test/parse/classes/Save/id1");
    EXPECT_EQ(put.body, "{}");
    EXPECT_EQ(put.headers["Content-Type"], "application/json");
    // The query "q" does not appear: this builder leaves it off a function address.
    EXPECT_EQ(ParseCloud::GetWebRequest("/hello", "GET", std::string("q"), std::nullopt, true).url,
              "http://p.test/parse/functions/hello");
    // These tests have no fixture to clean up after them, so the addresses set above would
    // otherwise stay in force for later tests.
    engine::Settings::ClearOverrides();
}

TEST(CloudRequests, AnIdFromOutsideIsAKeyOrNothingIsSent) {
    // The last entry is split in two because a hex escape takes in every hex digit after it, and b
    // is one.
    const char* refused[] = {"", "a.b", "a$b", "a#b", "a[b", "a]b", "a/b", "a?b", "a&b", "a%2Fb", "a\"b", "a'b",
                             "a\nb", "a\x7f" "b"};
    for (const char* k : refused) {
        EXPECT_FALSE(IsDatabaseKey(k)) << k;
        EXPECT_FALSE(DatabaseReference::Root().Child("Gift").Child(k).Valid()) << k;
    }
    // The limit is 128: that length passes and 129 does not. Spaces, a leading dash and letters
    // outside ASCII are allowed.
    EXPECT_FALSE(IsDatabaseKey(std::string(129, 'a')));
    EXPECT_TRUE(IsDatabaseKey(std::string(128, 'a')));
    EXPECT_TRUE(IsDatabaseKey("-P9xt_Gpd 8ä"));
    // One bad part empties the whole path, so a shortened path that points somewhere else cannot
    // come out.
    EXPECT_EQ(DatabasePath({"Facebook", "a/b"}), "");
    EXPECT_EQ(DatabasePath({"Facebook", "fb1"}), "Facebook/fb1");
    // There is no service in this test. Status 0 with ok false is the answer for a reference that
    // was not valid to begin with.
    DataSnapshot s = Await(DatabaseReference::Root().Child("a/b").GetValueAsync());
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.status, 0);
}

TEST(CloudSaveForm, DroppedListsComeBackEmpty) {
    // The shape is a sample with one element in each list, which shows where lists belong. The
    // value lacks x in its one element of "a", and "b" and "e" entirely: x and e return as empty
    // lists, b as an object holding an empty c. The numbers 1 and 2 stay, not replaced by the
    // sample's zeros.
    Json shape = Json::parse(R"({"a":[{"x":[0],"y":0}],"b":{"c":[0]},"d":0,"e":[0]})");
    Json value = Json::parse(R"({"a":[{"y":1}],"d":2})");
    CloudSave::RestoreDropped(value, shape);
    EXPECT_EQ(value, Json::parse(R"({"a":[{"y":1,"x":[]}],"d":2,"b":{"c":[]},"e":[]})"));
}
