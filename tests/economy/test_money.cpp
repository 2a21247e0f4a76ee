// Money changes and the coin booster.
#include <algorithm>

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "economy/DiamondDisplay.h"
#include "shell/MoneyManager.h"
#include "engine/ui/Graphic.h"
#include "shell/SpecialItemManager.h"
#include "shell/GameInterfaceManager.h"
#include "tests/support/EngineFixture.h"

using Brindle::DataManager;
using Brindle::MoneyManager;
using Brindle::SpecialItemManager;

namespace {

// Boots the data manager on top of the base set-up and gives each test a balance of 1000. The boot
// is asserted because money() goes straight through the slot without a check of its own.
class MoneyTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        money() = 1000;
    }
    // Hands out a reference into the current slot, so a test can write a balance directly, past
    // AddMoney and its cap, and read back what the manager left there.
    int& money() { return DataManager::Slot()->Money; }
};

TEST_F(MoneyTest, AddWithAndWithoutTheCoinBooster) {
    struct Case {
        int multiplier, days, amount;
        bool bonus;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 100, true, 1100},   // no booster row: 1
        {2, 3, 100, true, 1200},   // running booster doubles
        {2, 3, 100, false, 1100},  // no bonus asked: booster ignored
        {2, 0, 100, true, 1100},   // expired booster: 1
        {3, 1, -50, true, 850},
    };
    for (const auto& c : cases) {
        // The balance and the booster list are both reset per row, otherwise a booster from one
        // row would still multiply the next.
        money() = 1000;
        DataManager::specialProfile->specialList.clear();
        // The 0/0 row leaves the list empty, while {2, 0} stores a booster with no days left. Both
        // must count as a multiplier of 1.
        if (c.multiplier || c.days) SpecialItemManager::CreateSpecialData("coin", c.multiplier, c.days);
        // With the bonus asked for, a negative amount is multiplied too: 1000 + 3 x -50 = 850.
        MoneyManager::AddMoney(c.amount, c.bonus);
        EXPECT_EQ(money(), c.expected) << c.multiplier << "x" << c.days << " " << c.amount << " " << c.bonus;
    }
}

TEST_F(MoneyTest, RemoveHasNoFloorAndCanBuyFollowsTheBalance) {
    EXPECT_TRUE(MoneyManager::CanBuy(1000));
    EXPECT_FALSE(MoneyManager::CanBuy(1001));
    MoneyManager::RemoveMoney(1500);
    EXPECT_EQ(money(), -500);
    // A negative balance refuses even a price of 0, since -500 is below it.
    EXPECT_FALSE(MoneyManager::CanBuy(0));
}

// The caps hold without a HUD: a gain stops at the limit, whatever the booster.
TEST_F(MoneyTest, TheWalletCapsMoneyAndDiamondsHeadless) {
    // Shows that the cap comes from the manager itself and not from a screen that happens to clamp
    // what it displays.
    ASSERT_EQ(Brindle::GameInterfaceManager::Instance(), nullptr) << "no HUD in this test";
    DataManager::specialProfile->specialList.clear();
    SpecialItemManager::CreateSpecialData("coin", 3, 2);
    money() = MoneyManager::kMaxMoney - 10;
    MoneyManager::AddMoney(2000000000, true);  // 6e9 with the booster: no wrap-round
    EXPECT_EQ(money(), MoneyManager::kMaxMoney);
    // Takes exactly 1 although the threefold booster is still running, because no bonus is asked
    // for.
    MoneyManager::AddMoney(-1, false);
    EXPECT_EQ(MoneyManager::Money(), MoneyManager::kMaxMoney - 1);

    auto& diamonds = DataManager::Slot()->Diamond;
    diamonds = 10;
    EXPECT_TRUE(MoneyManager::CanBuyByDiamond(10));
    EXPECT_FALSE(MoneyManager::RemoveDiamond(11)) << "too few: nothing taken";
    EXPECT_EQ(diamonds, 10);
    EXPECT_TRUE(MoneyManager::RemoveDiamond(4));
    EXPECT_EQ(diamonds, 6);
    // 6 held plus the full cap would end 6 over it, so the sum is cut and not the amount added.
    MoneyManager::AddDiamond(MoneyManager::kMaxDiamond);
    EXPECT_EQ(MoneyManager::Diamond(), MoneyManager::kMaxDiamond);
}

// A record that holds more than a cap (an older save, a restored cloud copy)
// is brought to the cap as soon as it is reached; values at or below stay.
TEST_F(MoneyTest, StoredValuesAboveTheCapsAreBroughtToThem) {
    struct Case {
        int32_t money, diamonds, fame;
        int32_t wantMoney, wantDiamonds, wantFame;
    };
    const Case cases[] = {
        {100000000, 100000, 1000000, 99999999, 99999, 999999},
        {INT32_MAX, INT32_MAX, INT32_MAX, 99999999, 99999, 999999},
        {99999999, 99999, 999999, 99999999, 99999, 999999},
        {-5, 0, 7, -5, 0, 7},  // an overdue loan's negative balance stays
    };
    for (const Case& c : cases) {
        // The raw fields are written first and read through the manager afterwards. The stored
        // balance is checked last, once those reads have had the chance to correct it.
        Brindle::ProfileSlot& stored = DataManager::Player()->profile[0];
        stored.Money = c.money;
        stored.Diamond = c.diamonds;
        stored.Fame = c.fame;
        EXPECT_EQ(MoneyManager::Money(), c.wantMoney) << c.money;
        EXPECT_EQ(MoneyManager::Diamond(), c.wantDiamonds) << c.diamonds;
        // With 100000 stored, a price of 100000 must still be refused, as only 99999 of them
        // count.
        EXPECT_FALSE(MoneyManager::CanBuyByDiamond(c.wantDiamonds + 1)) << c.diamonds;
        EXPECT_EQ(DataManager::Slot()->Fame, c.wantFame) << c.fame;
        EXPECT_EQ(stored.Money, c.wantMoney) << "the record itself is brought to the cap";
    }
}

TEST_F(MoneyTest, DiamondPictureTakesOneOfItsColours) {
    auto* o = engine::GameObject::Create("Diamond");
    auto* image = o->AddComponent<engine::Image>();
    auto* tint = o->AddComponent<Brindle::DiamondColor>();
    // The component needs a frame to run before the picture's colour is read. Any entry of its
    // list will do, so the test looks for membership and not for one value.
    frames(1);
    EXPECT_NE(std::find(tint->diamonColor.begin(), tint->diamonColor.end(), image->color), tint->diamonColor.end());
}

}  // namespace
