// The land beyond the field, on the records: the nightly ore and diamond, the
// forests' products, the logs' days, the rooms' finish dates and purchase
// rules, the dictionaries over a reset, and the sky's bands.
#include <array>
#include <map>
#include <string>
#include <tuple>

#include "data/DataManager.h"
#include "engine/core/Random.h"
#include "engine/io/PlayerPrefs.h"
#include "farm/FirewoodManager.h"
#include "farm/ForestManager.h"
#include "farm/HiddenObjectManager.h"
#include "farm/HomeManager.h"
#include "farm/MineManager.h"
#include "farm/RenovationManager.h"
#include "farm/SkyColorControl.h"
#include "shell/PlayerController.h"
#include "player/TutorialManager.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;

namespace {

class LandTest : public testing_support::GameResourcesTest {
protected:
    // The tests start from day 1 of season 0 in year 1 and move the date themselves where it
    // matters. The slot pointer is borrowed from DataManager, not owned.
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        s = DataManager::Slot();
        date(1, 0, 1);
    }
    void date(int day, int season, int year) {
        s->Day = day;
        s->Season = season;
        s->Year = year;
    }
    // Counts the spots of one column, given by x, that hold a product. The forest rule is one
    // product per column, so callers expect 1.
    static int count(const std::vector<ForestTile>& list, int column) {
        int n = 0;
        for (const auto& t : list)
            if (t.x == column && t.product != ForestManager::kNone) ++n;
        return n;
    }
    ProfileSlot* s = nullptr;
};

// ---- rocks and dig spots ----

TEST_F(LandTest, TheOreDrawAtItsBandEdges) {
    // The draw runs from 0 to 99. Copper takes the 50 values below 50, silver the 35 from 50 to 84
    // and gold the 15 from 85 up, and both ends of each band are listed.
    const std::map<int, std::string> cases = {{0, "CopperOre"},  {49, "CopperOre"}, {50, "SilverOre"},
                                              {84, "SilverOre"}, {85, "GoldenOre"}, {99, "GoldenOre"}};
    for (const auto& [draw, ore] : cases) EXPECT_EQ(MineManager::OreFor(draw), ore) << draw;
}

TEST_F(LandTest, EachNightBringsOneOreAndOneDiamond) {
    // The fixed seed makes the 400 nights the same on each run, so the counts at the end cannot
    // fail by chance from one run to the next.
    engine::Random::InitState(7);
    std::map<std::string, int> ores;
    for (int night = 0; night < 400; ++night) {
        // Three dug rows with ore are put in first. The night must replace the whole list with 16
        // fresh rocks, not add to it or keep an old status.
        DataManager::mine->tiles.assign(3, MineTile(0, 0, "Dug", "GoldenOre"));  // yesterday's leftovers
        MineManager::GenerateNewMine();
        const auto& rocks = DataManager::mine->tiles;
        ASSERT_EQ(rocks.size(), 16u);
        int held = 0;
        for (size_t i = 0; i < rocks.size(); ++i) {
            EXPECT_EQ(rocks[i].status, "None");
            // Rocks are stored in index order with four to each x, so rock 6 is x 1 and y 2.
            EXPECT_EQ(rocks[i].x * 4 + rocks[i].y, static_cast<int>(i));
            if (rocks[i].obj != "None") {
                ++held;
                ++ores[rocks[i].obj];
            }
        }
        EXPECT_EQ(held, 1);

        HiddenObjectManager::GenerateNewHiddenObject();
        const auto& spots = DataManager::hiddenObj->tiles;
        ASSERT_EQ(spots.size(), DataManager::hiddenObjTileConfig->tiles.size());
        int diamonds = 0;
        for (size_t i = 0; i < spots.size(); ++i) {
            // The spots must follow the config table in number, order and id, as the table is what
            // ties a record to its place.
            EXPECT_EQ(spots[i].id, DataManager::hiddenObjTileConfig->tiles[i].ID);
            EXPECT_EQ(spots[i].status, "None");
            diamonds += spots[i].obj == "Diamond";
        }
        EXPECT_EQ(diamonds, 1);
    }
    // 50, 35 and 15 in 100, loosely.
    EXPECT_NEAR(ores["CopperOre"], 200, 40);
    // Over 400 nights the expected counts are 400 x 0.50 = 200, 400 x 0.35 = 140 and 400 x 0.15 =
    // 60. The margins are more than three standard deviations wide, so an even draw passes
    // comfortably.
    EXPECT_NEAR(ores["SilverOre"], 140, 35);
    EXPECT_NEAR(ores["GoldenOre"], 60, 25);
}

