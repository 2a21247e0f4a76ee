// The achievement queue and its checks, and the help popup.
#include <gtest/gtest.h>

#include <map>

#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "online/ShareManager.h"
#include "online/Social.h"
#include "player/PlayerController.h"
#include "shell/MainMenu.h"
#include "tests/village/ProgressFixture.h"
#include "village/AchievementChecker.h"
#include "village/HelpInterfaceManager.h"
#include "village/SkillControl.h"
#include "village/SkillManager.h"

using namespace Brindle;

namespace {

// Tests what fills the queue of achievement ids waiting to be posted, the HUD badge that depends
// on that queue, and the help popup. The record tests edit DataManager's profiles directly, run
// one check and compare queuePostAchievements with the ids expected. The scene tests go through
// HUD calls and button presses, then read back sprites, texts, positions and the time scale. The
// records are global, so each test has to put them in place before it calls the check that reads
// them.
class AchievementTest : public testing_support::ProgressTest {
protected:
    std::vector<std::string>& queue() { return DataManager::Player()->queuePostAchievements; }
    static std::string id(const char* suffix) { return AchievementChecker::Id(suffix); }
};

TEST_F(AchievementTest, IdsAreTheApplicationIdentifierAndASuffix) {
    EXPECT_EQ(id(".firstday"), engine::Settings::Get("applicationId") + ".firstday");
    engine::Settings::Set("applicationId", "org.example.game");
    EXPECT_EQ(id(".coopman"), "org.example.game.coopman");
    // The identifier set above is global, so it is dropped here and not left for whichever test
    // runs next.
    engine::Settings::ClearOverrides();
}

TEST_F(AchievementTest, TheQueueTakesEachIdOnceAndIsSavedAtOnce) {
    AchievementChecker::AchievementUnlock(id(".firstday"));
    AchievementChecker::AchievementUnlock(id(".firstday"));
    // Written to the record without a save. It makes .tutorial count as earned already, so the
    // unlock below must refuse it, and its absence after the restart shows that a refused unlock
    // saves nothing either.
    DataManager::Player()->achievements.push_back(id(".tutorial"));
    AchievementChecker::AchievementUnlock(id(".tutorial"), 100);
    EXPECT_EQ(queue(), std::vector<std::string>{id(".firstday")});
    // Nothing else saves here: a restart on the same data folder sees the queue.
    engine::World::Get().Reset();
    // The store is closed as well as the world reset, so that Boot has to read the data folder
    // again and the queue cannot simply survive in memory.
    engine::PlayerPrefs::Close();
    ASSERT_NE(DataManager::Boot(), nullptr);
    EXPECT_EQ(queue(), std::vector<std::string>{id(".firstday")});
    EXPECT_TRUE(DataManager::Player()->achievements.empty()) << "what was not saved is gone";
}

TEST_F(AchievementTest, EachCheckWaitsForItsLastVillager) {
    auto& npcs = DataManager::npcProfile->npcData;
    // The test edits villagers 1 and 2 by index, so a shorter table has to stop it here.
    ASSERT_GE(npcs.size(), 3u);
    for (auto& npc : npcs) {
        npc.haveMet = "true";
        npc.relationPoint = 25;
    }
    // A different villager blocks each check: number 1 is unmet, and number 2 stands at 24, one
    // point short of the 25 that counts as the full relation. A check that looked only at the
    // first villager would queue its id too early.
    npcs[1].haveMet = "false";
    npcs[2].relationPoint = 24;
    AchievementChecker::NpcFirstMeet();
    AchievementChecker::NpcMaxRelation();
    EXPECT_TRUE(queue().empty());
    npcs[1].haveMet = "true";
    npcs[2].relationPoint = 25;
    AchievementChecker::NpcFirstMeet();
    AchievementChecker::NpcMaxRelation();
    // The queue keeps the order of the calls, so the meeting's id comes before the relation's.
    EXPECT_EQ(queue(), (std::vector<std::string>{id(".friendly"), id(".lovelyneighbor")}));
}

TEST_F(AchievementTest, TheFarmsDecorationsOfTheNewGamesStockEarnBothAchievements) {
    // The stock a new game puts into the tool shop, bought row by row in shop
    // order: the tools, the upgrades and the barn's decorations never count.
    DataManager::toolShop->items.clear();
    DataManager::toolShop->newItems.clear();
    MainMenu::AddNewToolShop();
    auto& stock = DataManager::toolShop->items;
    ASSERT_FALSE(stock.empty());
    std::map<std::string, std::string> earnedWith;
    while (!stock.empty()) {
        // The id is copied because the erase on the next line destroys the row it comes from.
        const std::string bought = stock.front().id;
        stock.erase(stock.begin());
        // A purchase is nothing more than the row's absence from the shop, so the check has to run
        // after the erase.
        AchievementChecker::CheckDecoration();
        // The queue is scanned again after every purchase, but emplace leaves an existing key
        // alone, so each achievement stays paired with the purchase that first earned it.
        for (const auto& a : queue()) earnedWith.emplace(a, bought);
    }
    EXPECT_EQ(earnedWith, (std::map<std::string, std::string>{{id(".firstdecorate"), "JardiniereViolet"},
                                                               {id(".fulldecorate"), "WeatherVane"}}));
}

TEST_F(AchievementTest, TheNewGameVillagersLeaveOnlyTheOrdinaryOnesToMeet) {
    // Talking never marks the wizard, Santa or Tida met, so they start met.
    for (const auto& npc : DataManager::npcProfile->npcData) {
        const bool special = npc.id == "Wizard" || npc.id == "Santa";
        EXPECT_EQ(npc.haveMet == "true", special || npc.id == "Tida") << npc.id;
        // Tida differs from the other two: met from the start, yet with a relation of 24 or less,
        // so the full relation still has to be earned there.
        EXPECT_EQ(npc.relationPoint > 24, special) << npc.id;
    }
}

class AchievementSceneTest : public testing_support::ProgressSceneTest {};

TEST_F(AchievementSceneTest, TheBadgeShowsWhileSomethingWaitsAndThePlayerIsSignedIn) {
    auto badgeX = [this] { return hud->Rect(hud->achieveNotiAlert)->anchoredPosition.x; };
    Social::Info.loggedIn = true;
    EXPECT_EQ(badgeX(), GameInterfaceManager::kBadgeParked);
    AchievementChecker::AchievementUnlock(AchievementChecker::Id(".firstday"));
    // No frame runs between the unlock and this reading, so the badge has to move within the
    // unlock call itself.
    EXPECT_EQ(badgeX(), hud->achieveNotiAlertX);
}

class HelpTest : public testing_support::ProgressSceneTest {
protected:
    HelpInterfaceManager* help() { return HelpInterfaceManager::Instance(); }
    std::string sprite() { return help()->spriteImage.Get<engine::Image>(help()->gameObject)->sprite->name; }
    std::string text() { return help()->labelDetail.Get<engine::Text>(help()->gameObject)->text; }
};

TEST_F(HelpTest, ItemsShowTheirPictureAndSeedsTheirBag) {
    ASSERT_NE(help(), nullptr);
    struct Case {
        const char* id;
        const char* sprite;
        const char* key;
    };
    // The picture's name drops the "Help" ending: "CornSeedHelp" gives "Item_CornSeed_128". The
    // text key drops it only for the seed, the fertilizer and the cereal; the hoe and the hand
    // keep the whole id as their key.
    const Case cases[] = {
        {"HoeHelp", "Item_Hoe_128", "HoeHelp"},
        {"CornSeedHelp", "Item_CornSeed_128", "CornSeed"},
        {"FertilizerHelp", "Item_Fertilizer_128", "Fertilizer"},
        {"CerealHelp", "Item_Cereal_128", "Cereal"},
        {"HandHelp", "Item_Hand_128", "HandHelp"},
    };
    for (const Case& c : cases) {
        help()->SetInterface(c.id);
        EXPECT_EQ(sprite(), c.sprite) << c.id;
        EXPECT_EQ(text(), TextManager::GetText(c.key)) << c.id;
        // The comparison above would also pass if both sides were empty, so the text is checked on
        // its own.
        EXPECT_FALSE(text().empty()) << c.id;
    }
    // The HUD's help button opens it for what the farmer holds.
    PlayerController::inHand = "Axe";
    call("ShowHelp");
    EXPECT_EQ(sprite(), "Item_Axe_128");
    EXPECT_EQ(text(), TextManager::GetText("AxeHelp"));
}

TEST_F(HelpTest, ClosingResumesPlayUnlessItStoodOverTheSkillPanel) {
    call("ShowSkill");
    seconds(0.3f);
    SkillControl* row = SkillManager::Instance()->RowOf("Skill_02");
    press(row->iconObj.Resolve(row->gameObject));
    EXPECT_TRUE(help()->isPopUp);
    // Read straight after the press, with no time passed: the popup is already at its open place,
    // y = 0.
    EXPECT_EQ(rect(help()->gameObject)->anchoredPosition.y, 0.0f);
    // A skill's sprite carries the plain id, without the "Item_" and "_128" that items get, while
    // its text key adds "Help".
    EXPECT_EQ(sprite(), "Skill_02");
    EXPECT_EQ(text(), TextManager::GetText("Skill_02Help"));
    press("Canvas/HUD/Panels/PanelHelp/Close");
    seconds(0.3f);
    EXPECT_FALSE(help()->isPopUp);
    EXPECT_FALSE(help()->gameObject->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the skill panel is still open";
    EXPECT_EQ(rect(panel("PanelSkill"))->anchoredPosition.y, 0.0f);
    // The skill panel has to be gone before the second half, or closing the popup would again
    // leave the game paused.
    call("HideSkill");
    seconds(0.3f);

    call("ShowHelp");
    seconds(0.3f);
    // Confirms that the popup alone pauses play; without this, the time scale of 1 below could be
    // a value that never changed.
    ASSERT_EQ(engine::Time::timeScale, 0.0f);
    press("Canvas/HUD/Panels/PanelHelp/Close");
    seconds(0.3f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(hud->slideIn(), 1);
    EXPECT_EQ(rect(help()->gameObject)->anchoredPosition.y, GameInterfaceManager::kParked);
}

}  // namespace
