// Weeds over the open blocks and the night's disaster.
#include <set>

#include <gtest/gtest.h>

#include "farm/FarmManager.h"
#include "tests/farm/FarmFixture.h"
#include "village/GameUnlockSystem.h"

using Brindle::DataManager;
using Brindle::FarmManager;
using Brindle::GameUnlockSystem;

namespace {

using farm_testing::FieldTest;

// Exercises the farm's nightly rules straight on the saved records: which plots are open, where
// weeds grow, and how a disaster is listed, sized, applied and timed. A plot's number is its row
// times ten plus its column, so row 6, column 9 is plot 69, and this helper builds the expected
// five-column blocks in the same way. Tests write tiles, slot and config first, call the static
// FarmManager functions, then read the same records back. Several draws are random, so those tests
// check ranges, or repeat the draw until a miss is very unlikely.
std::set<int> block(int rowFrom, int rowTo, int colFrom) {
    std::set<int> out;
    for (int x = rowFrom; x <= rowTo; ++x)
        for (int y = colFrom; y < colFrom + 5; ++y) out.insert(x * 10 + y);
    return out;
}

// The unlock keys switched on in a case and the exact plots that must then be open; with none
// switched on, the first block remains.
struct Unlock {
    std::vector<const char*> open;
    std::set<int> plots;
};

TEST_F(FieldTest, OpenPlotsFollowEachUnlock) {
    auto b1 = block(0, 2, 0), b2 = block(0, 2, 5), b3 = block(3, 6, 0), b4 = block(3, 6, 5);
    auto join = [](std::initializer_list<std::set<int>> parts) {
        std::set<int> all;
        for (const auto& p : parts) all.insert(p.begin(), p.end());
        return all;
    };
    const std::vector<Unlock> cases = {
        {{}, b1},
        {{"FarmTile2"}, join({b1, b2})},
        {{"FarmTile3"}, join({b1, b3})},
        {{"FarmTile4"}, join({b1, b4})},
        {{"FarmTile2", "FarmTile3", "FarmTile4"}, join({b1, b2, b3, b4})},
    };
    EXPECT_EQ(b1.size(), 15u);
    EXPECT_EQ(b3.size(), 20u);
    EXPECT_TRUE(b4.count(69)) << "blocks 3 and 4 cover row 6";
    for (const auto& c : cases) {
        // Availability outlives a case, so all three are locked again before the case opens its
        // own.
        for (const char* f : {"FarmTile2", "FarmTile3", "FarmTile4"}) GameUnlockSystem::SetAvailable(f, "false");
        for (const char* f : c.open) GameUnlockSystem::SetAvailable(f, "true");
        auto plots = FarmManager::OpenPlots();
        EXPECT_EQ(std::set<int>(plots.begin(), plots.end()), c.plots) << c.open.size() << " open";
        // Turning the plots into a set hides repeats, so the sizes are compared too: a plot listed
        // twice would make the vector longer than the set.
        EXPECT_EQ(plots.size(), c.plots.size()) << "each plot once";
    }
}

TEST_F(FieldTest, WeedsGrowOnlyOnFreePlotsOfOpenBlocks) {
    sow(0, "Corn");
    tile(1).status = "Dug";
    tile(2).type = "Tools";
    tile(2).obj = "Scarecrow";
    // At 30 % a night, a free plot stays bare through 40 nights with a chance of 0.7^40, less than
    // one in a million, so the checks on single plots below are reliable.
    for (int night = 0; night < 40; ++night) FarmManager::GenerateEnviromentNewDay();
    const auto open = block(0, 2, 0);
    std::set<std::string> seen;
    for (int i = 0; i < 70; ++i) {
        const auto& t = tile(i);
        // Plots outside the first block are still locked here and must stay empty after all the
        // nights.
        if (!open.count(i)) {
            EXPECT_EQ(t.obj, "None") << "locked plot " << i;
            continue;
        }
        if (t.type == "Environment") seen.insert(t.obj);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Grass", "Log", "Stone"}));
    EXPECT_EQ(tile(0).obj, "Corn");
    EXPECT_EQ(tile(2).obj, "Scarecrow");
    EXPECT_EQ(tile(1).type, "Environment") << "40 draws at 30 % each";
    EXPECT_EQ(tile(1).status, "None") << "a weed on a tilled plot unties it";

    for (const char* f : {"FarmTile2", "FarmTile3", "FarmTile4"}) GameUnlockSystem::SetAvailable(f, "true");
    for (int night = 0; night < 40; ++night) FarmManager::GenerateEnviromentNewDay();
    // Plot 69 is the far corner of the last block, bare until now because it was locked.
    EXPECT_EQ(tile(69).type, "Environment");

    FarmManager::ClearAllEnvironment();  // no farm scene: the records still clear
    for (int i = 0; i < 70; ++i) EXPECT_NE(tile(i).type, "Environment") << i;
    EXPECT_EQ(tile(0).obj, "Corn");
    EXPECT_EQ(tile(2).obj, "Scarecrow");
}

// The slot stores these two flags as the words true and false, so the cases hold text as well.
struct ListCase {
    const char* scarecrow;
    const char* dogsHouse;
    std::vector<std::string> expected;
};

TEST_F(FieldTest, DisasterListPerSeasonAndTools) {
    auto& cfg = *DataManager::disasterConfig;
    // The numbers are crow, mole and storm, in that order. Each name enters the list as often as
    // its number says, so 5, 3 and 2 give ten entries. A scarecrow removes the crows and a dog's
    // house the moles.
    cfg.disasters = {{"Summer", 5, 3, 2}, {"Rainy", 0, 0, 1}};
    using V = std::vector<std::string>;
    V all = {"crow", "crow", "crow", "crow", "crow", "mole", "mole", "mole", "storm", "storm"};
    const std::vector<ListCase> cases = {
        {"false", "false", all},
        {"true", "false", V{"mole", "mole", "mole", "storm", "storm"}},
        {"false", "true", V{"crow", "crow", "crow", "crow", "crow", "storm", "storm"}},
        {"true", "true", V{"storm", "storm"}},
    };
    for (const auto& c : cases) {
        slot().HaveScarecrow = c.scarecrow;
        slot().HaveDogsHouse = c.dogsHouse;
        EXPECT_EQ(FarmManager::DisasterList(), c.expected) << c.scarecrow << " " << c.dogsHouse;
    }
    // Both tools are still set from the last case; the Rainy row has just one storm, which neither
    // of them removes.
    slot().Season = 1;
    EXPECT_EQ(FarmManager::DisasterList(), V{"storm"});
    slot().Season = 2;
    EXPECT_TRUE(FarmManager::DisasterList().empty()) << "a season without a row";
}

TEST_F(FieldTest, DisasterShareAndWeatherVane) {
    auto& cfg = *DataManager::disasterConfig;
    cfg.crowDisaster.percent = 30;
    cfg.stormDisaster.percent = 30;
    DataManager::toolShop->items = {Brindle::ToolShop("WeatherVane", 1, "false")};
    EXPECT_EQ(FarmManager::DisasterShare("storm"), 30);
    DataManager::toolShop->items.clear();  // bought
    // The vane counts as owned once it is gone from the shop's stock. It cuts the storm share to a
    // third, rounded down: 30 becomes 10, and 20 becomes 6.
    EXPECT_EQ(FarmManager::DisasterShare("storm"), 10);
    cfg.stormDisaster.percent = 20;
    EXPECT_EQ(FarmManager::DisasterShare("storm"), 6);
    EXPECT_EQ(FarmManager::DisasterShare("crow"), 30) << "the vane softens storms only";
    EXPECT_EQ(FarmManager::DisasterShare("flood"), 0);
}

int livingCrops() {
    int n = 0;
    // A destroyed crop is told by its object name PlantDead, so the type alone is not enough;
    // seeds are left out because their type is Seed.
    for (const auto& t : DataManager::farm->tiles) n += t.type == "Plant" && t.objectName != "PlantDead";
    return n;
}

TEST_F(FieldTest, DisasterDestroysItsShareOfGrownCrops) {
    DataManager::disasterConfig->crowDisaster.percent = 30;
    for (int i = 0; i < 7; ++i) {
        sow(i, "Corn");
        tile(i).type = "Plant";
        tile(i).objectName = "Corn1";
    }
    sow(10, "Corn");  // a seed is not a grown crop
    slot().NoneDisaster = 12;
    FarmManager::HaveDisaster("crow");
    EXPECT_EQ(slot().Disaster, "crow");
    EXPECT_EQ(slot().NoneDisaster, 0);
    // The seed on plot 10 is not among the candidates, so the share is taken of seven crops and
    // not eight.
    EXPECT_EQ(FarmManager::listPlant.size(), 7u);
    const int left = livingCrops();
    // The same crop can be drawn twice, which leaves six alive; two different ones leave five.
    EXPECT_GE(left, 5) << "2 draws (2.1 rounded down), with replacement";
    EXPECT_LE(left, 6);
    EXPECT_EQ(tile(10).type, "Seed");

    // Three crops: 0.9 rounds to none destroyed, but the disaster is announced.
    for (int i = 0; i < 7; ++i) tile(i).type = i < 3 ? "Plant" : "None";
    // Cleared so that the check below proves the second call announced the crow, not the first.
    slot().Disaster = "None";
    FarmManager::HaveDisaster("crow");
    EXPECT_EQ(slot().Disaster, "crow");
    EXPECT_EQ(livingCrops(), 3);
}

TEST_F(FieldTest, DisasterOnSeedsOnlyRecordsNothing) {
    sow(0, "Corn");
    slot().NoneDisaster = 10;
    FarmManager::HaveDisaster("storm");
    EXPECT_EQ(slot().Disaster, "None");
    // With no grown crop to hit, the counter goes from 10 to 5 instead of 0, so the next draw
    // comes sooner than after a real disaster.
    EXPECT_EQ(slot().NoneDisaster, 5);
    EXPECT_EQ(tile(0).type, "Seed");
}

TEST_F(FieldTest, DisasterDrawWaitsTenNights) {
    // Every draw hits: 100 storms in the list.
    DataManager::disasterConfig->disasters = {{"Summer", 0, 0, 100}};
    // The crop must be grown, since a disaster that finds only seeds leaves Disaster at None and
    // the tenth night would look like a miss.
    sow(0, "Corn");
    tile(0).type = "Plant";
    tile(0).objectName = "Corn1";
    slot().NoneDisaster = 9;
    FarmManager::EndOfday();
    EXPECT_EQ(slot().Disaster, "None") << "the ninth night draws nothing";
    slot().NoneDisaster = 10;
    FarmManager::EndOfday();
    EXPECT_EQ(slot().Disaster, "storm");
    EXPECT_EQ(slot().NoneDisaster, 0);
}

TEST_F(FieldTest, IsHaveDecorReadsTheToolShopStock) {
    // Owning a decoration means it is missing from the shop's stock: Hay is still for sale, so it
    // is not owned, while Cart is not listed and counts as bought.
    DataManager::toolShop->items = {Brindle::ToolShop("Hay", 1, "false")};
    EXPECT_FALSE(FarmManager::IsHaveDecor("Hay"));
    EXPECT_TRUE(FarmManager::IsHaveDecor("Cart"));
}

}  // namespace
