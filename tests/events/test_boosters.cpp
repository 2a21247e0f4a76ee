// Boosters: using special items, the multipliers and the daily countdown.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "shell/SpecialItemManager.h"
#include "shell/SpecialItemsUIController.h"
#include "tests/support/EngineFixture.h"

using Brindle::DataManager;
using Brindle::SpecialItemManager;

namespace {

// Checks how using an item by id turns its special string into booster rows, multipliers and time
// machine hours, and how days run down. Each test starts from an empty row list and a small item
// table put in place of the loaded one. UseItem finds the item by id and updates state held by
// SpecialItemManager and the profile, which the tests read back through GetSpecial,
// TimeMachineTime and rows(). Both the table and the profile are reached through DataManager, so
// it must boot first.
class BoosterTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        // A fatal failure here ends SetUp and keeps the test body from running, so the pointers
        // below are not followed after a failed boot.
        ASSERT_NE(DataManager::Boot(), nullptr);
        DataManager::specialProfile->specialList.clear();
        auto& items = DataManager::specialItemsConfig->item;
        items.clear();
        // A special string is a kind, a colon, then comma-separated letter and number pairs in
        // either order: "coin:x2,d5" doubles coins for 5 days, and h gives hours. NoColon and
        // BadNumber are malformed on purpose. Coin2x5 must stay first, since tests rewrite item[0]
        // and rely on its coin string.
        for (auto [id, special] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Coin2x5", "coin:x2,d5"}, {"Coin3x2", "coin:d2,x3"}, {"Exp3", "exp:x2,d3"},
                 {"Growth", "growth:d2"}, {"ExpClock", "exp:x2,d1,h2"}, {"Clock", "timemachine:h3"},
                 {"NoColon", "coinx2"}, {"BadNumber", "coin:x2a,d3"}, {"Odd", "npc:x4,q9,d1,x5"}}) {
            Brindle::Item row;
            row.id = id;
            row.special = special;
            items.push_back(row);
        }
    }
    // A reference to the live list, so each call sees the rows as the last use or countdown left
    // them.
    const std::vector<Brindle::SpecialData>& rows() { return DataManager::specialProfile->specialList; }
};

TEST_F(BoosterTest, UseItemSetsOneRowPerKind) {
    SpecialItemManager::UseItem("Coin2x5");
    SpecialItemManager::UseItem("Coin3x2");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].multiply, 3);
    EXPECT_EQ(rows()[0].day, 2) << "a new item replaces the running one, not adds";
    EXPECT_EQ(SpecialItemManager::GetSpecial("coin"), 3);
    EXPECT_EQ(SpecialItemManager::GetSpecial("exp"), 1);


    SpecialItemManager::UseItem("Odd");
    EXPECT_EQ(SpecialItemManager::GetSpecial("npc"), 5) << "other letters ignored; the later x wins";
}

// A row with no multiplier, or with one of 0 or less, multiplies by 1.
TEST_F(BoosterTest, AMissingOrNonPositiveMultiplierCountsAsOne) {
    struct Case {
        const char* special;
        int expected;
    } cases[] = {{"growth:d2", 1}, {"growth:x-2,d2", 1}, {"growth:x0,d2", 1}, {"growth:x3,d2", 3}};
    for (const auto& c : cases) {
        // Only the string changes; the id stays "Coin2x5", so the same item now yields a growth
        // booster. Each pass replaces the growth row of the pass before, so the last case reads 3
        // and not a leftover 1.
        DataManager::specialItemsConfig->item[0].special = c.special;
        EXPECT_TRUE(SpecialItemManager::UseItem(DataManager::specialItemsConfig->item[0].id)) << c.special;
        EXPECT_EQ(SpecialItemManager::GetSpecial("growth"), c.expected) << c.special;
    }
}

