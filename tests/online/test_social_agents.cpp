// The social network's agent over a fake client, the analytics agents, the
// private agent, the partner checks and the social screen's pure rules.
#include <map>

#include "data/DataManager.h"
#include "engine/device/Analytics.h"
#include "engine/device/Device.h"
#include "engine/harness/Script.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "online/AnalyticLog.h"
#include "online/Cloud.h"
#include "online/CustomManager.h"
#include "online/Social.h"
#include "events/SocialInterfaceManager.h"
#include "online/agents/BuiltinAnalytic.h"
#include "online/agents/FacebookAnalytic.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FirebaseAnalytic.h"
#include "online/agents/FirebaseCloud.h"
#include "online/agents/PrivateSocial.h"
#include "engine/net/Http.h"
#include "services/cloud/HttpFront.h"
#include "services/social/SocialService.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::Json;

namespace {

// A network client whose answers the test gives, one call at a time.
class FakeClient : public SocialNetClient {
public:
    // Set to false to act as a client whose start-up has not finished.
    bool initialized = true;
    bool loggedIn = false;
    std::vector<std::vector<std::string>> loginAsks;
    std::vector<std::string> queries;
    std::vector<FeedPost> shares;
    std::vector<std::pair<std::string, Json>> events;
    // One slot for each kind of call: a second login, share or request replaces the waiting
    // callback, so answer the first before starting another of its kind.
    Done login, share, request;
    // Waiting reads are kept by their query text, so several different ones can be open and be
    // answered in any order.
    std::map<std::string, Done> api;

    void Init(std::function<void()> done) override { done(); }
    bool IsInitialized() const override { return initialized; }
    bool IsLoggedIn() const override { return loggedIn; }
    void LogInWithReadPermissions(const std::vector<std::string>& p, Done d) override {
        loginAsks.push_back(p);
        login = std::move(d);
    }
    // The user id is the same "77" that the sample profile carries.
    NetAccessToken CurrentAccessToken() const override { return {"77", "tok"}; }
    void API(const std::string& q, const std::string&, const Json&, Done d) override {
        queries.push_back(q);
        api[q] = std::move(d);
    }
    void FeedShare(const FeedPost& post, Done d) override {
        shares.push_back(post);
        share = std::move(d);
    }
    void AppRequest(const std::string&, Done d) override { request = std::move(d); }
    void LogOut() override { loggedIn = false; }
    void ActivateApp() override { events.emplace_back("activate", Json::object()); }
    void LogAppEvent(const std::string& name, const Json& p) override { events.emplace_back(name, p); }
    void LoadPicture(const std::string&, PictureSlot) override {}

    // The query text must match one that was asked and not yet answered; at() throws otherwise,
    // which fails the test.
    void answer(const std::string& query, const std::string& raw, const std::string& error = "") {
        NetResult r;
        r.rawResult = raw;
        r.error = error;
        // The callback is taken out and its entry erased before it runs, because it may start new
        // reads that change the map, even one with the same query.
        auto d = std::move(api.at(query));
        api.erase(query);
        d(r);
    }
};

// A reply with just a body, without an error or a cancellation.
NetResult raw(const std::string& body) {
    NetResult r;
    r.rawResult = body;
    return r;
}

// A cloud that registers players or refuses, as told.
class Cloudlet : public FirebaseCloud {
public:
    // Switches both submits between accepting and refusing. The counters go up either way, so they
    // count attempts, not successes.
    bool accept = true;
    int users = 0, scores = 0;
    engine::Task<AgentResponse> SubmitUser(const ServiceData&) override {
        ++users;
        return ReadyTask(AgentResponse(accept, {}));
    }
    engine::Task<AgentResponse> SubmitScore(const ServiceData&) override {
        ++scores;
        return ReadyTask(AgentResponse(accept, {}));
    }
};

// One fake client is both installed for the whole program and given to the Facebook agent, so
// sign-ins and the partner checks reach the same object. Nothing is answered by itself: a test
// starts a call, answers it through the client, then waits for the task.
class SocialAgentTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
        // Clears values kept from earlier tests, such as the saved private identity.
        engine::PlayerPrefs::DeleteAll();
        client = std::make_shared<FakeClient>();
        SocialNetClient::Install(client);
        cloud = std::make_shared<Cloudlet>();
        Cloud::Init(cloud);
        Social::Init(std::make_shared<FacebookSocial>(client));
    }
    void TearDown() override {
        // Calls the fake never answered hold the sign-ins that wait on them.
        client->api.clear();
        client->login = client->share = client->request = nullptr;
        Cloud::Init(nullptr);
        Social::Init(nullptr);
        GameResourcesTest::TearDown();
    }
    // Steps the engine until the task is ready or the limit of 10 is reached. A task that never
    // finishes fails the test and gives a default value, so get() isn't called on it.
    template <class T>
    T await(const engine::Task<T>& t) {
        engine::harness::StepUntil([&] { return t.ready(); }, 10.0f);
        EXPECT_TRUE(t.ready());
        return t.ready() ? t.get() : T{};
    }
    // Its id equals the token's user id. The single friend, "5", is the one whose picture is asked
    // for later.
    static constexpr const char* kProfile =
        R"({"id": "77", "first_name": "Ann", "last_name": "Lee", "email": "ann@x.org",
            "friends": {"data": [{"id": "5", "first_name": "Bo", "last_name": "Ray"}]}})";
    std::shared_ptr<FakeClient> client;
    std::shared_ptr<Cloudlet> cloud;
};

}  // namespace

