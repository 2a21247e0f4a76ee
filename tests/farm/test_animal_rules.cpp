// The barn's rules on the records: purchases, the daily step, products, death and sale.
#include <gtest/gtest.h>

#include <climits>

#include "shell/DaySteps.h"
#include "data/DataManager.h"
#include "data/TextManager.h"
#include "shell/SpecialItemManager.h"
#include "shell/TimeManager.h"
#include "tests/farm/AnimalFixture.h"
#include "village/SkillManager.h"

using Brindle::Animal;
using Brindle::AnimalManager;
using Brindle::DataManager;

namespace {

// The rules are static functions working on the barn's records, so the tests set up slots
// directly, run one rule and read the records back. A slot's level is text: "-1" is locked, "0" is
// empty and "1" to "5" hold an animal.
class AnimalRules : public farm_testing::BarnTest {};

TEST_F(AnimalRules, PurchasesTakeTheFirstEmptySlotOfTheKind) {
    chicken(2).level = "0";
    chicken(1).level = "3";
    EXPECT_TRUE(AnimalManager::AddAnimalToFarm("chicken"));
    EXPECT_EQ(chicken(0).level, "1");
    EXPECT_EQ(chicken(0).point, 0);
    EXPECT_EQ(chicken(0).nextLevel, 10);
    EXPECT_TRUE(AnimalManager::AddAnimalToFarm("CHICKEN")) << "kinds in any case";
    EXPECT_EQ(chicken(1).level, "3") << "an occupied slot is passed";
    EXPECT_EQ(chicken(2).level, "1");
    // The count follows purchases, so the animal put into slot 1 by hand isn't in it.
    EXPECT_EQ(barn().chickenStable, 2);
    EXPECT_FALSE(AnimalManager::AddAnimalToFarm("Chicken")) << "the rest is locked";
    EXPECT_EQ(barn().chickenStable, 2);

    EXPECT_FALSE(AnimalManager::AddAnimalToFarm("Pig"));
    EXPECT_TRUE(AnimalManager::AddAnimalToFarm("Cow"));
    EXPECT_EQ(cow(0).nextLevel, 15);
    EXPECT_EQ(barn().cowStable, 1);
    EXPECT_EQ(barn().chickenStable, 2);
}

TEST_F(AnimalRules, TheFeedInAnEmptySlotsTrayIsGoneAfterTheDayEnd) {
    // Feed can lie in a tray with no animal to eat it. The day end empties such trays without
    // changing the slot's level, while the cow's Grain is turned into 3 points.
    chicken(0).haveFeed = "Grain";
    chicken(1).haveFeed = "Grain";  // locked
    AnimalManager::AddAnimalToFarm("Cow");
    cow(0).haveFeed = "Grain";
    AnimalManager::AddGrowthPointByEndDay(1);
    EXPECT_EQ(chicken(0).haveFeed, "none");
    EXPECT_EQ(chicken(1).haveFeed, "none");
    EXPECT_EQ(chicken(0).level, "0");
    EXPECT_EQ(cow(0).point, 3);
}

// The one-slot rule: a cow under the packaged table (thresholds 15/30/50/70).
TEST_F(AnimalRules, TheOneSlotRule) {
    // Each case is one slot before and after a day end. The days matter only to hunger and
    // sickness: feed is gained once and the level tested once however many days pass, so 14 + 3
    // reaches 15 and gives level 2 with 0 points. Hunger of 3 makes the animal sick, and each
    // further unfed day adds a sick day.
    struct Case {
        const char* name;
        int days;
        Animal before;
        int booster;  // growth multiplier running, 0 for none
        Animal after;
    };
    auto a = [](const char* level, int point, int next, int starve, int sick, const char* feed) {
        return Animal(level, point, next, starve, sick, "CowMedicine", feed, -1, "none", "true", "false");
    };
    // An animal already sick at the start gains nothing from feed and loses 5 points once. Below
    // level 4 the points stop at 0. At level 4, 2 - 5 falls below zero and drops it to level 3
    // with 30 points, the threshold that leads into level 3; level 5 falls to level 4 with 50 in
    // the same way. At the ends of the int range, adding or subtracting must not wrap around.
    const Case cases[] = {
        {"fed, no level-up", 1, a("2", 5, 30, 2, 0, "Grain"), 0, a("2", 8, 30, 0, 0, "none")},
        {"fed premium reaches the threshold", 1, a("2", 24, 30, 0, 0, "PremiumGrain"), 0, a("3", 0, 50, 0, 0, "none")},
        {"points past the threshold are lost", 1, a("1", 40, 15, 0, 0, "Grain"), 0, a("2", 0, 30, 0, 0, "none")},
        {"4 to 5 takes the max threshold", 1, a("4", 69, 70, 0, 0, "Grain"), 0, a("5", 0, 999999, 0, 0, "none")},
        {"level 5 keeps gathering", 1, a("5", 1000000, 999999, 0, 0, "Grain"), 0, a("5", 1000003, 999999, 0, 0, "none")},
        {"the booster multiplies the feed", 1, a("2", 0, 30, 0, 0, "PremiumGrain"), 3, a("2", 18, 30, 0, 0, "none")},
        {"after a faint one gain and one test", 2, a("1", 14, 15, 0, 0, "Grain"), 0, a("2", 0, 30, 0, 0, "none")},
        {"unfed above the threshold: no level-up", 1, a("2", 40, 30, 0, 0, "none"), 0, a("2", 40, 30, 1, 0, "none")},
        {"third unfed day: sick", 1, a("2", 4, 30, 2, 0, "none"), 0, a("2", 4, 30, 3, 1, "none")},
        {"two days from 0 stay healthy", 2, a("2", 4, 30, 0, 0, "none"), 0, a("2", 4, 30, 2, 0, "none")},
        {"two days from 1 reach 3", 2, a("2", 4, 30, 1, 0, "none"), 0, a("2", 4, 30, 3, 1, "none")},
        {"two days from 2 reach 4", 2, a("2", 4, 30, 2, 0, "none"), 0, a("2", 4, 30, 4, 2, "none")},
        {"sick eats without gain", 1, a("2", 10, 30, 3, 1, "Grain"), 0, a("2", 5, 30, 0, 2, "none")},
        {"sick after a faint loses 5 once", 2, a("2", 10, 30, 3, 1, "none"), 0, a("2", 5, 30, 3, 3, "none")},
        {"sick level 3 clamps at 0", 1, a("3", 2, 50, 3, 1, "none"), 0, a("3", 0, 50, 3, 2, "none")},
        {"sick level 4 drops to 3", 1, a("4", 2, 70, 3, 1, "none"), 0, a("3", 30, 70, 3, 2, "none")},
        {"sick level 5 drops to 4", 1, a("5", 4, 999999, 3, 1, "none"), 0, a("4", 50, 999999, 3, 2, "none")},
        // Saved counters at the ends of their range stay in range.
        {"a save's lowest points", 1, a("2", INT_MIN, 30, 3, 1, "none"), 0, a("2", 0, 30, 3, 2, "none")},
        {"a save's highest points", 1, a("5", INT_MAX, 999999, 0, 0, "Grain"), 0,
         a("5", INT_MAX, 999999, 0, 0, "none")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.booster) Brindle::SpecialItemManager::CreateSpecialData("growth", c.booster, 3);
        // The rule changes the animal in place, so it works on a copy and the case table stays as
        // written.
        Animal got = c.before;
        AnimalManager::AddGrowthPointByEndDay(c.days, got, "Cow");
        EXPECT_EQ(got.level, c.after.level);
        EXPECT_EQ(got.point, c.after.point);
        EXPECT_EQ(got.nextLevel, c.after.nextLevel);
        EXPECT_EQ(got.starveDay, c.after.starveDay);
        EXPECT_EQ(got.sickDay, c.after.sickDay);
        EXPECT_EQ(got.haveFeed, c.after.haveFeed);
        EXPECT_EQ(got.havePlayed, "false");
        // Ends the multiplier again, so it can't reach the cases that follow.
        if (c.booster) Brindle::SpecialItemManager::CreateSpecialData("growth", 1, 0);
    }
}

// Unfed from the start: starve 1, 2, 3 (sick 1), then sick 2, 3, 4, dead the next morning.
TEST_F(AnimalRules, AnAnimalLeftUnfedDiesAfterItsSixthNight) {
    // Bought rather than placed by hand, so the stable count is 1 and the death can bring it back
    // to 0.
    AnimalManager::AddAnimalToFarm("Chicken");
    chicken(0).point = 12;
    // Sick days after each night. The points fall only on nights that begin with the animal sick,
    // the last three: 12, 7, 2, then 0.
    const int sick[] = {0, 0, 1, 2, 3, 4};
    for (int night = 0; night < 6; ++night) {
        AnimalManager::AddGrowthPointByEndDay(1);
        EXPECT_EQ(chicken(0).sickDay, sick[night]) << "night " << night + 1;
        // The death check runs every morning, which shows that 3 sick days are survived and 4 are
        // not.
        AnimalManager::CheckAnimalDied();
        if (night < 5) {
            EXPECT_EQ(chicken(0).level, "1");
            EXPECT_TRUE(AnimalManager::listWarning.empty());
        }
    }
    EXPECT_EQ(chicken(0).point, 0) << "12 - 5 - 5, then clamped at level 1";
    EXPECT_EQ(chicken(0).level, "0");
    EXPECT_EQ(chicken(0).medicine, "ChickenMedicine");
    EXPECT_EQ(chicken(0).product, -1);
    EXPECT_EQ(barn().chickenStable, 0);
    ASSERT_EQ(AnimalManager::listWarning.size(), 1u);
}

TEST_F(AnimalRules, AChickenAndACowDyingOneMorning) {
    chicken(1).level = chicken(2).level = "3";
    chicken(1).sickDay = 4;
    chicken(2).sickDay = 5;
    cow(0).level = "2";
    cow(0).sickDay = 4;
    cow(1).level = "2";
    cow(1).sickDay = 3;  // not yet
    // The slots were filled directly, so the counts the deaths are taken from must be set by hand.
    barn().chickenStable = 2;
    barn().cowStable = 2;
    AnimalManager::CheckAnimalDied();
    EXPECT_EQ(chicken(1).level, "0");
    EXPECT_EQ(chicken(2).level, "0");
    EXPECT_EQ(cow(0).level, "0");
    EXPECT_EQ(cow(0).medicine, "CowMedicine");
    EXPECT_EQ(cow(1).level, "2");
    EXPECT_EQ(barn().chickenStable, 0);
    EXPECT_EQ(barn().cowStable, 1);
    using Brindle::TextManager;
    // One message for each kind, with its number of deaths, chickens first.
    ASSERT_EQ(AnimalManager::listWarning.size(), 2u);
    EXPECT_EQ(AnimalManager::listWarning[0], TextManager::Replace(TextManager::GetText("ChickensDiedDialog"), "[num]", "2"));
    EXPECT_EQ(AnimalManager::listWarning[1], TextManager::Replace(TextManager::GetText("CowsDiedDialog"), "[num]", "1"));
    // Looks for the digit itself: the comparison above would also hold if the text had no place
    // for the number.
    EXPECT_NE(AnimalManager::listWarning[0].find('2'), std::string::npos);
}

// The "max" product: rare below the rate, else the row-"5" item.
TEST_F(AnimalRules, ProductsAroundTheDraw) {
    auto& products = DataManager::animalConfig->animals[0].products;  // Chicken
    for (float rate : {0.0f, 10.0f, 100.0f}) {
        // The last row is the "max" one, and its rate decides the rare product.
        products.back().rate = rate;
        for (int seed = 0; seed < 40; ++seed) {
            engine::Random::InitState(static_cast<uint64_t>(seed));
            // Peeking puts the generator back, so the call below takes this same draw. The test is
            // strictly below the rate: at rate 0 even a draw of 0 gives the ordinary egg.
            const int draw = peekDraw();
            const std::string got = AnimalManager::GetAnimalProduct("chicken", "max");
            EXPECT_EQ(got, static_cast<float>(draw) < rate ? "GoldenEgg" : "EggBig") << rate << " draw " << draw;
        }
    }
    EXPECT_EQ(AnimalManager::GetAnimalProduct("Chicken", "3"), "Egg");
    EXPECT_EQ(AnimalManager::GetAnimalProduct("Cow", 2), "MilkSmall");
}

TEST_F(AnimalRules, TheFallbacks) {
    // An unknown kind or level gets the same huge threshold as "max", so such an animal doesn't
    // level up by normal feeding.
    EXPECT_EQ(AnimalManager::GetNextLevel("Pig", "2"), 999999);
    EXPECT_EQ(AnimalManager::GetNextLevel("Chicken", "6"), 999999);
    // The level passed is the one to be reached: level 3 takes the second chicken threshold, 20.
    EXPECT_EQ(AnimalManager::GetNextLevel("chicken", "3"), 20);
    EXPECT_EQ(AnimalManager::GetActionPoint("Dance"), 0);
    EXPECT_EQ(AnimalManager::GetActionPoint("Play"), 2);
    EXPECT_EQ(AnimalManager::GetAnimalProduct("Pig", "1"), "none");
    EXPECT_EQ(AnimalManager::GetAnimalProduct("Cow", "7"), "none");
    EXPECT_EQ(AnimalManager::GetAnimalProduct("Cow", 9), "none");
    // A kind without a "max" row: its level-5 animals produce nothing.
    auto& products = DataManager::animalConfig->animals[1].products;
    // The "max" row is the last one.
    products.pop_back();
    EXPECT_EQ(AnimalManager::GetAnimalProduct("Cow", "max"), "none");
    // Without a row "5" the rare draw's other side is nothing too.
    auto& chickenProducts = DataManager::animalConfig->animals[0].products;
    // With a rate of 0 the draw can't give the rare egg, so the lookup must fall to the row "5"
    // that is removed next.
    chickenProducts.back().rate = 0;
    chickenProducts.erase(chickenProducts.begin() + 4);
    EXPECT_EQ(AnimalManager::GetAnimalProduct("Chicken", "max"), "none");
    // No sale price: 6000.
    DataManager::itemsConfig->item.clear();
    chicken(0).level = "5";
    chicken(0).isSell = "true";
    EXPECT_EQ(AnimalManager::CheckAnimalWasSell(), 6000);
}

TEST_F(AnimalRules, TheDailyProductsOfEveryOpenedSlot) {
    AnimalManager::AddAnimalToFarm("Chicken");
    chicken(0).level = "3";
    chicken(1).product = 2;  // locked: rolled, and nothing
    AnimalManager::AddGrowthPointByEndDay(1);
    EXPECT_EQ(chicken(0).productName, "Egg");
    // The amount is random, so only its range is checked.
    EXPECT_GE(chicken(0).product, 0);
    EXPECT_LE(chicken(0).product, 2);
    EXPECT_EQ(chicken(1).productName, "none");
    EXPECT_EQ(cow(0).product, -1) << "an empty slot is not rolled";
}

TEST_F(AnimalRules, CarePointsWithTheBoosterAndTheGrowingSkill) {
    AnimalManager::AddAnimalToFarm("Cow");
    AnimalManager::AddGrowthPointByAction("Play", "COW", 0);
    // The growing skill's bonus is added to the 2 points of "Play"; it is read here rather than
    // written as a number.
    const int base = 2 + Brindle::SkillManager::GetGrowingPoint();
    EXPECT_EQ(cow(0).point, base);
    Brindle::SpecialItemManager::CreateSpecialData("growth", 2, 3);
    AnimalManager::AddGrowthPointByAction("Play", "cow", 0);
    // The booster doubles the whole gain, skill bonus included: base from the first call plus
    // twice base from the second.
    EXPECT_EQ(cow(0).point, base * 3);
    EXPECT_EQ(cow(0).level, "1") << "no level-up test";
    // An unknown kind and a slot past the end are ignored, and the points stay as they were.
    AnimalManager::AddGrowthPointByAction("Play", "Pig", 0);
    AnimalManager::AddGrowthPointByAction("Play", "cow", 99);
    EXPECT_EQ(cow(0).point, base * 3);
}

TEST_F(AnimalRules, SalesPayTheLastPriceRowWithTheOvercharge) {
    auto& items = DataManager::itemsConfig->item;
    // Added behind the packaged rows, so these prices count only if the last row of a name wins.
    items.emplace_back("Chicken", "", "Animal", "false", 0, 0, 100);
    items.emplace_back("Cow", "", "Animal", "false", 0, 0, 300);
    for (int i : {0, 1}) place(barn().chickens, i, "5").isSell = "true";
    place(barn().cows, 0, "5").isSell = "true";
    // Fully grown but not marked for sale, so it must stay and remain in the cow count.
    place(barn().cows, 1, "5");
    barn().chickenStable = 2;
    barn().cowStable = 2;
    // Overcharge 0.05: the saved skill "Skill_02" at level 5.
    auto& skills = DataManager::skillProfile->skills;
    for (auto& s : skills)
        if (s.id == "Skill_02") s.level = 5;
    // Checks the premise first, so that a change in the skill table fails here and not in the sum
    // below.
    ASSERT_FLOAT_EQ(Brindle::SkillManager::GetOverchargePoint(), 0.05f);
    // Two chickens at 100 and one cow at 300 make 500, and the overcharge of 0.05 adds 25.
    EXPECT_EQ(AnimalManager::CheckAnimalWasSell(), 525);
    EXPECT_EQ(chicken(0).level, "0");
    EXPECT_EQ(chicken(1).level, "0");
    EXPECT_EQ(cow(0).level, "0");
    EXPECT_EQ(cow(1).level, "5");
    EXPECT_EQ(barn().chickenStable, 0);
    EXPECT_EQ(barn().cowStable, 1);
    // A second call pays nothing, so the same animals can't be sold twice.
    EXPECT_EQ(AnimalManager::CheckAnimalWasSell(), 0) << "none marked";
}

TEST_F(AnimalRules, TheDayCycleRunsTheRules) {
    using Brindle::DayCall;
    using Brindle::DaySteps;
    AnimalManager::AddAnimalToFarm("Chicken");
    chicken(0).haveFeed = "Grain";
    // Steps are looked up by name and return whether the day cycle must wait for a message.
    // Growing shows none, so it returns false.
    EXPECT_FALSE(DaySteps::Step("AnimalManager.AddGrowthPointByEndDay")(DayCall{}));  // one night
    EXPECT_EQ(chicken(0).point, 3);
    // The morning pays the animals sold and waits on its message.
    chicken(0).isSell = "true";
    const int money = DataManager::Slot()->Money;
    EXPECT_TRUE(DaySteps::Step("AnimalManager.CheckAnimalWasSell")(DayCall{}));
    // The packaged chicken price, measured as a difference because the slot already holds money.
    EXPECT_EQ(DataManager::Slot()->Money - money, 1200);
    // Placed straight into the slot with enough sick days to die, so the morning check has a
    // message to wait on.
    cow(0).level = "1";
    cow(0).sickDay = 4;
    EXPECT_TRUE(DaySteps::Step("AnimalManager.CheckAnimalDied")(DayCall{}));
    EXPECT_EQ(AnimalManager::listWarning.size(), 1u);
}

}  // namespace
