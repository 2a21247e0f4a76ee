// Experience and levels: the player's award, the boards' awards and their achievements.
#include <gtest/gtest.h>

#include "shell/SpecialItemManager.h"
#include "tests/village/ProgressFixture.h"
#include "shell/AchievementChecker.h"
#include "engine/ui/Widgets.h"
#include "village/CooperativeInterfaceManager.h"
#include "village/FactoryInterfaceManager.h"
#include "village/LevelManager.h"

using namespace Brindle;

namespace {

// Checks how awards turn into levels for the player and for the two order boards. An item's award
// is its table value times the amount, with the board's factor applied for orders; the board takes
// that share first, then the player takes it with the booster added. The fixture replaces the
// level, order and award tables with small round ones so that every threshold can be worked out by
// hand. Tests that are not about the player's level raise level 1's threshold, so that no points
// are spent on climbing.
class LevelTest : public testing_support::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // Leaving level L takes 10 × (L + 1).
        auto& levels = DataManager::levelConfig->levels;
        levels.clear();
        // The row number is the level, so level 1 needs 20 points and level 49 needs 500. The last
        // row is 49, which leaves level 50 without a threshold.
        for (int p = 0; p < 50; ++p) levels.emplace_back(p, 10 * (p + 1));
        auto& coop = DataManager::orderConfig->cooperative;
        auto& factory = DataManager::orderConfig->factory;
        coop.clear();
        factory.clear();
        for (int b = 0; b < 5; ++b) {
            // Every board level costs 40 points, and the rows end at level 4 because 5 is the
            // highest a board reaches.
            coop.emplace_back(b, 40);
            factory.emplace_back(b, 40);
        }
        DataManager::expConfig->datas = {{"Tomato", 5}, {"Corn", 4}, {"PresentGift", 30}};
        DataManager::skillProfile->skillPoint = 0;
    }
    void at(int level, int exp) {
        s->Level = level;
        s->Exp = exp;
    }
    int points() const { return DataManager::skillProfile->skillPoint; }
    OrderProfile& orders() { return *DataManager::orderProfile; }
    // The scene's screen of a board with only its level label; the label's text.
    template <class Board>
    engine::Text* boardOnScreen(const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        engine::GameObject* label = engine::GameObject::Create("Level", &o->transform);
        auto* text = label->AddComponent<engine::Text>();
        // The path is resolved from the board's own object, which is why the label was created as
        // its child.
        o->AddComponent<Board>()->levelLabel.path = "Level";
        // A dash is never a level, so a test can tell whether the board has rewritten its label
        // since.
        text->text = "-";
        return text;
    }
    // The label is null until a test builds the factory board, so it is checked before its text is
    // read.
    bool factoryRefreshed() const { return factoryLevel && factoryLevel->text == "5"; }
    engine::Text* factoryLevel = nullptr;
    const std::vector<std::string>& queue() { return DataManager::Player()->queuePostAchievements; }
};

TEST_F(LevelTest, ThePlayerAwardClimbsTheThresholdsInTurn) {
    struct Case {
        const char* name;
        int level, exp, award;
        int wantLevel, wantExp, wantPoints;
        bool gained;
    };
    // In the two-level case 5 + 50 = 55; level 1 takes 20 and leaves 35, level 2 takes 30 and
    // leaves 5, with one skill point for each level. From 49 the award of 1234 pays 500 and keeps
    // 734.
    const Case cases[] = {
        {"one short of the threshold", 1, 0, 19, 1, 19, 0, false},
        {"exactly the threshold", 1, 0, 20, 2, 0, 1, true},
        {"two levels, each against its own threshold", 1, 5, 50, 3, 5, 2, true},
        {"49 to 50 keeps the rest", 49, 0, 1234, 50, 734, 1, true},
        {"at 50 nothing changes", 50, 734, 100, 50, 734, 0, false},
        {"nothing", 3, 7, 0, 3, 7, 0, false},
        {"a negative award changes nothing", 3, 7, -50, 3, 7, 0, false},
    };
    for (const Case& c : cases) {
        at(c.level, c.exp);
        // at() sets only the level and the experience, so the points of the previous case have to
        // be cleared here.
        DataManager::skillProfile->skillPoint = 0;
        EXPECT_EQ(LevelManager::AddExp(c.award), c.gained) << c.name;
        EXPECT_EQ(s->Level, c.wantLevel) << c.name;
        EXPECT_EQ(s->Exp, c.wantExp) << c.name;
        EXPECT_EQ(points(), c.wantPoints) << c.name;
    }
}

TEST_F(LevelTest, ItemAwardsAndMissingRows) {
    at(1, 0);
    EXPECT_FALSE(LevelManager::AddExp("Tomato", 0));
    // A good without a row in the award table gives nothing, whatever the amount.
    EXPECT_FALSE(LevelManager::AddExp("NoSuchGood", 5));
    EXPECT_EQ(s->Exp, 0);
    EXPECT_TRUE(LevelManager::AddExp("Tomato", 4));  // 20: exactly level 1's threshold
    EXPECT_EQ(s->Level, 2);
    EXPECT_TRUE(LevelManager::AddExp("PresentGift"));  // one unit of an action: 30, level 2's threshold
    EXPECT_EQ(s->Level, 3);
    EXPECT_EQ(s->Exp, 0);
    // A table without a row for the level reached stops there and keeps what was gathered.
    DataManager::levelConfig->levels.resize(3);
    // Only rows 0 to 2 are left, so level 3 has no threshold and the climb must stop before it
    // reads past the table.
    at(3, 0);
    EXPECT_FALSE(LevelManager::AddExp(1000));
    EXPECT_EQ(s->Level, 3);
    EXPECT_EQ(s->Exp, 1000);
    // A huge award stops at the 32-bit limit instead of wrapping round.
    at(3, 2000000000);
    // The award alone is 5 × 1,000,000,000, already beyond 32 bits before the 2,000,000,000 on
    // record is added, so the product needs the limit as much as the sum does. With no row for
    // level 3, nothing is spent on a level.
    LevelManager::AddExp("Tomato", 1000000000);
    EXPECT_EQ(s->Exp, INT32_MAX);
}

