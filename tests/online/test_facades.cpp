/*
 * Drives the static facades for cloud, social, analytics, ads, purchases and push through agents
 * that record what they are sent or answer as told. A test installs its agents with Init, calls
 * the facade, then reads the agent's record, the returned task or Social::Info. The facades keep
 * their agents in static state, so the fixture empties them before and after each test. Two tests
 * cover the refusing side: one with nothing installed, one with the start-up agents.
 */
#include "engine/io/PlayerPrefs.h"
#include "online/Ad.h"
#include "online/Analytic.h"
#include "online/Cloud.h"
#include "online/IAP.h"
#include "online/Push.h"
#include "online/ServiceSettings.h"
#include "online/Social.h"
#include "online/agents/AdMobAd.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FirebaseAnalytic.h"
#include "online/agents/FirebaseCloud.h"
#include "online/agents/PlacementAd.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;

namespace {

// A cloud agent that remembers what it was sent and answers what it is told.
class RecordingCloud : public FirebaseCloud {
public:
    // SubmitUser and SubmitScore overwrite this same field, so a test has to read it before the
    // next submit.
    ServiceData lastData;
    std::vector<std::pair<bool, std::string>> updates;
    // Starts as a finished task holding a default AgentResponse, which counts as a refusal without
    // a list. A test that wants a late answer puts an unfinished task here.
    engine::Task<AgentResponse> topPlayers = ReadyTask(AgentResponse());
    engine::Task<AgentResponse> SubmitUser(const ServiceData& d) override {
        lastData = d;
        return ReadyTask(AgentResponse(true, {}));
    }
    engine::Task<AgentResponse> SubmitScore(const ServiceData& d) override {
        lastData = d;
        return ReadyTask(AgentResponse(true, {}));
    }
    // The flag is kept beside the id, so one list shows both the order of the calls and which of
    // them accepted.
    engine::Task<bool> UpdateGift(bool accept, const std::string& id) override {
        updates.emplace_back(accept, id);
        return ReadyTask(true);
    }
    // Hands out a copy of the task. Copies share one result, so a later set() on the test's own
    // copy also finishes the one the facade waits on.
    engine::Task<AgentResponse> GetTopPlayers(const std::string&, int) override { return topPlayers; }
};

class FakeAd : public IAd {
public:
    // The two flags are independent: an agent can be ready and still answer false, as when the
    // player skips the ad.
    FakeAd(bool ready, bool reward) : ready_(ready), reward_(reward) {}
    engine::Task<bool> Show() override {
        // Counted whatever the reward, so an ad shown without a reward can be told from an agent
        // that was not tried.
        ++shows;
        return ReadyTask(reward_);
    }
    bool IsReady() override { return ready_; }
    int shows = 0;

private:
    bool ready_, reward_;
};

class OrderAnalytic : public IAnalytic {
public:
    // The log is held by reference and shared between agents, which makes the order across agents
    // visible. It must outlive every LogEvent call.
    OrderAnalytic(std::vector<std::string>& log, std::string n) : log_(log), name_(std::move(n)) {}
    void LogEvent(const std::string& event, const ServiceData& dims) override {
        // Null dimensions get their own mark, so they can't be mistaken for an empty object, which
        // would be logged as {}.
        log_.push_back(name_ + ":" + event + (dims.is_null() ? ":null" : ":" + dims.dump()));
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class FacadeTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        // Notification ids are saved in the preferences under the type's name, so ids left by an
        // earlier test would otherwise be found here.
        engine::PlayerPrefs::DeleteAll();
        clear();
    }
    void TearDown() override {
        // The agents are dropped before the base class takes its resources down.
        clear();
        GameResourcesTest::TearDown();
    }
    // Installing null or an empty list removes the agents. The push scheduler and player id are
    // separate from the push agent and need their own reset; a leftover id would change the null
    // push_id that SubmitUser sends.
    static void clear() {
        Cloud::Init(nullptr);
        Social::Init(nullptr);
        Analytic::Init({});
        Ad::Init({});
        IAP::Init(nullptr);
        Push::Init(nullptr);
        Push::SetScheduler(nullptr);
        Push::playerID.reset();
    }
};

}  // namespace

