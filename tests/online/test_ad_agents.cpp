// The rewarded-video agents over the ad library against the local ad network
// over loopback: which agent shows, what each viewer earns, a failed show, a
// show with no word back, the reward just after the close, the back-off of a
// failed request, and events raised on another thread.
#include <gtest/gtest.h>

#include <thread>

#include "data/DataManager.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "online/Ad.h"
#include "online/agents/AdMobAd.h"
#include "online/agents/PlacementAd.h"
#include "tests/support/CloudStandIn.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceStandIns.h"

using namespace Brindle;
namespace ads = engine::ads;
using testing_support::Await;

namespace {

class AdAgentTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        standins = std::make_unique<testing_support::ServiceStandIns>();
        ASSERT_NE(DataManager::Boot(), nullptr);
    }
    void TearDown() override {
        Ad::Init({});
        standins.reset();
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
    void fill(const std::string& network, const std::string& how) {
        standins->Ads("POST", "/_admin/fill", engine::Json{{"network", network}, {"fill", how}}.dump());
    }
    // Both agents as start-up installs them, with whatever the networks fill.
    void install() {
        admob = std::make_shared<AdMobAd>();
        placement = std::make_shared<PlacementAd>();
        Ad::Init({admob, placement});
        engine::harness::StepFrames(3);
    }
    struct Shown {
        bool answer;
        double seconds;
    };
    Shown show() {
        const double start = engine::Time::unscaledTime;
        engine::Task<bool> t = Ad::Show();
        const bool answer = Await(t, 200.0f);
        return {answer, engine::Time::unscaledTime - start};
    }
    std::unique_ptr<testing_support::ServiceStandIns> standins;
    std::shared_ptr<AdMobAd> admob;
    std::shared_ptr<PlacementAd> placement;
};

TEST_F(AdAgentTest, TheFirstReadyAgentShowsAndItsViewerDecides) {
    install();
    ASSERT_TRUE(admob->IsReady());
    ASSERT_TRUE(placement->IsReady());
    struct Case {
        ads::Viewer viewer;
        bool answer;
        double seconds;  // video 5 s, seen at the next poll; a close without reward waits one poll more
    } cases[] = {{ads::Viewer::Finish, true, 6}, {ads::Viewer::Skip, false, 3}, {ads::Viewer::Late, true, 6},
                 {ads::Viewer::Fail, false, 1}};
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(ads::ViewerName(c.viewer));
        ads::SetViewer(c.viewer);
        const int loads = ads::Network::AdMob().requests();
        Shown s = show();
        EXPECT_EQ(s.answer, c.answer);
        EXPECT_NEAR(s.seconds, c.seconds, 0.05);
        if (c.viewer != ads::Viewer::Fail) ++shown;
        EXPECT_EQ(admob->state->shown, shown);
        EXPECT_EQ(placement->state->shown, 0) << "later agents are never tried";
        EXPECT_EQ(ads::Network::AdMob().requests(), loads + 1) << "a new video is asked for after each show";
        engine::harness::StepFrames(2);
    }
}

TEST_F(AdAgentTest, ThePlacementNetworkStandsInWithoutMobileAdsVideos) {
    fill("admob", "empty");
    install();
    EXPECT_FALSE(admob->IsReady());
    ASSERT_TRUE(Ad::Ready());
    ads::SetViewer(ads::Viewer::Finish);
    EXPECT_TRUE(show().answer);
    engine::harness::StepFrames(3);
    ads::SetViewer(ads::Viewer::Skip);
    EXPECT_FALSE(show().answer);
    EXPECT_EQ(placement->state->shown, 2);
    EXPECT_EQ(admob->state->shown, 0);
}

// Both networks start loading when the agents are made, so the first question
// (a scene's gift-of-the-day check) already finds the second one's video.
TEST_F(AdAgentTest, BothNetworksLoadFromTheStartSoTheFirstQuestionFindsAVideo) {
    fill("admob", "empty");
    install();
    EXPECT_EQ(ads::Network::Placement().requests(), 1) << "asked for before anyone asked the agent";
    EXPECT_TRUE(Ad::Ready());
    EXPECT_EQ(ads::Network::Placement().requests(), 1);
}