TEST_F(SocialAgentTest, LoginAsksTheReadPermissionsThenReadsTheProfileAndRegistersWithTheCloud) {
    engine::Task<bool> login = Social::Login();
    ASSERT_EQ(client->loginAsks.size(), 1u);
    EXPECT_EQ(client->loginAsks[0], (std::vector<std::string>{"public_profile", "email", "user_friends"}));
    EXPECT_EQ(Social::Info.network, "Facebook");
    // Set before the callback runs, so IsLoggedIn already answers true while the agent handles the
    // reply.
    client->loggedIn = true;
    client->login(raw("{}"));
    EXPECT_TRUE(Social::Info.loggedIn);
    // The user id is known from the access token, before the profile has been read.
    EXPECT_EQ(Social::Info.userId, "77");
    client->answer(FacebookSocial::kProfileQuery, kProfile);
    EXPECT_TRUE(await(login));
    EXPECT_EQ(Social::Info.firstName, "Ann");
    EXPECT_EQ(Social::Info.email, "ann@x.org");
    ASSERT_EQ(Social::Info.friends.size(), 1u);
    EXPECT_EQ(Social::Info.friends[0].socialId, "5");
    // One sign-in makes one registration and one score submission.
    EXPECT_EQ(cloud->users, 1);
    EXPECT_EQ(cloud->scores, 1);
    // The friend's and the player's own pictures were asked by social id.
    EXPECT_TRUE(client->api.count("5/picture?height=100&width=100&redirect=false"));
    EXPECT_TRUE(client->api.count("77/picture?height=100&width=100&redirect=false"));
}

TEST_F(SocialAgentTest, LoginPathsAndTheirOutcomes) {
    // Already logged in: no permission dialog, straight to the profile; a
    // profile without e-mail or friends keeps the e-mail and empties the friends.
    client->loggedIn = true;
    Social::Info.email = "kept@x.org";
    Social::Info.friends = {UserInfo{}};
    engine::Task<bool> again = Social::Login();
    EXPECT_TRUE(client->loginAsks.empty());
    client->answer(FacebookSocial::kProfileQuery, R"({"id": "77", "first_name": "Ann", "last_name": "Lee"})");
    EXPECT_TRUE(await(again));
    EXPECT_EQ(Social::Info.email, "kept@x.org");
    EXPECT_TRUE(Social::Info.friends.empty());

    // A refused cloud registration still leaves a successful sign-in.
    cloud->accept = false;
    // The client is still logged in from the step above, so this sign-in also goes straight to the
    // profile query.
    engine::Task<bool> refusedCloud = Social::Login();
    client->answer(FacebookSocial::kProfileQuery, kProfile);
    EXPECT_TRUE(await(refusedCloud));

    // A failed profile read is a failed sign-in that stays logged in.
    engine::Task<bool> failed = Social::Login();
    client->answer(FacebookSocial::kProfileQuery, "", "graph error");
    EXPECT_FALSE(await(failed));
    EXPECT_TRUE(Social::Info.loggedIn);

    // Cancelled in the network's dialog.
    client->loggedIn = false;
    // With the client logged out, the sign-in takes the dialog again and waits in the login slot.
    engine::Task<bool> cancelled = Social::Login();
    NetResult c;
    c.cancelled = true;
    client->login(c);
    EXPECT_FALSE(await(cancelled));
    // Logout's task is read without stepping the engine, so it has to be finished when the call
    // returns.
    EXPECT_TRUE(Social::Logout().get());
    EXPECT_FALSE(Social::Info.loggedIn);
}