TEST_F(FacadeTest, SubmitUserSendsTheSocialRecordInOrderWithEmptyExtrasAndNoPushId) {
    auto cloud = std::make_shared<RecordingCloud>();
    Cloud::Init(cloud);
    Social::Info.userId = "fb1";
    Social::Info.network = "Facebook";
    Social::Info.firstName = "Ann";
    Social::Info.lastName = "Lee";
    Social::Info.email = "ann@example.org";
    ASSERT_TRUE(Social::SubmitUser().get().succeeded);
    // Compares the dumped text, so the order of the keys counts as well as the values. Details the
    // test leaves unset go out as empty strings, the missing push id as null.
    EXPECT_EQ(cloud->lastData.dump(),
              R"({"uid":"fb1","network":"Facebook","first_name":"Ann","last_name":"Lee","real_name":"","email":"ann@example.org","address":"","tel":"","country":"","push_id":null})");

    // The score travels as text, "0" for 0, with a shorter identity record. The task isn't waited
    // for, because the fake stores the payload during the call.
    Social::SubmitScore(0);
    EXPECT_EQ(cloud->lastData.dump(),
              R"({"score":"0","uid":"fb1","network":"Facebook","first_name":"Ann","last_name":"Lee"})");

    // Accepting through Cloud and ignoring through Social both end in the agent's UpdateGift, with
    // true and false.
    Cloud::AcceptGift("g1");
    Social::IgnoreGift("g2");
    EXPECT_EQ(cloud->updates, (std::vector<std::pair<bool, std::string>>{{true, "g1"}, {false, "g2"}}));
}

TEST_F(FacadeTest, LeaderboardsReplaceTheListOnlyWithAListAnswer) {
    auto cloud = std::make_shared<RecordingCloud>();
    Cloud::Init(cloud);
    // One entry is put in first, so a refusal that wiped the list would show as size 0.
    Social::Info.topPlayers = {UserInfo{}};
    // Refused, no list: the list stays.
    EXPECT_FALSE(Social::GetTopPlayers(10).get());
    EXPECT_EQ(Social::Info.topPlayers.size(), 1u);
    // An answer that comes a few frames later still lands.
    engine::Task<AgentResponse> later;
    // The agent now returns a task nobody has finished, so the facade's own task must still be
    // open after two frames.
    cloud->topPlayers = later;
    auto done = Social::GetTopPlayers(10);
    frames(2);
    EXPECT_FALSE(done.ready());
    UserInfo a, b;
    a.score = 9;
    b.score = 3;
    // A list of two replaces the list of one. One frame is run after set() so that the waiting
    // call can go on and finish.
    later.set(AgentResponse(true, std::vector<UserInfo>{a, b}));
    frames(1);
    ASSERT_TRUE(done.ready());
    EXPECT_TRUE(done.get());
    EXPECT_EQ(Social::Info.topPlayers.size(), 2u);
}

TEST_F(FacadeTest, AnalyticsReachEveryAgentInOrderAlsoWithoutDimensions) {
    std::vector<std::string> log;
    // Both agents write to one log, so its order proves that "a" is served before "b" for each
    // event.
    Analytic::Init({std::make_shared<OrderAnalytic>(log, "a"), std::make_shared<OrderAnalytic>(log, "b")});
    Analytic::LogEvent("OnStartDay");
    Analytic::LogEvent("Buy", ServiceData{{"item", "Hoe"}});
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnStartDay:null", "b:OnStartDay:null", R"(a:Buy:{"item":"Hoe"})",
                                             R"(b:Buy:{"item":"Hoe"})"}));
}

TEST_F(FacadeTest, OneLocalNotificationPerType) {
    auto scheduler = std::make_shared<PendingNotifications>();
    Push::SetScheduler(scheduler);
    // The second "daily" replaces the first and goes to the end: three calls leave two entries,
    // "cart" at 0 and "second" at 1.
    Push::ScheduleLocalNotification("daily", "Reward", "first", 60);
    Push::ScheduleLocalNotification("mining", "Mine", "cart", 30);
    Push::ScheduleLocalNotification("daily", "Reward", "second", 120);
    ASSERT_EQ(scheduler->pending.size(), 2u);
    EXPECT_EQ(scheduler->pending[0].message, "cart");
    EXPECT_EQ(scheduler->pending[1].message, "second");
    // The saved id must be that of the replacement, since it is how a later call finds what to
    // cancel for this type.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("notif_daily"), scheduler->pending[1].id);
    EXPECT_FLOAT_EQ(scheduler->pending[1].color[1], 0.6f);
    Push::CancelAllLocalNotifications();
    EXPECT_TRUE(scheduler->pending.empty());
}

// Cancelling a type asks the device to cancel only what that type scheduled:
// a type never scheduled cancels nothing (a device may read id 0 as "all").
TEST_F(FacadeTest, CancellingATypeNeverScheduledCancelsNothing) {
    // Notes the id and still passes the call on, so the pending list shrinks as it would without
    // the recording.
    struct Recording : PendingNotifications {
        std::vector<int> cancelled;
        void Cancel(int id) override {
            cancelled.push_back(id);
            PendingNotifications::Cancel(id);
        }
    };
    auto scheduler = std::make_shared<Recording>();
    Push::SetScheduler(scheduler);
    Push::ScheduleLocalNotification("mining", "Mine", "cart", 30);
    // Read before the cancelling starts: this is the one id the device should be asked to cancel.
    const int mining = engine::PlayerPrefs::GetInt("notif_mining");
    struct Case {
        const char* type;
        std::vector<int> cancelled;
    } cases[] = {{"daily", {}}, {"", {}}, {"mining", {mining}}};
    for (const auto& c : cases) {
        // Emptied for each row, so a row is compared only with its own cancels.
        scheduler->cancelled.clear();
        Push::CancelLocalNotification(c.type);
        EXPECT_EQ(scheduler->cancelled, c.cancelled) << "'" << c.type << "'";
    }
    EXPECT_TRUE(scheduler->pending.empty());
}

