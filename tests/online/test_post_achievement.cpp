// The achievement post popup over a fake feed post.
#include <memory>

#include <gtest/gtest.h>

#include "shell/SpecialItemManager.h"
#include "village/PostAchievementManager.h"
#include "online/ShareManager.h"
#include "shell/ActionController.h"
#include "tests/support/FeedSocial.h"
#include "tests/village/ProgressFixture.h"
#include "shell/AchievementChecker.h"

using namespace Brindle;

namespace {

// Each test queues achievements, opens the popup from the HUD button and taps its children. It
// then compares queue(), the achievements still waiting, with held(), those already recorded. The
// fake feed decides how a post ends, so its answer must be set before Share is tapped.
class PostAchievementTest : public testing_support::ProgressSceneTest {
protected:
    void SetUp() override {
        ProgressSceneTest::SetUp();
        // After the world's reset, which puts the social agent back.
        social = std::make_unique<testing_support::FeedSocialInstalled>();
        popup = PostAchievementManager::Instance();
        ASSERT_NE(popup, nullptr);
        // Starting from zero lets the tests compare the money with the exact amount paid.
        s->Money = 0;
    }
    // The feed post answers at once with this result.
    void answer(ShareResult result) { social->feed->answer = std::move(result); }
    // The share entries posted, by their pictures (each achievement's own).
    std::vector<std::string> posted() const {
        std::vector<std::string> pictures;
        for (const FeedPost& p : social->feed->posts) pictures.push_back(p.picture);
        return pictures;
    }
    // An achievement without a share entry gives an empty text here instead of a null access.
    static std::string picture(const char* suffix) {
        const ShareObject* entry = DataManager::shareConfig->Find(id(suffix));
        return entry ? entry->Picture : "";
    }
    // Goes through AchievementUnlock rather than writing to the queue, so its own rules apply. The
    // first suffix is the first one the popup shows.
    void queueAll(std::initializer_list<const char*> suffixes) {
        for (const char* suffix : suffixes) AchievementChecker::AchievementUnlock(AchievementChecker::Id(suffix));
    }
    // Opens the popup the way a player does, then lets 0.3 seconds run before anything is read.
    void open() {
        press("Canvas/HUD/PanelAction/ButtonAchievement");
        seconds(0.3f);
    }
    // A reference to the player's live list, fetched anew on each call, so a read after a tap sees
    // the change.
    std::vector<std::string>& queue() { return DataManager::Player()->queuePostAchievements; }
    std::vector<std::string>& held() { return DataManager::Player()->achievements; }
    std::string detail() { return popup->detailLB.Get<engine::Text>(popup->gameObject)->text; }
    std::string money() { return popup->finishDetailLB.Get<engine::Text>(popup->gameObject)->text; }
    // The path is relative to the popup's own transform and must exist there.
    void tap(const char* child) { press(popup->transform().Find(child)->gameObject); }
    static std::string id(const char* suffix) { return AchievementChecker::Id(suffix); }

