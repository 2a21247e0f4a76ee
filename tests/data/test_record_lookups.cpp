// Lookups by id answer with the first matching row and "none" without one;
// lookups by position never read past their list.
#include <string>

#include <gtest/gtest.h>

#include "data/records/FarmWorldProfiles.h"
#include "data/records/GoodsProfiles.h"
#include "data/records/ItemConfigs.h"
#include "data/records/ServiceConfigs.h"
#include "data/records/WorldConfigs.h"

using namespace Brindle;

namespace {

// The table type must offer an item list of Item rows, GetItemById and GetTypeOfItem. A type
// lacking one of them stops the build instead of failing a test.
template <class Table>
void CheckGoodsTable() {
    Table table;
    table.item.push_back(Item("Egg", "first", "Item", "true", 1, 0, 2));
    table.item.push_back(Item("Egg", "second", "Food", "true", 3, 0, 4));
    table.item.push_back(Item("egg", "lower", "Tools", "false", 0, 0, 0));
    // A null row has to end the check here, because the next line reads through the pointer. The
    // ASSERT returns from this helper only, so the calling test still goes on to its next table
    // type.
    ASSERT_NE(table.GetItemById("Egg"), nullptr);
    EXPECT_EQ(table.GetItemById("Egg")->image, "first");
    // The two "Egg" rows differ in type, so "Item" shows that this lookup also stops at the first
    // row; "Food" would mean that the second one won.
    EXPECT_EQ(table.GetTypeOfItem("Egg"), "Item");
    EXPECT_EQ(table.GetTypeOfItem("egg"), "Tools");  // ids compare with case
    EXPECT_EQ(table.GetItemById("EGG"), nullptr);
    // An unknown id has no row to read a type from and yields empty text, where GetItemById yields
    // null.
    EXPECT_EQ(table.GetTypeOfItem("Milk"), "");
}

TEST(RecordLookups, GoodsTablesAnswerWithTheFirstRow) {
    CheckGoodsTable<ItemsConfig>();
    CheckGoodsTable<SpecialItemsConfig>();
    CheckGoodsTable<ActiveMineShopConfig>();
}

TEST(RecordLookups, SavedListsFindTheFirstRowOrNone) {
    ToolsProfile tools;
    tools.tools = {ItemInBag("Hoe", "a", 1, "false"), ItemInBag("Hoe", "b", 1, "false")};
    EXPECT_EQ(tools.GetItemByID("Hoe")->image, "a");
    EXPECT_EQ(tools.GetItemByID("Axe"), nullptr);

    BagsProfile bag;
    EXPECT_EQ(bag.GetItemInBag("Corn"), nullptr);
    bag.items = {ItemInBag("Corn", "c1", 1, "true"), ItemInBag("Corn", "c2", 1, "true")};
    EXPECT_EQ(bag.GetItemInBag("Corn")->image, "c1");

    ToolShopProfile shop;
    shop.items = {ToolShop("Basket", 0, "false"), ToolShop("Basket", 5, "true")};
    EXPECT_TRUE(shop.Contains("Basket"));
    EXPECT_FALSE(shop.Contains("basket"));
    // The level tells the two "Basket" rows apart: 0 belongs to the first, 5 to the second.
    EXPECT_EQ(shop.GetItemById("Basket")->levelRequire, 0);
    EXPECT_EQ(shop.GetItemById("Hay"), nullptr);

    SpecialProfile boosters;
    boosters.specialList = {SpecialData("exp", 0, 2), SpecialData("exp", 3, 4)};
    EXPECT_EQ(boosters.GetSpecialDataByType("exp")->day, 0);  // the first row, even when spent
    EXPECT_EQ(boosters.GetSpecialDataByType("coin"), nullptr);
}

TEST(RecordLookups, DesignTablesFindTheFirstRowOrNone) {
    PlantConfig plants;
    plants.plants = {Plant("Corn", "Crop", "Summer", {}), Plant("Corn", "Crop", "Rainy", {})};
    EXPECT_EQ(plants.GetPlantById("Corn")->season, "Summer");
    EXPECT_EQ(plants.GetPlantById("Rice"), nullptr);

    SkillConfig skills;
    skills.skills = {SkillList("Skill_01", 10), SkillList("Skill_01", 3)};
    EXPECT_EQ(skills.GetSkillListById("Skill_01")->maxLevel, 10);
    EXPECT_EQ(skills.GetSkillListById("Skill_09"), nullptr);

    Features2Config areas;
    // The condition "null" is a four-letter text and not a null pointer. It marks the first row,
    // while "fame:5" would give away the second.
    areas.features = {Features2Data("FishPond", 10, 2000, "null"), Features2Data("FishPond", 1, 1, "fame:5")};
    EXPECT_TRUE(areas.HaveFeatures2ID("FishPond"));
    EXPECT_FALSE(areas.HaveFeatures2ID("ForestScene2"));
    EXPECT_EQ(areas.GetFeatures2DataByID("FishPond")->condition, "null");
    EXPECT_EQ(areas.GetFeatures2DataByID("ForestScene2"), nullptr);

    ParkBalloonConfig balloons;
    balloons.balloons = {{"hi", "th1", "en1"}, {"hi", "th2", "en2"}};
    EXPECT_EQ(balloons.GetBalloonDataById("hi")->en, "en1");
    EXPECT_EQ(balloons.GetBalloonDataById("bye"), nullptr);

    ParkNPCConfig parkNpcs;
    parkNpcs.npc = {{"Guide", "well-rounded", {"hi"}}, {"Guide", "empty-shell", {}}};
    EXPECT_EQ(parkNpcs.GetDataById("Guide")->type, "well-rounded");
    EXPECT_EQ(parkNpcs.GetDataById("Walker"), nullptr);
}

TEST(RecordLookups, PositionsOutsideTheListAreNone) {
    FarmProfile farm;
    // Seventy tiles make positions 0 to 69 valid, so 70 is the first one past the end and -1 the
    // first one before the start.
    farm.tiles.resize(70);
    EXPECT_NE(farm.Tile(0), nullptr);
    EXPECT_NE(farm.Tile(69), nullptr);
    EXPECT_EQ(farm.Tile(70), nullptr);
    EXPECT_EQ(farm.Tile(-1), nullptr);

    MineProfile mine;
    // A new profile has no tiles, which puts even position 0 outside the list.
    EXPECT_EQ(mine.Tile(0), nullptr);
    ForestProductProfile forest;
    forest.tiles.resize(9);
    EXPECT_NE(forest.Tile(8), nullptr);
    // The nine entries in tiles do not count for Tile2, which answers from a list that is still
    // empty.
    EXPECT_EQ(forest.Tile2(0), nullptr);

    ActiveMineProfile activeMine;
    // Slot takes no position. It answers null as long as the profile list is empty, so callers
    // must check it before reading a field.
    EXPECT_EQ(activeMine.Slot(), nullptr);
    activeMine.profile.emplace_back(1, 2, 3, 4);
    EXPECT_EQ(activeMine.Slot()->BombCredits, 4);

    IAPConfigHD packs;
    packs.items = {IAPItemHD("gem1", "", "", "$1", 0, 10), IAPItemHD("gem2", "", "", "$5", 0, 60)};
    // Gem packs are counted from 1, unlike the other positions in this test: 1 gives the first
    // entry with 10 gems, 2 the second with 60. That leaves 0 and 3 outside the list of two.
    EXPECT_EQ(packs.GemPack(1)->Gem, 10);
    EXPECT_EQ(packs.GemPack(2)->Gem, 60);
    EXPECT_EQ(packs.GemPack(0), nullptr);
    EXPECT_EQ(packs.GemPack(3), nullptr);

    LevelConfig levels;
    levels.levels = {Level(0, 10), Level(1, 20)};
    EXPECT_EQ(levels.LevelAt(1)->exp, 20);
    EXPECT_EQ(levels.LevelAt(2), nullptr);
    EXPECT_EQ(levels.LevelAt(-1), nullptr);

    OrderConfig boards;
    boards.cooperative = {OrderLevel(0, 100)};
    EXPECT_EQ(boards.CooperativeLevelAt(0)->exp, 100);
    EXPECT_EQ(boards.CooperativeLevelAt(1), nullptr);
    // Cooperative and factory levels are separate lists, so the one row added above does not make
    // factory level 0 exist.
    EXPECT_EQ(boards.FactoryLevelAt(0), nullptr);

    AnimalDataProfile barns;
    barns.chickens.resize(4);
    EXPECT_NE(barns.Chicken(3), nullptr);
    EXPECT_EQ(barns.Chicken(4), nullptr);
    // Four chickens leave the cows empty; each kind of animal is checked against its own length.
    EXPECT_EQ(barns.Cow(0), nullptr);
}

// A station id that is not one of the seven reads no text and writes nothing:
// the roaster's dish is not lost to a wrong id.
TEST(RecordLookups, KitchenStationsOnlyByTheirSevenIds) {
    KitchenwareData stations;
    EXPECT_TRUE(stations.SetDish("Pan", "FriedEgg"));
    EXPECT_TRUE(stations.SetDish("Roaster", "Chicken"));
    EXPECT_EQ(stations.pan, "FriedEgg");
    // The wrong ids include "pan", which differs from a valid id in case alone.
    for (const char* wrong : {"Grill", "pan", ""}) {
        EXPECT_FALSE(stations.SetDish(wrong, "Pizza")) << wrong;
        EXPECT_EQ(stations.Dish(wrong), "") << wrong;
        EXPECT_EQ(stations.Station(wrong), nullptr) << wrong;
    }
    // Three refused writes of "Pizza" have gone by. The dish set before them must still be there,
    // both in the field and through the lookup by id.
    EXPECT_EQ(stations.roaster, "Chicken");
    EXPECT_EQ(stations.Dish("Roaster"), "Chicken");
}

}  // namespace