// UseItem tells whether the item did anything, so its caller keeps one that did nothing.
TEST_F(BoosterTest, UseItemTellsWhetherTheItemDidAnything) {
    struct Case {
        const char* id;
        bool used;
    } cases[] = {{"Coin2x5", true}, {"Clock", true}, {"NoColon", false}, {"BadNumber", false}, {"Missing", false}};
    for (const auto& c : cases) EXPECT_EQ(SpecialItemManager::UseItem(c.id), c.used) << c.id;
    auto& row = DataManager::specialItemsConfig->item[0];
    row.special = "timemachine:x2";  // no hours: the time machine does nothing
    EXPECT_FALSE(SpecialItemManager::UseItem(row.id));
}

// The HUD's booster icons show the boosters in force: on after a use, off
// once the days have run out, and left alone for the time machine.
TEST_F(BoosterTest, TheHudsIconsShowTheBoostersInForce) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("HomeScene"));
    frames(1);
    auto icon = [](const char* kind) {
        return engine::GameObject::FindByPath(std::string("Canvas/HUD/PanelTime/Boosters/") + kind);
    };
    // The icon is found even while inactive, so null here means a wrong path and not a booster
    // that is off.
    ASSERT_NE(icon("exp"), nullptr);
    EXPECT_FALSE(icon("exp")->activeSelf());
    SpecialItemManager::UseItem("Exp3");
    EXPECT_TRUE(icon("exp")->activeSelf());
    EXPECT_FALSE(icon("coin")->activeSelf());
    SpecialItemManager::UseItem("Clock");
    EXPECT_TRUE(icon("exp")->activeSelf());
    // Exp3 runs 3 days, so taking 3 at once brings it to 0, and UpdateUI then shows that on the
    // icon.
    SpecialItemManager::RemoveDayToSpecial(3);
    Brindle::SpecialItemsUIController::UpdateUI();
    EXPECT_FALSE(icon("exp")->activeSelf());
}

TEST_F(BoosterTest, TimeMachineHours) {
    SpecialItemManager::UseItem("ExpClock");
    EXPECT_EQ(SpecialItemManager::TimeMachineTime(), 2);
    EXPECT_EQ(SpecialItemManager::GetSpecial("exp"), 2);
    const auto before = rows().size();
    SpecialItemManager::UseItem("Clock");
    EXPECT_EQ(SpecialItemManager::TimeMachineTime(), 3);
    EXPECT_EQ(rows().size(), before) << "the time machine is never a row";
    // Coin2x5 has no h part, so using it resets the 3 hours left by Clock to 0.
    SpecialItemManager::UseItem("Coin2x5");
    EXPECT_EQ(SpecialItemManager::TimeMachineTime(), 0);
}

TEST_F(BoosterTest, MalformedOrUnknownItemsChangeNothing) {
    for (const char* id : {"NoColon", "BadNumber", "Missing"}) {
        // Clock first sets 3 hours, so the 0 below shows that even a failed use clears the hours,
        // while no row is made.
        SpecialItemManager::UseItem("Clock");
        SpecialItemManager::UseItem(id);
        EXPECT_TRUE(rows().empty()) << id;
        EXPECT_EQ(SpecialItemManager::TimeMachineTime(), 0) << id;
    }
}

TEST_F(BoosterTest, RunsOutAtTheDaysCountdown) {
    SpecialItemManager::UseItem("Exp3");
    for (int day = 0; day < 3; ++day) {
        EXPECT_EQ(SpecialItemManager::GetSpecial("exp"), 2) << "day " << day;
        SpecialItemManager::RemoveDayToSpecial(1);
    }
    EXPECT_EQ(SpecialItemManager::GetSpecial("exp"), 1);
    EXPECT_EQ(rows()[0].day, 0) << "an expired row stays, inert";

    SpecialItemManager::CreateSpecialData("coin", 2, 1);
    SpecialItemManager::RemoveDayToSpecial(2);  // a faint
    // Looked up by type because the expired exp row still holds index 0.
    EXPECT_EQ(DataManager::specialProfile->GetSpecialDataByType("coin")->day, 0) << "never negative";
    EXPECT_EQ(SpecialItemManager::GetSpecial("coin"), 1);
}

}  // namespace
