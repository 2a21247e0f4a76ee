// The active mine's scene: the board from the scene, tools dropped on blocks,
// one stair a floor, the odds climbing with the floors, and a save only on the
// way out.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/records/FarmWorldProfiles.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "farm/ActiveMine.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using Content = BlockItem::Content;

namespace {

// Plays the real scene through its two managers. The accessors read the static instances on each
// call because enter() reloads the scene and replaces them.
class ActiveMineTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        // One saved slot with known credits; later tests count down from its 500 pickaxes.
        DataManager::activeMineProfile->profile = {ActiveMineProfileSlot(0, 1, 500, 200)};
        enter();
    }
    void enter() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ActiveMineScene"));
        engine::harness::StepFrames(2);
        ASSERT_NE(mine(), nullptr);
        ASSERT_NE(board(), nullptr);
    }
    ActiveMineManager* mine() { return ActiveMineManager::Instance; }
    BlockItemManager* board() { return BlockItemManager::Instance; }
    BlockItem* at(int x, int y) { return board()->At(x, y); }
    // Sets the tool's name as a drag would, drops it inside the block and clears the name, so a
    // later drop can't inherit it.
    void drop(const char* tool, int x, int y) {
        mine()->itemName = tool;
        at(x, y)->DropTool(true);
        mine()->ClearItemName();
    }
    // Counts the blocks themselves, so that tests can hold the result against the board's own
    // openBlocksCounter.
    int opened() {
        int n = 0;
        for (auto& c : board()->blocksList)
            for (BlockItem* b : c) n += b->isReveal;
        return n;
    }
    int stairs() {
        int n = 0;
        for (auto& c : board()->blocksList)
            for (BlockItem* b : c) n += b->content == Content::Stair;
        return n;
    }
    // Pickaxes through the floor in board order until every block is open.
    void digAll() {
        for (int x = 0; x < board()->Columns(); ++x)
            for (int y = 0; y < 5; ++y) drop("Pickaxe", x, y);
    }
};

}  // namespace

TEST_F(ActiveMineTest, TheBoardIsSixColumnsOfFiveFromTheScene) {
    ASSERT_EQ(board()->Columns(), 6);
    for (int x = 0; x < 6; ++x) {
        ASSERT_EQ(board()->blocksList[x].size(), 5u);
        for (int y = 0; y < 5; ++y) {
            EXPECT_EQ(at(x, y)->x, x);
            EXPECT_EQ(at(x, y)->y, y);
            EXPECT_EQ(at(x, y)->gameObject->name, "Block" + std::to_string(x) + std::to_string(y));
        }
    }
    // The three odds add up to 1. Comparing their text checks exact decimals, with no tolerance.
    EXPECT_EQ(board()->probability.blank.Text(), "0.75");
    EXPECT_EQ(board()->probability.gold.Text(), "0.2");
    EXPECT_EQ(board()->probability.stair.Text(), "0.05");
}

TEST_F(ActiveMineTest, ABombOpensTheBlockAndItsNeighboursOnTheBoard) {
    struct Case {
        int x, y, opened;
    };
    // A bomb opens a cross cut off at the board's edge: a corner has 2 neighbours and opens 3, an
    // edge block opens 4, an inner one all 5.
    for (const Case& c : {Case{0, 0, 3}, Case{5, 4, 3}, Case{0, 2, 4}, Case{3, 0, 4}, Case{2, 2, 5}}) {
        enter();
        const int bombs = mine()->bombCredits;
        drop("Bomb", c.x, c.y);
        EXPECT_EQ(opened(), c.opened) << c.x << "," << c.y;
        EXPECT_EQ(board()->openBlocksCounter, c.opened);
        EXPECT_EQ(mine()->bombCredits, bombs - 1);
    }
    // An opened neighbour is not drawn again and does not count.
    enter();
    // (2,1) lies in the cross around (2,2), so the bomb adds only 4 and the total is 5, not 6.
    drop("Pickaxe", 2, 1);
    drop("Bomb", 2, 2);
    EXPECT_EQ(opened(), 5);
    EXPECT_EQ(board()->openBlocksCounter, 5);
    // A drop on an opened block, outside it, without a tool or without credits does nothing.
    const int pickaxes = mine()->pickaxeCredits;
    drop("Pickaxe", 2, 2);
    // Set by hand because drop() always drops inside the block, and this case needs a drop outside
    // it.
    mine()->itemName = "Pickaxe";
    at(0, 4)->DropTool(false);
    drop("", 0, 4);
    mine()->pickaxeCredits = 0;
    drop("Pickaxe", 0, 4);
    EXPECT_EQ(opened(), 5);
    EXPECT_EQ(mine()->pickaxeCredits, 0);
    // Read before the refused drops: since entry only the one pickaxe on (2,1) had been spent.
    EXPECT_EQ(pickaxes, 500 - 1);
}

