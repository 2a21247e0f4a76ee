// Feature flags and their prices.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "tests/support/EngineFixture.h"
#include "village/GameUnlockSystem.h"

using Brindle::DataManager;
using Brindle::GameUnlockSystem;

namespace {

// Checks the feature flags, their side effect on the animal stables and the prices. Flags are
// strings kept in rows of the feature profile: SetAvailable updates a row or adds one, and
// GetAvailable reads it back. For a stable id SetAvailable may also open a slot in the animal
// records, where level "-1" means locked and "0" means open and empty.
class UnlockTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
    }
};

TEST_F(UnlockTest, GetAndSetAvailable) {
    EXPECT_EQ(GameUnlockSystem::GetAvailable("FarmTile2"), "false");
    EXPECT_EQ(GameUnlockSystem::GetAvailable("MaxWarehouseStock"), "0");
    // An id without a row reads as "false", the same as a feature stored as locked.
    EXPECT_EQ(GameUnlockSystem::GetAvailable("NeverStored"), "false");

    // The reference to the list shows whether a call added a row. An unknown id adds one with both
    // prices at 0, while a known id is changed in place and the size stays the same.
    auto& rows = DataManager::featureProfile->features;
    const auto before = rows.size();
    GameUnlockSystem::SetAvailable("NeverStored", "true");
    EXPECT_EQ(GameUnlockSystem::GetAvailable("NeverStored"), "true");
    ASSERT_EQ(rows.size(), before + 1);
    EXPECT_EQ(rows.back().diamond, 0);
    EXPECT_EQ(rows.back().money, 0);

    GameUnlockSystem::SetAvailable("FarmTile2", "true");
    EXPECT_EQ(GameUnlockSystem::GetAvailable("FarmTile2"), "true");
    EXPECT_EQ(rows.size(), before + 1);
}

TEST_F(UnlockTest, StableSlotsOpenInTheAnimalRecords) {
    auto& animals = *DataManager::animalDataProfile;
    // Four locked slots for each kind of animal, with indexes 0 to 3. The number in the id is used
    // as the index without a shift, so ChickenStable2 opens chickens[2] and leaves the cows alone.
    animals.chickens.assign(4, Brindle::Animal());
    animals.cows.assign(4, Brindle::Animal());
    for (auto& a : animals.chickens) a.level = "-1";
    for (auto& a : animals.cows) a.level = "-1";
    GameUnlockSystem::SetAvailable("ChickenStable2", "true");
    EXPECT_EQ(animals.chickens[2].level, "0");
    EXPECT_EQ(animals.chickens[1].level, "-1");
    EXPECT_EQ(animals.cows[2].level, "-1");
    GameUnlockSystem::SetAvailable("CowStable3", "true");
    EXPECT_EQ(animals.cows[3].level, "0");
    GameUnlockSystem::SetAvailable("CowStable9", "true");  // no such slot: only the flag
    EXPECT_EQ(GameUnlockSystem::GetAvailable("CowStable9"), "true");
}

// A stable id opens a slot only for "true" and only when the slot is locked;
// an animal's slot is never reset; a bad or out-of-range slot number is ignored.
TEST_F(UnlockTest, StableSlotsOpenOnlyWhenLockedAndUnlocked) {
    auto& chickens = DataManager::animalDataProfile->chickens;
    struct Case {
        const char* id;
        const char* msg;
        const char* before;  // the level of slot 1 before
        const char* after;
    } cases[] = {
        {"ChickenStable1", "true", "-1", "0"},   // locked: opens
        {"ChickenStable1", "false", "-1", "-1"}, // not an unlock
        {"ChickenStable1", "1", "-1", "-1"},
        {"ChickenStable1", "true", "3", "3"},    // an animal lives there
        {"ChickenStable1", "true", "0", "0"},    // already open and empty
        {"ChickenStableX", "true", "-1", "-1"},  // not a number
        {"ChickenStable-1", "true", "-1", "-1"}, // outside the list
        {"ChickenStable7", "true", "-1", "-1"},
    };
    for (const auto& c : cases) {
        // The list is rebuilt for each case so that a slot opened by one does not carry over to
        // the next.
        chickens.assign(4, Brindle::Animal());
        for (auto& a : chickens) a.level = "-1";
        // Slot 1 gets the starting level even when the id names another slot, so the last three
        // cases show that a bad number does not fall back to it.
        chickens[1].level = c.before;
        GameUnlockSystem::SetAvailable(c.id, c.msg);
        EXPECT_EQ(chickens[1].level, c.after) << c.id << " " << c.msg << " from " << c.before;
        // The remaining slots must still be locked, which catches an index that is off by one.
        for (int i : {0, 2, 3}) EXPECT_EQ(chickens[i].level, "-1") << c.id << " slot " << i;
        EXPECT_EQ(GameUnlockSystem::GetAvailable(c.id), c.msg) << "the flag is set in every case";
    }
}

TEST_F(UnlockTest, PricesFromTheTableWithDefaults) {
    EXPECT_EQ(GameUnlockSystem::GetRequireGem("FarmTile3"), 20);
    EXPECT_EQ(GameUnlockSystem::GetRequireMoney("FarmTile3"), 5000);
    // An id without a price row costs 10 gems or 1000 money.
    EXPECT_EQ(GameUnlockSystem::GetRequireGem("Unknown"), 10);
    EXPECT_EQ(GameUnlockSystem::GetRequireMoney("Unknown"), 1000);
}

}  // namespace