TEST_F(LevelTest, TheBoosterCountsForThePlayersShareOnly) {
    SpecialItemManager::CreateSpecialData(SpecialItemManager::exp, 2, 3);
    at(1, 0);
    // A high threshold keeps the player at level 1, so Exp shows the plain sum of the awards.
    DataManager::levelConfig->levels[1].exp = 1000;
    LevelManager::AddExp("Tomato", 3);  // a sale: 3 × 5 × 2
    EXPECT_EQ(s->Exp, 30);
    orders().levelCoop = 1;
    orders().expCoop = 0;
    LevelManager::AddExpOrderCooperative("Tomato", 3);  // 3 × 5 × 1.5 = 22.5
    EXPECT_EQ(orders().expCoop, 22);
    // The share is truncated to 22 before the booster doubles it, hence 44 and not the 45 that
    // 22.5 × 2 would give.
    EXPECT_EQ(s->Exp, 30 + 44);
    EXPECT_EQ(LevelManager::GetOrderExp("Tomato", 3, LevelManager::kCooperativeFactor), 22);

    SpecialItemManager::CreateSpecialData(SpecialItemManager::exp, 2, 0);  // run out
    orders().levelFactory = 1;
    orders().expFactory = 0;
    LevelManager::AddExpOrderFactory("Tomato", 3);
    // 3 × 5 with the factory's factor of 2. The booster has run out, so the player gets the same
    // 30.
    EXPECT_EQ(orders().expFactory, 30);
    EXPECT_EQ(s->Exp, 74 + 30);
}

TEST_F(LevelTest, ABoardClimbsToFiveAndQueuesItsAchievementOnEveryOrder) {
    engine::Text* coopLevel = boardOnScreen<CooperativeInterfaceManager>("Cooperative");
    factoryLevel = boardOnScreen<FactoryInterfaceManager>("Factory");
    at(1, 0);
    DataManager::levelConfig->levels[1].exp = 100000;
    orders().levelCoop = 3;
    orders().expCoop = 30;
    // 12 corn: 12 × 4 × 1.5 = 72: 30 + 72 = 102 passes level 3 (40) and level 4 (40), 22 left.
    LevelManager::AddExpOrderCooperative("Corn", 12);
    EXPECT_EQ(orders().levelCoop, 5);
    EXPECT_EQ(orders().expCoop, 22);
    EXPECT_EQ(coopLevel->text, "5") << "the board's screen refreshes its offers with its new level";
    EXPECT_EQ(factoryLevel->text, "-") << "the other board's stays";
    // The player's share is the full 72, not the 22 left over after the board's two levels.
    EXPECT_EQ(s->Exp, 72) << "the player gets the board's whole award";
    const std::string coopman = AchievementChecker::Id(".coopman");
    ASSERT_EQ(queue(), std::vector<std::string>{coopman});

    // At 5 the board gains nothing more; the player still does; the queue drops the repeat.
    LevelManager::AddExpOrderCooperative("Corn", 12);
    // A board at level 5 keeps its 22 points instead of gathering more towards a level that does
    // not exist.
    EXPECT_EQ(orders().expCoop, 22);
    EXPECT_EQ(s->Exp, 144);
    EXPECT_EQ(queue(), std::vector<std::string>{coopman});
    // Once posted it is not queued again.
    DataManager::Player()->queuePostAchievements.clear();
    // Imitates a finished post: the id leaves the queue and joins the earned list, which must also
    // keep it from being queued again.
    DataManager::Player()->achievements.push_back(coopman);
    LevelManager::AddExpOrderCooperative("Corn", 1);
    EXPECT_TRUE(queue().empty());

    // The Factory board has its own level, factor and achievement.
    orders().levelFactory = 4;
    // One point short of 40, so the award of 8 is enough for level 5.
    orders().expFactory = 39;
    LevelManager::AddExpOrderFactory("Corn", 1);  // 4 × 2 = 8
    EXPECT_EQ(orders().levelFactory, 5);
    EXPECT_TRUE(factoryRefreshed()) << "the factory's screen refreshes its offers";
    EXPECT_EQ(queue(), std::vector<std::string>{AchievementChecker::Id(".factoryman")});
}

TEST_F(LevelTest, APlayerAtFiftyStillRaisesTheBoard) {
    at(50, 0);
    orders().levelCoop = 1;
    orders().expCoop = 0;
    // The result tells whether the player gained a level, not the board: here the board takes 2 ×
    // 4 × 1.5 = 12 points while the player at 50 takes none.
    EXPECT_FALSE(LevelManager::AddExpOrderCooperative("Corn", 2));
    EXPECT_EQ(orders().expCoop, 12);
    EXPECT_EQ(s->Exp, 0);
}

}  // namespace
