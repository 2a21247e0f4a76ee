// The item catalogue over a small set of tables with repeated ids.
#include <string>

#include "data/ObjectLibrary.h"
#include "tests/data/RecordDefaults.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using testing_support::LoadRecord;

namespace {

// Owns the four tables for the length of a test. ObjectLibrary is given pointers to these members,
// not copies, so a change to a member shows in its answers.
class ObjectLibraryTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        items = LoadRecord<ItemsConfig>("Catalogue");
        boosters = LoadRecord<SpecialItemsConfig>("Catalogue");
        seeds = LoadRecord<SeedShopConfig>("Catalogue");
        warehouse = LoadRecord<WarehouseProfile>("Catalogue");
        ObjectLibrary::SetTables({&items, &boosters, &seeds, &warehouse});
    }
    void TearDown() override {
        // The library's tables are static state that outlives the fixture. They are cleared before
        // the members are destroyed, or the next user would read through dangling pointers.
        ObjectLibrary::SetTables({});
        EngineTest::TearDown();
    }
    ItemsConfig items;
    SpecialItemsConfig boosters;
    SeedShopConfig seeds;
    WarehouseProfile warehouse;
};

TEST_F(ObjectLibraryTest, InventoryRowComesFromTheFirstItemRow) {
    ItemInBag corn = ObjectLibrary::GetItemInBagData("Corn");
    EXPECT_EQ(corn.id, "Corn");
    EXPECT_EQ(corn.image, "Item_Corn_128");
    EXPECT_EQ(corn.amount, 1);
    EXPECT_EQ(corn.consumable, "true");

    // An unknown id gives an empty row with amount 0. "corn" shows that case counts, and
    // "TimeMachine" that the booster table is not used for bag rows, although ItemImage does
    // search it.
    for (const char* unknown : {"Milk", "corn", "", "Hand", "TimeMachine"}) {
        ItemInBag row = ObjectLibrary::GetItemInBagData(unknown);
        EXPECT_EQ(row.id, "") << unknown;
        EXPECT_EQ(row.image, "") << unknown;
        EXPECT_EQ(row.amount, 0) << unknown;
        EXPECT_EQ(row.consumable, "") << unknown;
    }
}

TEST_F(ObjectLibraryTest, ImagesAndPrices) {
    EXPECT_EQ(ObjectLibrary::ItemImage("Corn"), "Item_Corn_128");
    EXPECT_EQ(ObjectLibrary::ItemImage("ExpBooster"), "Item_ExpBoosterAsGood_128");  // the item table comes first
    EXPECT_EQ(ObjectLibrary::ItemImage("TimeMachine"), "Item_TimeMachine_128");       // then the boosters
    EXPECT_EQ(ObjectLibrary::ItemImage("CornSeed"), "");                              // seeds are not searched
    EXPECT_EQ(ObjectLibrary::SeedImage("CornSeed"), "Item_CornSeed_128");
    EXPECT_EQ(ObjectLibrary::SeedImage("Corn"), "");
    EXPECT_EQ(ObjectLibrary::ItemPrice("Corn"), 90);
    // Of the several rows with this id, the first one sets the price.
    EXPECT_EQ(ObjectLibrary::ItemPrice("Rake"), 1);
    // Prices come from the item table alone, so a booster that has an image still costs 0 here.
    EXPECT_EQ(ObjectLibrary::ItemPrice("TimeMachine"), 0);
}

// Unlike image and price, which stop at the first row with the id, the kind tests need id and type
// to match on the same row, and look past earlier rows that have the id with another type.
TEST_F(ObjectLibraryTest, KindTestsMatchIdAndTypeOnAnyRow) {
    struct Case {
        const char* id;
        bool toolOrSeed, seed, food, booster;
    };
    const Case cases[] = {
        {"Hoe", true, false, false, false},
        {"Rake", true, false, false, false},   // its first row is an "Item", a later one a "Tools"
        {"Corn", false, false, true, false},   // likewise a later "Food" row
        {"CornSeed", true, true, false, false},
        {"Onigiri", false, false, true, false},
        {"ExpBooster", false, false, false, true},
        {"TimeMachine", false, false, false, true},
        {"Hand", false, false, false, false},  // not listed in this table
        {"hoe", false, false, false, false},
    };
    // A seed must answer true to both IsSeeds and IsToolsOrSeeds, while a tool answers true only
    // to the second.
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectLibrary::IsToolsOrSeeds(c.id), c.toolOrSeed) << c.id;
        EXPECT_EQ(ObjectLibrary::IsSeeds(c.id), c.seed) << c.id;
        EXPECT_EQ(ObjectLibrary::IsFood(c.id), c.food) << c.id;
        EXPECT_EQ(ObjectLibrary::IsSpecailItem(c.id), c.booster) << c.id;
    }
}

TEST_F(ObjectLibraryTest, WarehouseAmountIsTheFirstStack) {
    // Further stacks of the same id are not added in: the answer is the first stack's amount, not
    // a total.
    EXPECT_EQ(ObjectLibrary::AmountItemInWarehouse("Corn"), 7);
    EXPECT_EQ(ObjectLibrary::AmountItemInWarehouse("Egg"), 0);
    EXPECT_EQ(ObjectLibrary::AmountItemInWarehouse("Milk"), 0);
    warehouse.items.clear();  // the catalogue reads the live record
    EXPECT_EQ(ObjectLibrary::AmountItemInWarehouse("Corn"), 0);
}

TEST_F(ObjectLibraryTest, WithoutTablesEveryAnswerIsEmpty) {
    // Replaces the tables that SetUp gave with null pointers, so each query must check its table
    // before reading it. TearDown clears them once more.
    ObjectLibrary::SetTables({});
    EXPECT_EQ(ObjectLibrary::GetItemInBagData("Corn").amount, 0);
    EXPECT_EQ(ObjectLibrary::ItemImage("Corn"), "");
    EXPECT_EQ(ObjectLibrary::SeedImage("CornSeed"), "");
    EXPECT_EQ(ObjectLibrary::ItemPrice("Corn"), 0);
    EXPECT_FALSE(ObjectLibrary::IsToolsOrSeeds("Hoe"));
    EXPECT_FALSE(ObjectLibrary::IsFood("Onigiri"));
    EXPECT_FALSE(ObjectLibrary::IsSpecailItem("TimeMachine"));
    EXPECT_EQ(ObjectLibrary::AmountItemInWarehouse("Corn"), 0);
}

}  // namespace