TEST_F(ActiveMineTest, EveryFloorHasExactlyOneStair) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Seeding comes before the scene loads, so every draw of the floor follows from the seed.
        engine::Random::InitState(seed);
        enter();
        digAll();
        EXPECT_EQ(stairs(), 1) << "seed " << seed;
        EXPECT_TRUE(board()->hasStair);
    }
    // The last block becomes the stair when none came before it.
    enter();
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y)
            if (x != 5 || y != 4) {
                // Opens 29 of the 30 blocks without a draw, so none can be the stair. Flag and
                // counter are raised together, as a real dig leaves them, and the last block must
                // then become the stair.
                at(x, y)->isReveal = true;
                ++board()->openBlocksCounter;
            }
    drop("Pickaxe", 5, 4);
    EXPECT_EQ(at(5, 4)->content, Content::Stair);
}

TEST_F(ActiveMineTest, TheGoldOddsClimbWithTheFloorsAndStartOverOnEntry) {
    const int startFloor = mine()->level;
    for (int floor = 1; floor <= 25; ++floor) {
        mine()->LevelUp();
        // Each floor moves 0.015 from blank to gold, for at most 20 floors. Floor 1 gives 0.215
        // gold; from floor 20 on it is 0.2 + 0.3 = 0.5 gold and 0.75 - 0.3 = 0.45 blank. The
        // stair's share never moves.
        const int steps = std::min(floor, 20);
        EXPECT_EQ(board()->probability.gold, Decimal::Parse("0.20") + Decimal::FromMicros(15000 * steps)) << floor;
        EXPECT_EQ(board()->probability.blank, Decimal::Parse("0.75") - Decimal::FromMicros(15000 * steps)) << floor;
        EXPECT_EQ(board()->probability.stair.Text(), "0.05");
    }
    EXPECT_EQ(board()->probability.gold.Text(), "0.5");
    EXPECT_EQ(board()->probability.blank.Text(), "0.45");
    EXPECT_EQ(mine()->level, startFloor + 25);
    // A new floor covers every block again.
    drop("Pickaxe", 0, 0);
    mine()->LevelUp();
    EXPECT_EQ(opened(), 0);
    EXPECT_FALSE(board()->hasStair);
    // Leaving and coming back resets the odds but keeps the floor: 25 climbs and the one just
    // above make 26.
    mine()->LoadScene("ActiveMineScene");
    engine::harness::StepFrames(3);
    EXPECT_EQ(board()->probability.gold.Text(), "0.2");
    EXPECT_EQ(board()->probability.blank.Text(), "0.75");
    EXPECT_EQ(mine()->level, startFloor + 26);
}

TEST_F(ActiveMineTest, ScoreFloorAndCreditsAreSavedOnlyOnTheWayOut) {
    const std::string before = engine::PlayerPrefs::GetString("ActiveMineProfile");
    digAll();
    mine()->LevelUp();
    EXPECT_EQ(engine::PlayerPrefs::GetString("ActiveMineProfile"), before);
    // Taken before leaving, because the manager belongs to the scene being left.
    const int gold = mine()->goldAmount, floor = mine()->level, pickaxes = mine()->pickaxeCredits;
    // While the mine is open it spends its own count; the profile's slot still holds the 500 from
    // entry.
    EXPECT_EQ(DataManager::activeMineProfile->Slot()->PickaxeCredits, 500);
    mine()->LoadScene("ForestScene");
    engine::harness::StepFrames(2);
    auto saved = engine::ParseJson(engine::PlayerPrefs::GetString("ActiveMineProfile"));
    ASSERT_TRUE(saved && saved->is_object());
    EXPECT_EQ((*saved)["profile"][0]["GoldAmount"], gold);
    EXPECT_EQ((*saved)["profile"][0]["ActiveMineLevel"], floor);
    EXPECT_EQ((*saved)["profile"][0]["PickaxeCredits"], pickaxes);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "ForestScene");
}

// Sums of steps such as 0.015 must stay exact, which binary floating point can't promise, and
// whole numbers print without a decimal point.
TEST(DecimalText, ExactSteps) {
    EXPECT_EQ(Decimal::Parse("0.735").Text(), "0.735");
    EXPECT_EQ((Decimal::Parse("0.2") + Decimal::Parse("0.015")).Text(), "0.215");
    EXPECT_EQ(Decimal::Parse("1").Text(), "1");
    EXPECT_EQ(Decimal::Parse("0").Text(), "0");
}