TEST_F(LandTest, AnEmptySpotTableHidesNoDiamond) {
    // With no spots to choose from there is nothing to draw, and yesterday's list must still be
    // emptied instead of keeping its diamond.
    DataManager::hiddenObjTileConfig->tiles.clear();
    DataManager::hiddenObj->tiles.assign(2, HiddenTile("FarmScene_HiddenObject01", "Dug", "Diamond"));
    HiddenObjectManager::GenerateNewHiddenObject();
    EXPECT_TRUE(DataManager::hiddenObj->tiles.empty());
}

// ---- forests ----

TEST_F(LandTest, ANewSaveGetsNinePlusSixSpotsOneProductPerColumnAndOnlyOnce) {
    auto& forests = *DataManager::forestProfile;
    // Both lists are emptied to stand for a new save. The first forest then gets three columns of
    // three and the second two columns of three.
    forests.tiles.clear();
    forests.tiles2.clear();
    ForestManager::CheckForestProduct();
    ASSERT_EQ(forests.tiles.size(), 9u);
    ASSERT_EQ(forests.tiles2.size(), 6u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(forests.tiles[i].x * 3 + forests.tiles[i].y, i);
    for (int column = 0; column < 3; ++column) EXPECT_EQ(count(forests.tiles, column), 1) << column;
    for (int column = 0; column < 2; ++column) EXPECT_EQ(count(forests.tiles2, column), 1) << column;
    for (const auto& t : forests.tiles) {
        if (t.product != "none") { EXPECT_EQ(t.product, "Yam"); }  // summer's product
    }
    // Complete lists are never doubled, nor is one short list filled here.
    ForestManager::CheckForestProduct();
    EXPECT_EQ(forests.tiles.size(), 9u);
    // CheckForestProduct makes the forests when both lists are empty. With the first one complete
    // it leaves the second empty, and the day's renewal in the next test is what creates it.
    forests.tiles2.clear();
    ForestManager::CheckForestProduct();
    EXPECT_TRUE(forests.tiles2.empty());
}

TEST_F(LandTest, TheDaysRenewalRefillsEveryColumnAndCreatesAnEmptySecondForest) {
    auto& forests = *DataManager::forestProfile;
    forests.tiles.clear();
    forests.tiles2.clear();
    ForestManager::GenerateNewForestProduct();
    forests.tiles2.clear();  // a save from before the second forest
    // The spots are emptied and the season changed before the renewal, so a product found
    // afterwards must be newly placed.
    for (auto& t : forests.tiles) t.product = "none";  // all taken
    s->Season = 1;
    // Thirty nights are run because the spot is drawn afresh. If yesterday's product were not
    // cleared, a column would soon hold two.
    for (int night = 0; night < 30; ++night) {
        ForestManager::SetNewForestProduct();
        ForestManager::SetNewForest2Product();
        ASSERT_EQ(forests.tiles.size(), 9u);
        ASSERT_EQ(forests.tiles2.size(), 6u);
        for (int column = 0; column < 3; ++column) EXPECT_EQ(count(forests.tiles, column), 1);
        for (int column = 0; column < 2; ++column) EXPECT_EQ(count(forests.tiles2, column), 1);
        for (size_t i = 0; i < forests.tiles.size(); ++i)
            EXPECT_EQ(forests.tiles[i].x, static_cast<int>(i) / 3);  // still stored column by column
    }
    for (const auto& t : forests.tiles2) {
        if (t.product != "none") { EXPECT_EQ(t.product, "BambooShoot"); }
    }
}

TEST_F(LandTest, ASeasonWithoutARowGrowsYams) {
    // Without config rows the season lookup finds nothing and falls back to Yam. A Winter row is
    // then used for season 2, so the number is matched to the row by its season name.
    DataManager::forestConfig->products.clear();
    EXPECT_EQ(ForestManager::GetForestProduct(), "Yam");
    s->Season = 2;
    DataManager::forestConfig->products.emplace_back("Winter", "Chestnut");
    EXPECT_EQ(ForestManager::GetForestProduct(), "Chestnut");
}

TEST_F(LandTest, TakeForestProductReadsTheSecondForestOutsideTheFirst) {
    auto& forests = *DataManager::forestProfile;
    // The two lists hold different products, so the answer tells which one was read. Index 8
    // exists in the first list of nine but lies past the second list of six.
    forests.tiles.assign(9, ForestTile(0, 0, "Yam"));
    forests.tiles2.assign(6, ForestTile(0, 0, "Chestnut"));
    // The test world's scene is neither forest.
    EXPECT_EQ(ForestManager::TakeForestProduct(2), "Chestnut");
    EXPECT_EQ(ForestManager::TakeForestProduct(8), "none");  // past the second forest
    EXPECT_EQ(ForestManager::TakeForestProduct(-1), "none");
    // Outside both forest scenes nothing is emptied.
    ForestManager::SetTile(2);
    EXPECT_EQ(forests.tiles2[2].product, "Chestnut");
    // Spot 2 of the second list does hold a product, yet outside the forest scenes the answer is
    // no, although TakeForestProduct reads it.
    EXPECT_FALSE(ForestManager::IsHaveForestProduct(2));
}

// ---- firewood ----

TEST_F(LandTest, ALogChoppedTodayStandsAgainOnAnotherDate) {
    // The wood starts at zero so that the 5 after the chop is exactly what one log gives.
    DataManager::homeProfile()->wood = 0;
    EXPECT_TRUE(FirewoodManager::CheckIsActive("FarmScene_Firewood01"));  // first sight: a new row
    ASSERT_EQ(DataManager::firewoodProfile->firewoodList.size(), 1u);
    FirewoodManager::Chopped("FarmScene_Firewood01");
    EXPECT_EQ(HomeManager::Wood(), 5);
    EXPECT_FALSE(FirewoodManager::CheckIsActive("FarmScene_Firewood01"));
    EXPECT_TRUE(FirewoodManager::CheckIsActive("FarmScene_Firewood02"));  // counted apart
    // The same day of another season or year is another date too.
    for (auto d : {std::array<int, 3>{1, 1, 1}, std::array<int, 3>{1, 1, 2}, std::array<int, 3>{2, 1, 2}}) {
        // Each round chops the log on the current date and then moves to a new one. The first move
        // changes just the season, the second just the year and the third just the day, so no part
        // of the date may be left out of the comparison.
        FirewoodManager::Chopped("FarmScene_Firewood01");
        EXPECT_FALSE(FirewoodManager::CheckIsActive("FarmScene_Firewood01"));
        date(d[0], d[1], d[2]);
        EXPECT_TRUE(FirewoodManager::CheckIsActive("FarmScene_Firewood01"));
        const FirewoodData& row = FirewoodManager::GetDataById("FarmScene_Firewood01");
        EXPECT_EQ(row.status, "active");
        // The three parts are packed into one number to compare them together: day 2, season 1,
        // year 2 gives 20102. The row must take over the date on which the log stood up again.
        EXPECT_EQ(row.day * 10000 + row.season * 100 + row.year, d[0] * 10000 + d[1] * 100 + d[2]);
    }
    // The repeated chopping must reuse the log's row. Two ids were asked about, so there are two
    // rows.
    EXPECT_EQ(DataManager::firewoodProfile->firewoodList.size(), 2u);
}

TEST_F(LandTest, TheLogDictionaryFollowsAResetOrReloadedList) {
    // This chop puts the log into the dictionary, which is then out of date once the list is
    // replaced below.
    FirewoodManager::Chopped("ForestScene_Firewood01");
    EXPECT_FALSE(FirewoodManager::CheckIsActive("ForestScene_Firewood01"));
    // Another save: the log was never chopped there.
    DataManager::firewoodProfile->firewoodList = {FirewoodData("X", "chopped", 1, 0, 1),
                                                  FirewoodData("ForestScene_Firewood01", "active", 1, 0, 1)};
    // The log has moved to the second place in the new list, and the first now holds a chopped
    // one. A remembered position or row from the old list would give the wrong answer.
    EXPECT_TRUE(FirewoodManager::CheckIsActive("ForestScene_Firewood01"));
    EXPECT_FALSE(FirewoodManager::CheckIsActive("X"));
    // After the list is emptied, X counts as seen for the first time: it stands, and one new row
    // is made for it.
    DataManager::firewoodProfile->firewoodList.clear();
    EXPECT_TRUE(FirewoodManager::CheckIsActive("X"));
    EXPECT_EQ(DataManager::firewoodProfile->firewoodList.size(), 1u);
}

// ---- rooms ----

TEST_F(LandTest, FinishDatesAcrossSeasonsAndYears) {
    // A season has 30 days and a year three seasons, numbered 0 to 2. Day 20 of season 1 plus 45
    // gives 65, which is two seasons and 5 days, so the date is day 5 of season 0 in the next
    // year.
    struct Case {
        int day, season, year, days;
        DateData finish;
    } cases[] = {
        {25, 0, 1, 10, {5, 1, 1}},   // into the next season
        {25, 2, 1, 10, {5, 0, 2}},   // into the next year
        {25, 0, 1, 5, {30, 0, 1}},   // day 30 stays in its season
        {20, 1, 1, 45, {5, 0, 2}},   // longer than a season: two seasons on
        {1, 2, 3, 95, {6, 2, 4}},    // three seasons and more
    };
    for (const auto& c : cases) {
        date(c.day, c.season, c.year);
        DateData out;
        const DateData got = RenovationManager::SetAndAddDay(out, c.days);
        EXPECT_EQ(got.day, c.finish.day) << c.day << "+" << c.days;
        EXPECT_EQ(got.season, c.finish.season) << c.day << "+" << c.days;
        EXPECT_EQ(got.year, c.finish.year) << c.day << "+" << c.days;
        // The date is both written to the argument and returned, and the two must agree.
        EXPECT_EQ(out.day, got.day);
    }
}

TEST_F(LandTest, ARoomIsFinishedFromItsDateOn) {
    const DateData finish(5, 1, 2);
    // The year decides before the season and the season before the day. Day 30 of season 0 is not
    // yet finished although 30 is more than 5, while day 1 of season 2 is.
    for (auto [d, se, y, done] : {std::tuple{4, 1, 2, false}, std::tuple{5, 1, 2, true}, std::tuple{30, 0, 2, false},
                                  std::tuple{1, 2, 2, true}, std::tuple{30, 2, 1, false}, std::tuple{1, 0, 3, true}}) {
        date(d, se, y);
        EXPECT_EQ(RenovationManager::IsFinish(finish), done) << d << "/" << se << "/" << y;
    }
}

TEST_F(LandTest, TheKitchenWaitsForAFinishedGymAndARoomIsBoughtOnce) {
    HomeProfile& home = *DataManager::homeProfile();
    home.roomInfoList.clear();
    home.wood = 100;
    date(25, 0, 1);
    // There is wood enough here, as the next line shows, so the refusal comes from the missing gym
    // alone.
    EXPECT_FALSE(RenovationManager::IsCanBuyRoom("r_kitchen01"));
    EXPECT_TRUE(RenovationManager::IsHadEnoughWood("r_kitchen01"));
    ASSERT_TRUE(RenovationManager::IsCanBuyRoom("r_gym01"));
    RenovationManager::BuyRoom("r_gym01");
    // The gym costs 20 of the 100 wood, taken at the purchase and not when the room is finished.
    EXPECT_EQ(home.wood, 80);
    ASSERT_EQ(home.roomInfoList.size(), 1u);
    EXPECT_TRUE(RenovationManager::IsHadRoom("r_gym01"));
    EXPECT_FALSE(RenovationManager::IsRoomFinish("r_gym01"));
    EXPECT_FALSE(RenovationManager::IsCanBuyRoom("r_kitchen01"));  // bought, still being built
    // A second purchase and an unknown id change nothing.
    RenovationManager::BuyRoom("r_gym01");
    // An id that is not in the room table must be turned down before wood is taken or a row is
    // added.
    RenovationManager::BuyRoom("r_pool01");
    EXPECT_EQ(home.wood, 80);
    EXPECT_EQ(home.roomInfoList.size(), 1u);
    date(28, 0, 1);  // 25 + 3
    EXPECT_TRUE(RenovationManager::IsRoomFinish("r_gym01"));
    EXPECT_TRUE(RenovationManager::IsCanBuyRoom("r_kitchen01"));
    // The gym is finished by now, so wood is the one thing that can refuse the kitchen. The 80
    // before was enough and 39 is not.
    home.wood = 39;
    EXPECT_FALSE(RenovationManager::IsCanBuyRoom("r_kitchen01"));
    EXPECT_FALSE(RenovationManager::IsHadEnoughWood("r_kitchen01"));
    const Item item = RenovationManager::ConvertRoomDataToItem(*RenovationManager::GetRoomDataFromId("r_kitchen01"));
    EXPECT_EQ(item.id, "r_kitchen01");
    EXPECT_EQ(item.image, "r_kitchen01");
    EXPECT_EQ(item.type, "Room");
    // A room is paid for in wood, so the item made from it carries a price of 0.
    EXPECT_EQ(item.price, 0);
}

TEST_F(LandTest, AnotherSavesRoomsAreReadAfreshAfterTheQuit) {
    HomeProfile& home = *DataManager::homeProfile();
    home.wood = 100;
    home.roomInfoList.clear();
    // The purchase and the question after it put the gym into the dictionary, which is what must
    // be gone for the next save.
    RenovationManager::BuyRoom("r_gym01");
    ASSERT_TRUE(RenovationManager::IsHadRoom("r_gym01"));
    // Quitting empties the dictionary; the next save has the kitchen only.
    GameInterfaceManager::Hooks::RenovationManager_ResetDict();
    // The kitchen's finish date is today's date, and a room counts as finished on that very day.
    home.roomInfoList = {RoomProfileData("r_kitchen01", DateData(1, 0, 1))};
    EXPECT_FALSE(RenovationManager::IsHadRoom("r_gym01"));
    EXPECT_TRUE(RenovationManager::IsRoomFinish("r_kitchen01"));
    // Even without the quit a replaced list is read again.
    home.roomInfoList.clear();
    // No reset is called between emptying the list and asking, so the dictionary has to notice by
    // itself that the list has changed.
    EXPECT_FALSE(RenovationManager::IsHadRoom("r_kitchen01"));
}

TEST_F(LandTest, TheArrowPreferenceFollowsTheTutorialAndTheDoor) {
    // The stored key is removed first, so that a 1 left from earlier cannot stand in for the one
    // the call must write.
    engine::PlayerPrefs::DeleteKey("HomeArrow");
    HomeArrowScript::SetShowHomeArrow();  // the tutorial's end after a new game
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HomeArrow"), 1);
    PlayerController::Hooks::HomeArrowScript_ResetHomeArrow();
    // The default of 7 tells a stored 0 from a missing key: had the hook deleted the key, this
    // would read 7.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HomeArrow", 7), 0);
}

// ---- the sky ----

TEST_F(LandTest, SkyBandsAtTheirEdges) {
    // The bands begin at 6, 8, 10, 14, 17, 19 and 21. Hours before 6 have no band and give an
    // empty name, and hour 24 still belongs to lateNight instead of wrapping round to 0.
    const std::map<int, std::string> cases = {
        {0, ""},           {5, ""},          {6, "earlyMorning"}, {7, "earlyMorning"}, {8, "lateMorning"},
        {9, "lateMorning"}, {10, "beforenoon"}, {13, "beforenoon"}, {14, "afternoon"}, {16, "afternoon"},
        {17, "evening"},   {18, "evening"},  {19, "atNight"},     {20, "atNight"},     {21, "lateNight"},
        {23, "lateNight"}, {24, "lateNight"}};
    for (const auto& [hour, band] : cases) EXPECT_EQ(SkyColorControl::BandOf(hour), band) << hour;
}

}  // namespace