TEST_F(FacadeTest, AdsShowTheFirstReadyAgentOnly) {
    struct Case {
        // The first four fields set up the two agents, the rest are the expected answer and how
        // often each agent was shown.
        bool firstReady, firstReward, secondReady, secondReward;
        bool answer;
        int firstShows, secondShows;
    };
    const Case cases[] = {
        {true, false, true, true, false, 1, 0},   // the first skipped: false, the second not tried
        {false, true, true, true, true, 0, 1},    // the second stands in
        {false, true, false, true, false, 0, 0},  // none ready: false at once
    };
    for (const auto& c : cases) {
        auto first = std::make_shared<FakeAd>(c.firstReady, c.firstReward);
        auto second = std::make_shared<FakeAd>(c.secondReady, c.secondReward);
        Ad::Init({first, second});
        EXPECT_EQ(Ad::Ready(), c.firstReady || c.secondReady);
        EXPECT_EQ(Ad::Show().get(), c.answer);
        EXPECT_EQ(first->shows, c.firstShows);
        EXPECT_EQ(second->shows, c.secondShows);
    }
    // Index 5 lies beyond the two installed agents, so the answer is false.
    EXPECT_FALSE(Ad::Show(5).get());
}

TEST_F(FacadeTest, WithoutAgentsEveryCallAnswersNotAvailable) {
    EXPECT_EQ(Cloud::UserId(), "");
    EXPECT_EQ(Cloud::Db(), nullptr);
    EXPECT_FALSE(Cloud::SaveProfile().get());
    EXPECT_FALSE(Cloud::SubmitScore("u", "n", "f", "l", 1).get().succeeded);
    EXPECT_FALSE(Social::Login().get());
    EXPECT_FALSE(Social::GetTopFriends(5).get());
    EXPECT_FALSE(IAP::Purchase("x.gem1").get().succeeded);
    // Returns nothing to compare; like the LogEvent below, it passes by coming back without an
    // agent.
    IAP::Restore();
    EXPECT_FALSE(Ad::Ready());
    EXPECT_FALSE(Ad::Show().get());
    Analytic::LogEvent("Nothing");
}

TEST_F(FacadeTest, TheStartUpAgentsInstallAndAnswerNotAvailable) {
    // Kept in a variable because its state is read after the refused Show.
    auto admob = std::make_shared<AdMobAd>();
    Ad::Init({admob, std::make_shared<PlacementAd>()});
    Analytic::Init({std::make_shared<FirebaseAnalytic>()});
    Cloud::Init(std::make_shared<FirebaseCloud>());
    // Set to true first, otherwise the reset made by Social::Init couldn't be seen.
    Social::Info.loggedIn = true;
    Social::Init(std::make_shared<FacebookSocial>());
    EXPECT_FALSE(Social::Info.loggedIn) << "Social::Init starts a fresh sign-in record";

    EXPECT_FALSE(Ad::Ready());
    EXPECT_FALSE(Ad::Show(0).get());
    EXPECT_FALSE(admob->state->didShowAd);
    Analytic::LogEvent("OnEnterMenu");
    EXPECT_EQ(Cloud::UserId(), "");
    EXPECT_FALSE(Cloud::LoadProfile().get());
    EXPECT_FALSE(Cloud::SendGift("r", "Facebook", "Hoe=1").get().succeeded);
    EXPECT_FALSE(Social::Login().get());
    // The network's name is filled in although the sign-in answered false.
    EXPECT_EQ(Social::Info.network, "Facebook");
    EXPECT_FALSE(Social::Info.loggedIn);
    EXPECT_FALSE(Social::Invite().get());
    bool called = false;
    // Checks that the callback has not run by the time the call returns.
    Social::GetProfilePicture("fb1", [&](Picture) { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(FacadeTest, ServiceSettingsComeFromThePackagedResource) {
    engine::Json firebase = ServiceSettings::Get("firebase");
    EXPECT_TRUE(firebase.contains("projectId"));
    // Must exist before the lookups below, so that the message about the unknown service is
    // caught.
    engine::LogCapture log;
    // An unknown service gives an empty object and a log line; an unknown key gives an empty text.
    EXPECT_TRUE(ServiceSettings::Get("nosuchservice").empty());
    EXPECT_EQ(ServiceSettings::Text("admob", "nosuchkey"), "");
    EXPECT_TRUE(log.contains("no settings for nosuchservice"));
}