TEST_F(AdAgentTest, NoReadyAgentAnswersFalseAtOnceShowingNothing) {
    fill("admob", "empty");
    fill("placement", "error");
    install();
    engine::Task<bool> t = Ad::Show();
    ASSERT_TRUE(t.ready());
    EXPECT_FALSE(t.get());
    EXPECT_FALSE(ads::Network::AdMob().Showing() || ads::Network::Placement().Showing());
    EXPECT_EQ(engine::GameObject::Find("AdScreen"), nullptr);
}

TEST_F(AdAgentTest, AShowWithNoWordBackGivesUpAfterTwoMinutesAndTakesTheScreenAway) {
    fill("placement", "empty");
    install();
    ads::SetViewer(ads::Viewer::Hang);
    Shown s = show();
    EXPECT_FALSE(s.answer);
    EXPECT_NEAR(s.seconds, AdMobAd::kShowLimitSeconds, 1.05);
    engine::harness::StepFrame();
    EXPECT_EQ(engine::GameObject::Find("AdScreen"), nullptr);
    EXPECT_FALSE(ads::Network::AdMob().Showing());
}

TEST_F(AdAgentTest, ARewardUpToOnePollAfterTheCloseCountsAndOnlyThen) {
    // The network's events by hand, from another thread, as a real client raises them.
    // The close is seen at the next once-a-second look; the reward may come until the look after it.
    for (float delay : {0.5f, 2.5f}) {
        SCOPED_TRACE(delay);
        engine::World::Get().Reset();
        ASSERT_NE(DataManager::Boot(), nullptr);
        fill("placement", "empty");
        install();
        ads::SetViewer(ads::Viewer::Hang);  // the screen goes at the end and says nothing
        engine::Task<bool> t = Ad::Show();
        auto raise = [](std::vector<std::function<void()>> handlers) {
            std::thread([handlers] {
                for (auto& h : handlers) h();
            }).join();
        };
        engine::harness::StepSeconds(5.2f);
        raise(ads::RewardBasedVideoAd::Instance().OnAdClosed);
        engine::harness::StepSeconds(delay);
        raise(ads::RewardBasedVideoAd::Instance().OnAdRewarded);
        EXPECT_EQ(Await(t, 10.0f), delay < 1.0f);
    }
}

TEST_F(AdAgentTest, AFailedRequestIsAskedAgainWithADoublingPause) {
    fill("admob", "error");
    fill("placement", "empty");
    admob = std::make_shared<AdMobAd>();
    Ad::Init({admob});
    std::vector<double> at;
    int seen = ads::Network::AdMob().requests();
    const double start = engine::Time::unscaledTime;
    for (int i = 0; i < 60 * 40; ++i) {
        engine::harness::StepFrame();
        if (ads::Network::AdMob().requests() != seen) {
            seen = ads::Network::AdMob().requests();
            at.push_back(engine::Time::unscaledTime - start);
        }
    }
    // 1, 2, 4, 8 s after each failure is seen at the once-a-second look.
    ASSERT_GE(at.size(), 4u);
    EXPECT_LE(at[0], 2.05);
    for (size_t i = 2; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], at[i - 1] - at[i - 2]) << i;
    EXPECT_GE(at.back() - at[at.size() - 2], 8.0);
    // Asking whether a video is ready asks the network again when nothing is loaded or loading.
    fill("admob", "fill");
    engine::harness::StepFrame();
    const int before = ads::Network::AdMob().requests();
    admob->IsReady();
    EXPECT_EQ(ads::Network::AdMob().requests(), before + 1);
    engine::harness::StepFrames(2);
    EXPECT_TRUE(admob->IsReady());
}

TEST_F(AdAgentTest, TheNetworkHearsImpressionsClosesAndRewards) {
    fill("placement", "empty");
    install();
    ads::SetViewer(ads::Viewer::Finish);
    EXPECT_TRUE(show().answer);
    engine::harness::StepFrames(2);
    engine::Json events = engine::Json::parse(standins->Ads("GET", "/_admin/events").body);
    std::vector<std::string> kinds;
    for (const auto& e : events) kinds.push_back(e["event"].get<std::string>());
    EXPECT_EQ(kinds, (std::vector<std::string>{"impression", "close", "reward"}));
}

}  // namespace