TEST_F(SocialAgentTest, OverlappingOperationsEachGetTheirOwnOutcome) {
    // Both operations are open at once and are answered in the reverse order. A shared outcome
    // would finish the post together with the invitation, or give it the wrong result.
    engine::Task<bool> post = Social::PostRecommend();
    engine::Task<bool> invite = Social::Invite();
    // The "request" key is what makes an invitation count as sent.
    client->request(raw(R"({"request": "9", "to": ["5"]})"));
    frames(2);
    EXPECT_TRUE(invite.ready() && invite.get());
    EXPECT_FALSE(post.ready());
    client->share(raw(R"({"cancelled": true})"));
    EXPECT_FALSE(await(post));
    // An invitation without "request", and a post with an error, fail.
    engine::Task<bool> invite2 = Social::Invite();
    client->request(raw(R"({"to": []})"));
    EXPECT_FALSE(await(invite2));
}

TEST_F(SocialAgentTest, ScorePostsFillFromDefaultAndAnUnknownRowFailsAtOnce) {
    // The text comes from the share rows with the score filled in: 1200 gives "My farm reached
    // 1200 fame points".
    engine::Task<bool> score = Social::PostScore(1200);
    ASSERT_EQ(client->shares.size(), 1u);
    EXPECT_EQ(client->shares[0].description, "My farm reached 1200 fame points in Brindle Farm!");
    EXPECT_EQ(client->shares[0].linkName, "Brindle Farm");
    client->share(raw(R"({"id": "77_1"})"));
    EXPECT_TRUE(await(score));

    // This row sets no link, so PostOf takes it from the "default" row. Each [score] in the text
    // is replaced, not just the first: with 7 the result is "7 and 7".
    SocialObject row;
    row.id = "x";
    row.description = "[score] and [score]";
    const FeedPost post = FacebookSocial::PostOf(row, 7);
    EXPECT_EQ(post.description, "7 and 7");
    EXPECT_EQ(post.link, FacebookSocial::GetShareObject("default")->link);

    // An id without a row gives a finished, false task and no share, so the client still holds
    // only the one from before.
    engine::Task<bool> none = Social::PostAchivement("no.such.achievement");
    EXPECT_TRUE(none.ready());
    EXPECT_FALSE(none.get());
    EXPECT_EQ(client->shares.size(), 1u);
}

TEST_F(SocialAgentTest, AnalyticsAgentsSpreadOrKeepTheDimensions) {
    // Each row gives the dimensions and how many log entries each agent should add. Firebase
    // writes one event per pair, so two pairs give 2 and an empty object gives 0, but null still
    // gives one plain event. The other two agents write one event whatever the dimensions.
    struct Case {
        ServiceData dims;
        size_t firebase, facebook, builtin;
    } cases[] = {
        {nullptr, 1, 1, 1},
        {Json{{"a", "1"}, {"b", 2}}, 2, 1, 1},
        {Json::object(), 0, 1, 1},
    };
    FirebaseAnalytic firebase;
    FacebookAnalytic facebook(client);
    BuiltinAnalytic builtin;
    for (const auto& c : cases) {
        // The log keeps growing over the rows, so only entries added after this point are counted.
        const size_t before = AnalyticLog::All().size();
        firebase.LogEvent("E", c.dims);
        facebook.LogEvent("E", c.dims);
        builtin.LogEvent("E", c.dims);
        size_t fb = 0, fa = 0, bi = 0;
        for (size_t i = before; i < AnalyticLog::All().size(); ++i) {
            const auto& e = AnalyticLog::All()[i];
            (e.agent == "firebase" ? fb : e.agent == "facebook" ? fa : bi)++;
        }
        EXPECT_EQ(fb, c.firebase) << c.dims.dump();
        EXPECT_EQ(fa, c.facebook) << c.dims.dump();
        EXPECT_EQ(bi, c.builtin) << c.dims.dump();
    }
    // The two pairs arrive as two events of one parameter each, values as text.
    const auto& all = AnalyticLog::All();
    // The null row wrote entries 0 to 2, one per agent. The two-pair row starts with Firebase, so
    // its two events are entries 3 and 4, and the number 2 has become the text "2".
    EXPECT_EQ(all[3].params, (Json{{"a", "1"}}));
    EXPECT_EQ(all[4].params, (Json{{"b", "2"}}));
    // Three rows with one built-in event each.
    EXPECT_EQ(engine::Analytics::Events().size(), 3u);
    // Nothing reaches the network before its client is initialised.
    client->initialized = false;
    // The rows above have already sent events, so the count is compared with the value just before
    // the call.
    const size_t sent = client->events.size();
    facebook.LogEvent("Early", nullptr);
    EXPECT_EQ(client->events.size(), sent);
}

