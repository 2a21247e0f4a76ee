// The game-flow hooks: launches and the cheer popup, the adverts between days,
// the morning's invitation and score report, a new game's resets, and the
// living copy across scene loads.
#include <gtest/gtest.h>

#include <set>

#include "engine/io/Settings.h"
#include "online/CheerInterfaceManager.h"
#include "tests/support/FeedSocial.h"
#include "data/DataManager.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "shell/EventManager.h"
#include "online/Ad.h"
#include "shell/MainMenu.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::PlayerPrefs;

namespace {

// An ad agent that always has a video and counts its shows.
class CountingAd : public IAd {
public:
    int shows = 0;
    // The task is settled before it is returned, so the count is right as soon as the hook has
    // asked for an advert, with no frame in between.
    engine::Task<bool> Show() override {
        ++shows;
        return ReadyTask(true);
    }
    bool IsReady() override { return true; }
};

class EventHooks : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        // The stored values go before Boot, so the profile and the counters do not start from what
        // an earlier test left.
        PlayerPrefs::DeleteAll();
        ASSERT_NE(DataManager::Boot(), nullptr);
        // The popup's news would be asked of the news service: none here.
        engine::Settings::Set("services.news.url", "");
        ad = std::make_shared<CountingAd>();
        Ad::Init({ad});
    }
    void TearDown() override {
        // The agents are held outside the fixture, so the counting one is taken out before the
        // next test.
        Ad::Init({});
        GameResourcesTest::TearDown();
    }
    // The mode of the cheer popup now under the title menu; "" without one.
    static std::string cheerShown() {
        // The popup is looked up by name and read through its component. An object of that name
        // without the component counts as no popup.
        engine::GameObject* cheer = engine::GameObject::Find(EventManager::kCheer);
        auto* popup = cheer ? cheer->GetComponent<CheerInterfaceManager>() : nullptr;
        return popup ? popup->mode : "";
    }
    // A title menu with one child (or none), not started.
    void titleMenu(bool withChild) {
        engine::GameObject* menu = engine::GameObject::Create("MainMenu");
        menu->AddComponent<MainMenu>();
        if (withChild) engine::GameObject::Create("Panel", &menu->transform);
    }
    std::shared_ptr<CountingAd> ad;
};

