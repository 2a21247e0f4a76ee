// The field's nightly pass: crop life cycles over one and two nights.
#include <gtest/gtest.h>

#include "farm/FarmManager.h"
#include "tests/farm/FarmFixture.h"

using Brindle::FarmManager;

namespace {

using farm_testing::FieldTest;

// One night of a life: whether the plot was watered that day, and what the
// plot shows after the night.
struct Night {
    // Whether the plot is made wet before this night. The remaining fields are what the record
    // must hold after it.
    bool watered;
    const char* type;
    const char* objectName;
    // Counts watered nights only: a dry night leaves it unchanged, and so do the nights after the
    // crop is ripe.
    int plantingDay;
    // Dry nights in a row. Water sets it back to 0, and the third dry night kills the crop. A ripe
    // crop no longer counts them.
    int unwatering;
    // 0 while growing, 1 when ripe, then one more each night. At 2 the crop still stands, at 3 it
    // has become PlantDead.
    int havestable;
};

struct Life {
    const char* name;
    const char* crop;  // sown in Summer
    std::vector<Night> nights;
};

// Each Life runs as a test of its own, with its nights played in order on the same plot.
class LifeCycle : public farm_testing::FieldTest, public ::testing::WithParamInterface<Life> {};

TEST_P(LifeCycle, FollowsTheGrowthTable) {
    const Life& life = GetParam();
    // Plot 69 lies in a locked block, so no weed takes the place of a lost crop.
    constexpr int plot = 69;
    sow(plot, life.crop);
    int n = 0;
    for (const Night& night : life.nights) {
        ++n;
        // Water has to be given anew for every night, since the pass dries the plot each time.
        if (night.watered) tile(plot).status = "Wet";
        FarmManager::EndOfday();
        const auto& t = tile(plot);
        // One test covers many nights, so a failure names the life and the night it happened in.
        SCOPED_TRACE(std::string(life.name) + ", night " + std::to_string(n));
        EXPECT_EQ(t.type, night.type);
        EXPECT_EQ(t.objectName, night.objectName);
        EXPECT_EQ(t.plantingDay, night.plantingDay);
        EXPECT_EQ(t.unwatering, night.unwatering);
        EXPECT_EQ(t.havestable, night.havestable);
        EXPECT_NE(t.status, "Wet") << "every plot dries at night";
    }
}

// Corn: stages at watered nights 1, 3 and 5.
INSTANTIATE_TEST_SUITE_P(
    Field, LifeCycle,
    ::testing::Values(
        Life{"watered every day ripens then rots",
             "Corn",
             {{true, "Plant", "Corn1", 1, 0, 0},
              {true, "Plant", "Corn1", 2, 0, 0},
              {true, "Plant", "Corn2", 3, 0, 0},
              {true, "Plant", "Corn2", 4, 0, 0},
              {true, "Plant", "Corn3", 5, 0, 1},
              {false, "Plant", "Corn3", 5, 0, 2},
              {false, "Plant", "PlantDead", 5, 0, 3}}},
        Life{"a stage crop dies on the third dry night",
             "Corn",
             {{true, "Plant", "Corn1", 1, 0, 0},
              {false, "Plant", "Corn1", 1, 1, 0},
              {false, "Plant", "Corn1", 1, 2, 0},
              {false, "Plant", "PlantDead", 1, 3, 0}}},
        Life{"two dry nights, then water, keeps growing",
             "Corn",
             {{false, "Seed", "CornSeed", 0, 1, 0},
              {false, "Seed", "CornSeed", 0, 2, 0},
              {true, "Plant", "Corn1", 1, 0, 0}}},
        // A dead seed leaves a clean empty plot that takes water and seed again.
        Life{"a dry seed vanishes",
             "Corn",
             {{false, "Seed", "CornSeed", 0, 1, 0},
              {false, "Seed", "CornSeed", 0, 2, 0},
              {false, "None", "None", 0, 0, 0}}},
        Life{"an unknown crop counts as out of season",
             "Moonflower",
             {{true, "None", "None", 0, 0, 0}}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "a dry seed
        // vanishes" becomes "a_dry_seed_vanishes". Two lives must not end up with the same name.
        std::string n = info.param.name;
        for (auto& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(FieldTest, OutOfSeasonCropsVanishAndAreCountedRipeAndDeadStay) {
    // Plots of the locked block 3, so no weed comes up where a crop vanished.
    sow(60, "Tomato");  // Summer only
    sow(61, "Corn");    // Summer and Rainy
    // Plots 62 and 63 are turned into a ripe and a dead tomato by hand. Both are out of season as
    // well, yet must survive the change.
    sow(62, "Tomato");
    tile(62).type = "Plant";
    tile(62).objectName = "Tomato3";
    tile(62).plantingDay = 6;
    tile(62).havestable = 1;
    sow(63, "Tomato");
    tile(63).type = "Plant";
    tile(63).objectName = "PlantDead";
    // Changed only after the sowing, so the crops were planted in Summer and meet the new season
    // in the pass itself.
    slot().Season = 1;  // the calendar has stepped into the rainy season
    FarmManager::EndOfday();
    // Only the growing tomato on plot 60 counts. Corn also grows in this season, and the ripe and
    // the dead plant are left out.
    EXPECT_EQ(FarmManager::countPlantDieWrongSeason, 1);
    EXPECT_EQ(tile(60).type, "None");
    EXPECT_EQ(tile(60).obj, "None");
    EXPECT_EQ(tile(60).status, "Dug") << "the ground stays";
    EXPECT_EQ(tile(61).type, "Seed");
    EXPECT_EQ(tile(62).havestable, 2) << "a ripe crop is not touched by the season";
    EXPECT_EQ(tile(63).objectName, "PlantDead");

    // The lost tomato is gone and nothing else is lost to the season, so a running total would
    // still show 1 here.
    FarmManager::EndOfday();
    EXPECT_EQ(FarmManager::countPlantDieWrongSeason, 0) << "counted afresh each night";
}

TEST_F(FieldTest, TwoNightPassAfterFainting) {
    sow(60, "Corn");
    tile(60).status = "Wet";
    sow(61, "Corn");  // dry
    sow(62, "Corn");
    tile(62).type = "Plant";
    tile(62).objectName = "Corn3";
    tile(62).plantingDay = 5;
    tile(62).havestable = 1;
    // Plot 60 uses its water on the first night and is dry on the second, hence one day of growth
    // and one dry night. The ripe corn goes from 1 through 2 to 3 and rots.
    FarmManager::EndOfTwoDay();
    EXPECT_EQ(tile(60).plantingDay, 1);
    EXPECT_EQ(tile(60).unwatering, 1) << "the second day counts as dry";
    EXPECT_EQ(tile(60).objectName, "Corn1");
    EXPECT_EQ(tile(61).unwatering, 2);
    EXPECT_EQ(tile(61).type, "Seed");
    EXPECT_EQ(tile(62).havestable, 3);
    EXPECT_EQ(tile(62).objectName, "PlantDead");

    // Plot 61 already had two dry nights from the double pass. This third one removes it
    // altogether, because a seed leaves no dead plant behind.
    FarmManager::EndOfday();  // the dry seed's next dry night
    EXPECT_EQ(tile(61).type, "None");
}

TEST_F(FieldTest, FertiliserRipensAtOnceAndCountsOnFromThere) {
    sow(0, "Corn");
    ASSERT_TRUE(FarmManager::CanPutFetilizer(0));
    // Puts the record where five watered nights would have brought it: day 5, last stage, ripe.
    // The next night therefore goes on to 2 as for any ripe crop, and a second dose is refused.
    FarmManager::GetFertilizer(0);
    EXPECT_EQ(tile(0).type, "Plant");
    EXPECT_EQ(tile(0).objectName, "Corn3");
    EXPECT_EQ(tile(0).plantingDay, 5);
    EXPECT_EQ(tile(0).havestable, 1);
    EXPECT_FALSE(FarmManager::CanPutFetilizer(0));
    FarmManager::EndOfday();
    EXPECT_EQ(tile(0).havestable, 2);
}

TEST_F(FieldTest, CropLookups) {
    EXPECT_FALSE(FarmManager::IsWrongSeason("Corn"));
    EXPECT_TRUE(FarmManager::IsWrongSeason("Cabbage"));
    EXPECT_TRUE(FarmManager::IsWrongSeason("Nothing"));
    slot().Season = 1;
    EXPECT_FALSE(FarmManager::IsWrongSeason("Corn")) << "a second row lists the rainy season";
    slot().Season = 7;
    EXPECT_TRUE(FarmManager::IsWrongSeason("Corn")) << "an out-of-range season grows nothing";

    // True only on a day when a stage begins: day 6 is one for the tomato, day 5 is not.
    EXPECT_TRUE(FarmManager::IsPlantGrowing("Tomato", 6));
    EXPECT_FALSE(FarmManager::IsPlantGrowing("Tomato", 5));
    EXPECT_EQ(FarmManager::GetPlantGrowing("Tomato", 3), "Tomato2");
    // Day 4 begins no stage and falls back to "Seed". The result names a stage only on days for
    // which IsPlantGrowing() is true.
    EXPECT_EQ(FarmManager::GetPlantGrowing("Tomato", 4), "Seed");
    EXPECT_TRUE(FarmManager::CanHavestPlant("Tomato", 6));
    // Ripeness holds from day 6 onwards, not on that day alone.
    EXPECT_TRUE(FarmManager::CanHavestPlant("Tomato", 9));
    EXPECT_FALSE(FarmManager::CanHavestPlant("Tomato", 5));
    EXPECT_FALSE(FarmManager::CanHavestPlant("NONE", 99));
    // Unknown names must be refused outright. Their growing time is given as 0 below, so comparing
    // days alone would call them ripe at once.
    EXPECT_FALSE(FarmManager::CanHavestPlant("Nothing", 99));
    EXPECT_EQ(FarmManager::GetGrowPlantDay("Watermelon"), 8);
    EXPECT_EQ(FarmManager::GetGrowPlantDay("Nothing"), 0);
    EXPECT_EQ(FarmManager::GetGrowPlant("Watermelon"), "Watermelon3");
    EXPECT_EQ(FarmManager::GetGrowPlant("Nothing"), "");
}

TEST_F(FieldTest, ShortFieldIsPassedWithoutHarm) {
    // Leaves records for plots 0 to 2 only. The nightly pass must stop where they end and still
    // grow the corn on plot 0.
    Brindle::DataManager::farm->tiles.resize(3);
    sow(0, "Corn");
    tile(0).status = "Wet";
    FarmManager::EndOfday();
    EXPECT_EQ(tile(0).objectName, "Corn1");
}

}  // namespace