TEST_F(SocialAgentTest, PrivateIdentityIsKeptAcrossRuns) {
    // Takes the place of the Facebook agent that the fixture installed.
    Social::Init(std::make_shared<PrivateSocial>());
    engine::Device::SetDeviceUniqueIdentifier("device-A");
    EXPECT_TRUE(await(Social::Login()));
    EXPECT_EQ(Social::Info.network, "Private");
    EXPECT_EQ(Social::Info.userId, "device-A");
    // The first sign-in saves the device's identifier; later sign-ins read this saved value.
    EXPECT_EQ(engine::PlayerPrefs::GetString(PrivateSocial::kUidPref), "device-A");
    // Another run on a device whose identifier changed is still the same player.
    Social::Init(std::make_shared<PrivateSocial>());
    engine::Device::SetDeviceUniqueIdentifier("device-B");
    EXPECT_TRUE(await(Social::Login()));
    // The saved "device-A" wins over the current "device-B"; otherwise the player would turn into
    // a new one.
    EXPECT_EQ(Social::Info.userId, "device-A");
    EXPECT_FALSE(Social::Invite().get());
    // A refused registration fails the sign-in.
    cloud->accept = false;
    // Unlike the Facebook agent, which stays signed in when the cloud refuses, this one depends on
    // the registration.
    EXPECT_FALSE(await(Social::Login()));
}

TEST_F(SocialAgentTest, PartnerIdsAndTheWizardAnswer) {
    // No partner list has been loaded yet, so there is no id for any game and no upgrade.
    EXPECT_FALSE(CustomManager::ShouldUpgradeFactory());
    EXPECT_FALSE(CustomManager::GetAppScopedId("blazeward"));
    CustomManager::GetAllowedApp();
    client->answer("/me/ids_for_business",
                   R"({"data": [{"id": "f-1", "app": {"id": "brindle-factory"}}, {"id": "f-2", "app": {"id": "brindle-factory"}}]})");
    // Two entries name the same game, and the first one, "f-1", is used.
    EXPECT_EQ(CustomManager::GetAppScopedId("brindle-factory"), "f-1");
    EXPECT_TRUE(CustomManager::ShouldUpgradeFactory());
    // A graph error keeps the list it had.
    CustomManager::GetAllowedApp();
    client->answer("/me/ids_for_business", "", "graph error");
    EXPECT_TRUE(CustomManager::ShouldUpgradeFactory());
    // Without an id in the partner game the check says no at once, once.
    int answers = 0;
    // The loaded list names only the factory game, so the callback runs before the call returns
    // and no frames are needed.
    CustomManager::ShouldUnlockWizard([&](bool yes) {
        ++answers;
        EXPECT_FALSE(yes);
    });
    EXPECT_EQ(answers, 1);

    // Only a JSON object whose result is exactly "yes" counts. A capital letter, a "code" key
    // beside the result, an array, bare text and an empty object all mean no.
    struct Case {
        const char* body;
        bool yes;
    } cases[] = {{R"({"result": "yes"})", true}, {R"({"result": "Yes"})", false},
                 {R"({"code": 1, "result": "yes"})", false}, {R"(["yes"])", false}, {"yes", false}, {R"({})", false}};
    for (const auto& c : cases) EXPECT_EQ(CustomManager::PartnerSaysYes(c.body), c.yes) << c.body;

    // An empty id gives a finished failure without a player. The index 5 comes back unchanged, so
    // the caller can still tell which request it belongs to.
    engine::Task<OtherProfileResult> none = CustomManager::LoadOtherProfile("", 5);
    ASSERT_TRUE(none.ready());
    EXPECT_EQ(none.get().index, 5);
    EXPECT_FALSE(none.get().success);
    EXPECT_EQ(none.get().player, nullptr);
}