TEST_F(EventHooks, LaunchesCountAndTheFourthOnAsksForNewsOrAReview) {
    struct Case {
        bool reviewed, online, child;
    };
    for (const Case c : {Case{false, true, true}, Case{true, true, true}, Case{false, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "reviewed " << c.reviewed << " online " << c.online << " child " << c.child);
        // This clears LaunchCount too, so each case counts its nine launches from 1.
        PlayerPrefs::DeleteAll();
        if (c.reviewed) PlayerPrefs::SetInt("GameReviewed", 1);
        engine::Device::SetReachable(c.online);
        std::vector<std::string> modes;
        for (int launch = 1; launch <= 9; ++launch) {
            titleMenu(c.child);
            // The log grows across calls, so it is emptied for each launch to compare one launch's
            // entries exactly.
            EventManager::logged.clear();
            EventManager::OnEnterMenu();
            if (const std::string mode = cheerShown(); !mode.empty()) modes.push_back(mode);
            EXPECT_EQ(PlayerPrefs::GetInt("LaunchCount", 0), launch);
            // The popup needs the network, a menu with a child to go under, and a launch after the
            // third. ShowCheer comes before OnEnterMenu in the log, as the hook writes its own
            // name last.
            const bool shown = c.online && c.child && launch > 3;
            const std::vector<std::string> logged =
                shown ? std::vector<std::string>{"ShowCheer", "OnEnterMenu"} : std::vector<std::string>{"OnEnterMenu"};
            EXPECT_EQ(EventManager::logged, logged) << launch;
            // Takes the menu and its popup away. Otherwise cheerShown() could find this launch's
            // popup during the next one.
            engine::World::Get().DestroySceneObjects();
        }
        // The six entries are launches 4 to 9. Without a review, launches 6 and 9 ask for one,
        // being multiples of three, and 4, 5, 7 and 8 show news. Once GameReviewed is set, all six
        // show news.
        const std::vector<std::string> expected =
            !(c.online && c.child) ? std::vector<std::string>{}
            : c.reviewed           ? std::vector<std::string>(6, "News")
                                   : std::vector<std::string>{"News", "News", "Review", "News", "News", "Review"};
        EXPECT_EQ(modes, expected);
    }
    // Reachability belongs to the device and not to the fixture, and the last case's value must
    // not reach other tests.
    engine::Device::SetReachable(true);
}

TEST_F(EventHooks, AdvertsBetweenDaysEveryEighthDayAtOnceEveryThirdAfterAWait) {
    EventManager::Ensure();
    ProfileSlot* s = DataManager::Slot();
    for (int removeAd = 0; removeAd < 3; ++removeAd) {  // absent, present, set during the wait
        for (int day = 1; day <= 30; ++day) {
            SCOPED_TRACE(testing::Message() << "day " << day << " removeAd " << removeAd);
            PlayerPrefs::DeleteKey("RemoveAd");
            if (removeAd == 1) PlayerPrefs::SetInt("RemoveAd", 1);
            s->Day = day;
            ad->shows = 0;
            EventManager::logged.clear();
            EventManager::OnHideTip();
            EXPECT_EQ(EventManager::logged, std::vector<std::string>{"OnHideTip"});
            // Read before any frame is stepped, which separates the advert shown within the hook
            // from the one that waits.
            const int atOnce = ad->shows;
            // Set after the hook has run but before the wait is over: the delayed advert must look
            // at RemoveAd when it is due, not when it is planned.
            if (removeAd == 2) PlayerPrefs::SetInt("RemoveAd", 1);
            // Just longer than the longest wait of 4 seconds, so no advert of this day is counted
            // on the next.
            engine::harness::StepSeconds(4.1f);
            const bool none = removeAd == 1;
            // Day 8 shows one at once and day 9 one after the wait. Day 24 divides by both 8 and 3
            // and gets only the one at once. With removeAd 2 the advert at once still comes, as
            // the key is set after it.
            EXPECT_EQ(atOnce, !none && day % 8 == 0 ? 1 : 0);
            EXPECT_EQ(ad->shows - atOnce, removeAd == 0 && day % 8 != 0 && day % 3 == 0 ? 1 : 0);
        }
    }
}

TEST_F(EventHooks, TheDelayedAdvertWaitsOneToFourWholeSecondsOnTheLivingCopy) {
    ProfileSlot* s = DataManager::Slot();
    s->Day = 3;
    EventManager::OnHideTip();  // no living copy: nothing waits
    engine::harness::StepSeconds(5.0f);
    EXPECT_EQ(ad->shows, 0);
    EventManager* living = EventManager::Ensure();
    std::set<int> waits;
    for (int i = 0; i < 40; ++i) {
        ad->shows = 0;
        EventManager::OnHideTip();
        int frames = 0;
        // The limit of 360 frames ends the loop if no advert comes. That would be entered as a
        // wait of 6 and fail the comparison below.
        while (ad->shows == 0 && frames < 60 * 6) {
            engine::harness::StepFrame();
            ++frames;
        }
        // Rounds frames to the nearest second at 60 frames a second: 61 frames give (61 + 30) / 60
        // = 1, and 118 give 2.
        waits.insert((frames + 30) / 60);
    }
    // The waits are drawn at random. If the four are equally likely, 40 draws miss one of them in
    // about 4 of 100,000 runs.
    EXPECT_EQ(waits, (std::set<int>{1, 2, 3, 4}));
    // A later copy stays inert; the living one outlives a scene load.
    engine::GameObject* second = engine::GameObject::Create("EventManager");
    auto* copy = second->AddComponent<EventManager>();
    engine::harness::StepFrame();
    EXPECT_FALSE(copy->enabled());
    EXPECT_EQ(EventManager::instance, living);
    // Clears the scene as a load does. The living copy has to be outside the scene's objects to
    // remain.
    engine::World::Get().DestroySceneObjects();
    engine::harness::StepFrame();
    EXPECT_EQ(EventManager::instance, living);
}

TEST_F(EventHooks, TheMorningInvitesPostsOnDayFifteenAndAlwaysReports) {
    titleMenu(true);  // shows what the invitation would put up
    ProfileSlot* s = DataManager::Slot();
    s->Fame = 321;
    // What the morning puts up: the score's feed post (its text holds the fame) and the invitation.
    testing_support::FeedSocialInstalled social;
    struct Case {
        int day;
        bool connected;
        // What is put up on that day. Day 15 gives a post when connected and the invitation when
        // not; days 10 and 7 give neither, whichever way the connection stands.
        std::vector<std::string> calls;
    } cases[] = {{15, true, {"post 321"}}, {15, false, {"cheer Social"}}, {10, true, {}}, {7, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " connected " << c.connected);
        PlayerPrefs::DeleteKey("FacebookConnected");
        if (c.connected) PlayerPrefs::SetInt("FacebookConnected", 1);
        s->Day = c.day;
        social.feed->posts.clear();
        EventManager::logged.clear();
        EventManager::OnStartDay();
        std::vector<std::string> calls;
        // A post whose text holds the fame becomes "post 321". Any other is listed with its full
        // text, so a failure shows what was posted instead.
        for (const FeedPost& post : social.feed->posts)
            calls.push_back(post.description.find("321") != std::string::npos ? "post 321" : "post " + post.description);
        if (const std::string mode = cheerShown(); !mode.empty()) calls.push_back("cheer " + mode);
        EXPECT_EQ(calls, c.calls);
        // Only the last entry is compared, because what the morning puts up may log entries of its
        // own before it.
        EXPECT_EQ(EventManager::logged.back(), "OnStartDay");
        EventManager::HideCheer();
        engine::harness::StepFrame();  // the popup goes at the frame's end
    }
}

TEST_F(EventHooks, ANewGameResetsTheRewardNotificationsAndMiniGameFlagsButNotTheLaunches) {
    PlayerPrefs::SetInt("LaunchCount", 7);
    PlayerPrefs::SetInt("minigame_mine_entered", 1);
    PlayerPrefs::SetInt("minigame_mushroom_entered", 1);
    PlayerPrefs::SetInt("DailyCount", 3);
    EventManager::OnNewGame();
    EXPECT_EQ(PlayerPrefs::GetInt("LaunchCount", 0), 7);
    // HasKey and not GetInt: the key itself has to be gone, where a stored 0 would look the same
    // to GetInt.
    EXPECT_FALSE(PlayerPrefs::HasKey("minigame_mine_entered"));
    EXPECT_FALSE(PlayerPrefs::HasKey("minigame_mushroom_entered"));
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyCount"));
    EXPECT_EQ(EventManager::logged, std::vector<std::string>{"OnNewGame"});
}

}  // namespace