    PostAchievementManager* popup = nullptr;
    std::unique_ptr<testing_support::FeedSocialInstalled> social;
};

TEST_F(PostAchievementTest, APostThatGoesThroughPaysWithTheBoosterAndReadsTheBaseAmount) {
    // No error text and a body with a post id: this counts as a post that went through.
    answer({"", "{\"postId\": \"1\"}"});
    // Puts a coin booster with factor 2 in force before the payment.
    SpecialItemManager::CreateSpecialData(SpecialItemManager::coin, 2, 3);
    queueAll({".firstday", ".friendly"});
    open();
    ASSERT_TRUE(popup->isShown(popup->panelObj));
    EXPECT_EQ(popup->currentID, id(".firstday"));
    const ShareObject* entry = DataManager::shareConfig->Find(id(".firstday"));
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(detail().find(entry->Caption), std::string::npos);

    tap("Popup/Share");
    EXPECT_EQ(posted(), std::vector<std::string>{picture(".firstday")});
    // The base reward is 1000 and the booster doubles it, so 2000 is paid while the text below
    // still names 1000.
    EXPECT_EQ(s->Money, 2000);
    EXPECT_EQ(money(), "You received 1000 coins!");
    EXPECT_TRUE(popup->isShown(popup->finishedObj));
    EXPECT_FALSE(popup->isShown(popup->panelObj));
    // The posted achievement has moved from the queue to the held list; the second one still
    // waits.
    EXPECT_EQ(held(), std::vector<std::string>{id(".firstday")});
    EXPECT_EQ(queue(), std::vector<std::string>{id(".friendly")});

    // After a paid post the next achievement only appears once the finished panel is dismissed.
    tap("Finished/OK");
    EXPECT_FALSE(popup->isShown(popup->finishedObj));
    EXPECT_TRUE(popup->isShown(popup->panelObj)) << "the next one follows";
    EXPECT_EQ(popup->currentID, id(".friendly"));
}

TEST_F(PostAchievementTest, ACancelledPostRecordsWithoutPayingAndShowsTheNext) {
    // The error text is empty, but the cancelled flag in the body makes the post fail.
    answer({"", "{\"cancelled\": true}"});
    queueAll({".firstday", ".friendly"});
    open();
    tap("Popup/Share");
    EXPECT_EQ(s->Money, 0);
    // Recorded although nothing was paid, so a cancelled post uses up the achievement. With no
    // finished panel to dismiss, the next one is shown directly.
    EXPECT_EQ(held(), std::vector<std::string>{id(".firstday")});
    EXPECT_EQ(popup->currentID, id(".friendly"));
    EXPECT_TRUE(popup->isShown(popup->panelObj));
    EXPECT_FALSE(popup->isShown(popup->loadingObj));
    // An error fails the post the same way.
    answer({"network down", ""});
    tap("Popup/Share");
    EXPECT_EQ(s->Money, 0);
    EXPECT_TRUE(queue().empty());
    EXPECT_FALSE(popup->isShown(popup->panelObj)) << "the last one closes the popup";
}

TEST_F(PostAchievementTest, SkippingOneOfThreeAndSkippingAll) {
    // Skip takes the first of the three and records it. Skip-all then empties the queue of the
    // other two without recording them.
    queueAll({".firstday", ".friendly", ".tutorial"});
    open();
    tap("Popup/Skip");
    EXPECT_EQ(popup->currentID, id(".friendly"));
    EXPECT_TRUE(popup->isShown(popup->panelObj));
    EXPECT_EQ(held(), std::vector<std::string>{id(".firstday")});
    tap("Popup/SkipAll");
    seconds(0.3f);
    EXPECT_TRUE(queue().empty());
    EXPECT_EQ(held(), std::vector<std::string>{id(".firstday")}) << "skip-all records nothing";
    EXPECT_FALSE(popup->isShown(popup->panelObj));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(hud->slideIn(), 1);
    // The checks may queue a skipped one again.
    queueAll({".friendly"});
    // This works because skip-all left ".friendly" out of the held list, so unlocking it puts it
    // back in the queue.
    EXPECT_EQ(queue(), std::vector<std::string>{id(".friendly")});
}

TEST_F(PostAchievementTest, WithoutAShareEntryOrAFeedPostThePostFailsAtOnce) {
    answer({"", "ok"});
    // A raw id, not built by Id(), for which the share configuration has no entry. It is queued
    // first, so it is the one the first Share tap tries.
    AchievementChecker::AchievementUnlock("some.other.achievement");
    AchievementChecker::AchievementUnlock(id(".firstday"));
    open();
    tap("Popup/Share");
    EXPECT_TRUE(posted().empty()) << "nothing is posted without an entry";
    EXPECT_FALSE(popup->posting());
    // The failed post has already given way to the next achievement, without waiting on the feed.
    EXPECT_EQ(popup->currentID, id(".firstday"));
    EXPECT_EQ(s->Money, 0);
    // A social agent without a feed share answers "not available": the post fails the same way.
    answer({"not available", ""});
    tap("Popup/Share");
    EXPECT_FALSE(popup->posting());
    EXPECT_EQ(s->Money, 0);
    EXPECT_TRUE(queue().empty());
}

TEST_F(PostAchievementTest, TheButtonWithAnEmptyQueueChangesNothing) {
    ASSERT_TRUE(queue().empty());
    open();
    EXPECT_FALSE(popup->isShown(popup->panelObj));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(ActionController::controllable);
    // An x of 0 means the HUD panel has not been slid away; time and the player's control are
    // untouched too.
    EXPECT_EQ(hud->Rect(hud->panelTime)->anchoredPosition.x, 0.0f);
}

TEST_F(PostAchievementTest, ClosingSlidesTheHudBack) {
    queueAll({".firstday"});
    open();
    // The open popup stops the game's time, so closing it has to start time again as well as hide
    // the panel.
    ASSERT_EQ(engine::Time::timeScale, 0.0f);
    tap("Popup/Close");
    seconds(0.3f);
    EXPECT_FALSE(popup->isShown(popup->panelObj));
    EXPECT_EQ(queue().size(), 1u) << "closing keeps the queue";
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