TEST(SocialScreenRules, NamesWaitTextsAndPages) {
    const std::string twenty = "Abcdefghij Klmnopqrs";  // 20 characters
    EXPECT_EQ(SocialInterfaceManager::GetName(twenty, 20), twenty);
    // 21 characters exceed the limit of 20, so the first 18 are kept and two dots are added, which
    // makes 20 again.
    EXPECT_EQ(SocialInterfaceManager::GetName(twenty + "t", 20), "Abcdefghij Klmnopq..");
    // Thai letters count as one character each.
    EXPECT_EQ(SocialInterfaceManager::GetName("สมชาย ใจดี", 20), "สมชาย ใจดี");
    struct Wait {
        // The delay is in seconds, split into minutes and seconds: 125 is 2 times 60 plus 5, so
        // "02:05". Hours are not split off, so 3600 reads "60:00".
        int delay;
        const char* text;
    } waits[] = {{59, "Wait 00:59"}, {60, "Wait 01:00"}, {125, "Wait 02:05"}, {3599, "Wait 59:59"}, {3600, "Wait 60:00"}};
    for (const auto& w : waits) EXPECT_EQ(SocialInterfaceManager::WaitText(w.delay), w.text);
    struct Page {
        // Pages hold ten entries and count from 0: 10 entries end on page 0, 11 on page 1. An
        // empty list gives -1, meaning no page.
        int size, last;
    } pages[] = {{0, -1}, {1, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}};
    for (const auto& p : pages) EXPECT_EQ(SocialInterfaceManager::LastPage(p.size), p.last) << p.size;
}

TEST_F(SocialAgentTest, TheWizardCheckAsksThePartnerService) {
    // The options are filled in a function called on the spot, because the service takes them when
    // it is built. The admin option goes with the /_admin request made further down.
    farmsocial::SocialService service{[] {
        farmsocial::Options o;
        o.admin = true;
        return o;
    }()};
    std::string why;
    ASSERT_TRUE(service.SetAccounts(Json::parse(R"({"accounts": []})"), why));
    // The handler refers to the service above, which must therefore outlive the front. Being
    // declared first, it is destroyed last.
    farmcloud::HttpFront front([&service](const farmcloud::CloudRequest& r) { return service.Handle(r); });
    // Port 0 lets the system choose a free one, so the address below can only be built after the
    // binding.
    ASSERT_TRUE(front.Bind(0));
    front.Start();
    engine::Settings::Set("services.partner.url", "http://127.0.0.1:" + std::to_string(front.port()) + "/partner");
    // Sets the partner list directly instead of answering a query. The id "b-7" is the one the
    // service's yes list has to name.
    CustomManager::allowedApps = Json::parse(R"([{"id": "b-7", "app": {"id": "blazeward"}}])");
    auto ask = [&] {
        // Empty until the callback runs, so "no answer yet" differs from "no".
        std::optional<bool> verdict;
        int calls = 0;
        CustomManager::ShouldUnlockWizard([&](bool yes) {
            verdict = yes;
            ++calls;
        });
        engine::harness::StepUntil([&] { return verdict.has_value(); }, 10.0f);
        // Two more frames give a wrong second callback the chance to show up in the count.
        frames(2);
        EXPECT_EQ(calls, 1);
        // Without an answer this gives true, so a check that expects no can't pass just because
        // nothing came back.
        return verdict.value_or(true);
    };
    EXPECT_FALSE(ask());
    // Given straight to the service, not sent over HTTP. It adds "b-7" to those the partner says
    // yes to, so the same question now gets the other answer.
    farmcloud::CloudRequest yes;
    yes.method = "PUT";
    yes.target = "/_admin/partner";
    yes.body = R"({"yes": ["b-7"]})";
    service.Handle(yes);
    EXPECT_TRUE(ask());
    // A partner service that does not answer says no.
    front.Stop();
    EXPECT_FALSE(ask());
    // Ends the HTTP client while the front and the service still exist.
    engine::net::Http::Shutdown();
}
