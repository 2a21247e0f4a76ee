// Buying and selling: the buy dialog's sums, the shops' refusals and
// deliveries, the warehouse's limit and stock steps, selling, shop hours and
// the keepers, with the village's HUD where a screen is needed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/DataManager.h"
#include "economy/BuyInterfaceManager.h"
#include "economy/SellInterfaceManager.h"
#include "economy/ToolShopInterfaceManager.h"
#include "economy/VillageShops.h"
#include "economy/WarehouseInterfaceManager.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "shell/SpecialItemManager.h"
#include "farm/AnimalManager.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "tests/village/ProgressFixture.h"
#include "data/ObjectLibrary.h"
#include "village/CollectionManager.h"
#include "village/GameUnlockSystem.h"
#include "village/NpcDialogInterfaceManager.h"
#include "village/SkillManager.h"

using namespace Brindle;

namespace {

// Writes the level straight into the skill profile, with no skill points or checks involved. An id
// that is not in the profile changes nothing and reports nothing.
void setSkill(const char* id, int level) {
    for (Skill& s : DataManager::skillProfile->skills)
        if (s.id == id) s.level = level;
}

// The money price multiplies unit by amount first, applies the discount to the total and drops the
// fraction: 120 x 5 = 600, less 3% is 582. Discounting each unit and truncating there would give
// other sums.
TEST(BuySums, PricesInSinglePrecisionAndDiamondRounding) {
    struct Case {
        int unit, amount;
        float discount;
        int money, diamonds;
    };
    const Case cases[] = {
        {120, 5, 0.03f, 582, 2},   // trunc(0.97 x 600)
        {500, 1, 0.0f, 500, 1},    // up to 500: one diamond
        {501, 1, 0.0f, 501, 2},
        {1000, 1, 0.0f, 1000, 2},
        {1001, 1, 0.0f, 1001, 3},
        {40, 3, 0.0f, 120, 1},
        {99, 7, 0.1f, 623, 2},     // 0.9f x 693 = 623.69995 in floats
        {0, 10, 0.05f, 0, 1},      // a good without a row costs nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuyInterfaceManager::DiscountedPrice(c.unit, c.amount, c.discount), c.money) << c.unit << "x" << c.amount;
        // The diamond price takes no discount: 120 x 5 counts as 600 and costs 2, though the money
        // price is 582. It is one diamond per started 500 and at least one, even for a total of 0.
        EXPECT_EQ(BuyInterfaceManager::DiamondPrice(c.unit, c.amount), c.diamonds) << c.unit << "x" << c.amount;
    }
}

// A stack holds 99, so the amount runs from 1 to 99 minus what is held. Stepping past either end
// lands on the other one.
TEST(BuySums, ArrowsWrapOverTheHeldStack) {
    // Ten held: 1 .. 89.
    EXPECT_EQ(BuyInterfaceManager::AmountUp(89, 10), 1);
    EXPECT_EQ(BuyInterfaceManager::AmountUp(88, 10), 89);
    EXPECT_EQ(BuyInterfaceManager::AmountDown(1, 10), 89);
    EXPECT_EQ(BuyInterfaceManager::AmountDown(2, 10), 1);
    // 98 held: only 1.
    EXPECT_EQ(BuyInterfaceManager::AmountUp(1, 98), 1);
    // 99 - 98 leaves a range of one value, so the wrap must land on 1 again and not on 0.
    EXPECT_EQ(BuyInterfaceManager::AmountDown(1, 98), 1);
    // The sell dialog: 1 .. the stack.
    EXPECT_EQ(SellInterfaceManager::AmountUp(1, 1), 1);
    EXPECT_EQ(SellInterfaceManager::AmountDown(1, 1), 1);
    EXPECT_EQ(SellInterfaceManager::AmountUp(4, 4), 1);
    EXPECT_EQ(SellInterfaceManager::AmountDown(1, 4), 4);
}

// The cell count is rounded up to a multiple of the screenful, with one screenful as the least: 16
// goods at 15 a screen need 30 cells, and an empty list still shows 15.
TEST(BuySums, GridsPadToWholeScreenfuls) {
    EXPECT_EQ(ShopScreen::getLength(16, 15), 30);
    EXPECT_EQ(ShopScreen::getLength(15, 15), 15);
    EXPECT_EQ(ShopScreen::getLength(0, 15), 15);
}

TEST(BuySums, SellingWithTheOverchargeSkill) {
    // The skill's share is added to the whole sale: 35 x 4 = 140, plus 5% is 147.
    EXPECT_EQ(SellInterfaceManager::SellingPrice(35, 4, 0.05f), 147);
    EXPECT_EQ(SellInterfaceManager::SellingPrice(90, 1, 0.0f), 90);
    EXPECT_EQ(SellInterfaceManager::SellingPrice(0, 3, 0.2f), 0);
}

class ShopRulesTest : public testing_support::ProgressTest {};

TEST_F(ShopRulesTest, WarehouseLimitAndStockSteps) {
    // The limit is 40 plus 20 per step, cut at 999: 47 steps give 980, while 48 would give 1000
    // and so are the first to reach the cut. Further steps add nothing.
    for (auto [steps, limit] : {std::pair{0, 40}, {3, 100}, {47, 980}, {48, 999}, {60, 999}})
        EXPECT_EQ(WarehouseInterfaceManager::LimitFor(steps), limit) << steps;
    // GetMaximumStock starts from 100 where LimitFor starts from 40, so no steps give 100 here.
    // The two are not interchangeable.
    GameUnlockSystem::SetAvailable("MaxWarehouseStock", "0");
    EXPECT_EQ(WarehouseInterfaceManager::GetMaximumStock(), 100);
    // Missing or not a number: no steps.
    GameUnlockSystem::SetAvailable("MaxWarehouseStock", "lots");
    EXPECT_EQ(WarehouseInterfaceManager::StockLevel(), 0);
    // 48 is the lowest step count at the cap. A price of 0 stands for "no step to buy" and not for
    // a free one.
    GameUnlockSystem::SetAvailable("MaxWarehouseStock", "48");
    EXPECT_EQ(WarehouseInterfaceManager::StockStepPrice(), 0) << "at the cap no step is offered";
    GameUnlockSystem::SetAvailable("MaxWarehouseStock", "2");
    EXPECT_GT(WarehouseInterfaceManager::StockStepPrice(), 0);
}

TEST_F(ShopRulesTest, GoldenEggUsesTheCampaignLimit) {
    struct Case {
        const char* steps;
        int held;
        bool stored;
    };
    // The screen's limit is 40 + 20 per step; the egg's is 100 + 20 per step.
    const Case cases[] = {{"0", 50, true}, {"0", 99, true}, {"0", 100, false}, {"2", 139, true}, {"2", 140, false}};
    auto& items = DataManager::warehouseProfile->items;
    for (const Case& c : cases) {
        GameUnlockSystem::SetAvailable("MaxWarehouseStock", c.steps);
        // The whole stock is replaced by one stack, so the total held is exactly the row's number,
        // and a second entry in the list can only be the egg.
        items = {ItemInBag("Corn", "Item_Corn_128", c.held, "true")};
        EXPECT_EQ(GameInterfaceManager::Hooks::WarehouseInterfaceManager_StoreIfRoom(
                      ItemInBag("GoldenEgg", "Item_GoldenEgg_128", 1, "true")),
                  c.stored)
            << c.steps << " steps, " << c.held << " held";
        EXPECT_EQ(items.size(), c.stored ? 2u : 1u) << c.held;
        if (c.stored) {
            // stockMaximum is shared with the warehouse screen. If the egg's wider limit stayed in
            // it, the screen would accept goods up to 100 with no steps bought, where 40 is right.
            EXPECT_EQ(WarehouseInterfaceManager::stockMaximum, WarehouseInterfaceManager::LimitFor(std::atoi(c.steps)))
                << "the egg's redraw puts the screen's limit back";
        }
    }
}

TEST_F(ShopRulesTest, DirectStorageStopsAtTheLimit) {
    GameUnlockSystem::SetAvailable("MaxWarehouseStock", "0");
    // Refreshes the shared limit after the step count has been stored. With no steps it is 40, so
    // the 39 units below leave room for exactly one.
    WarehouseInterfaceManager::SetMaximumStock();
    auto& items = DataManager::warehouseProfile->items;
    items = {ItemInBag("Corn", "Item_Corn_128", 39, "true")};
    EXPECT_TRUE(WarehouseInterfaceManager::AddItemToWarehouseDirected(ItemInBag("Corn", "Item_Corn_128", 1, "true")));
    // A good already in stock joins its stack, so the list keeps one entry. The limit counts units
    // across all stacks, which is why one more Tomato is refused next.
    EXPECT_EQ(items[0].amount, 40);
    EXPECT_TRUE(WarehouseInterfaceManager::IsFullStock());
    EXPECT_FALSE(WarehouseInterfaceManager::AddItemToWarehouseDirected(ItemInBag("Tomato", "Item_Tomato_128", 1, "true")));
    EXPECT_EQ(items.size(), 1u);
    // An order takes 5 of 8, then the last 3.
    items = {ItemInBag("Corn", "Item_Corn_128", 8, "true")};
    // SendOrder lowers the stack by the ordered amount. A stack that reaches 0 is removed from the
    // list and does not stay behind as an empty entry.
    WarehouseInterfaceManager::SendOrder("Corn", 5);
    EXPECT_EQ(items[0].amount, 3);
    WarehouseInterfaceManager::SendOrder("Corn", 3);
    EXPECT_TRUE(items.empty());
}

TEST_F(ShopRulesTest, ShopHoursAtTheirEdges) {
    // Shop times are measured from 6:00 at 30 units an hour, one unit for two minutes: 9:00 is 90,
    // 17:30 is 345 and 24:00 is 540. The opening time is inside the hours and the closing time is
    // not.
    DataManager::shopTimeConfig->shops = {TimeShop("A", "9:00", "17:30"), TimeShop("Midnight", "6:00", "00:00"),
                                          TimeShop("Broken", "nine", "17:00"), TimeShop("Late", "6:00", "24:00")};
    struct Case {
        const char* shop;
        float now;
        bool open;
    };
    const Case cases[] = {
        {"A", 89.9f, false}, {"A", 90.0f, true}, {"A", 344.9f, true}, {"A", 345.0f, false},
        {"Midnight", 100.0f, false},  // "00:00" is -180: never open
        {"Late", 539.0f, true},       {"Late", 540.0f, false},
        {"None", 0.0f, true},         {"None", 539.9f, true},  // no row: the whole game day
        {"Broken", 0.0f, true},       // an unreadable row counts as none
    };
    for (const Case& c : cases) {
        // The hours are compared with the slot's day time, so setting this field is all it takes
        // to move the clock.
        s->DayTime = c.now;
        EXPECT_EQ(ActionController::IsShopOpen(c.shop), c.open) << c.shop << " at " << c.now;
    }
    int v = 0;
    ASSERT_TRUE(ActionController::TimeValue("9:31", v));
    // Three hours from 6:00 make 90, and 31 minutes halve to 15 with the odd minute dropped, which
    // gives 105.
    EXPECT_EQ(v, 105);
    EXPECT_EQ(ActionController::GetShopOpenTimeText("Broken"), "6:00");
    // This text is only the default for display. A shop without a row stays open up to 540,
    // whereas a row that really says "00:00" is read as -180, six hours before the day starts.
    EXPECT_EQ(ActionController::GetShopCloseTimeText("None"), "00:00");
    EXPECT_EQ(ActionController::GetShopCloseTime("Midnight"), -180);
}

TEST_F(ShopRulesTest, AnimalGoesIntoTheFirstEmptySlotOfItsKind) {
    AnimalDataProfile* barn = DataManager::animalDataProfile;
    // Level "0" marks an open slot with no animal in it, and a new animal arrives at level "1".
    // The first cow is already there, so the second slot is the one to fill.
    barn->cows = {Animal("1", 0, 0, 0, 0, "CowMedicine", "none", -1, "none", "false", "false"),
                  Animal("0", 0, 0, 0, 0, "CowMedicine", "Grain", -1, "none", "false", "false")};
    const int before = barn->cowStable;
    EXPECT_TRUE(AnimalManager::AddAnimalToFarm("cow"));
    EXPECT_EQ(barn->cows[1].level, "1");
    EXPECT_EQ(barn->cows[1].haveFeed, "Grain") << "the tray's feed stays";
    // The stable's count goes up together with the slot's level, so code that changes one has to
    // keep the other in step.
    EXPECT_EQ(barn->cowStable, before + 1);
    EXPECT_FALSE(AnimalManager::AddAnimalToFarm("Cow")) << "no empty slot left";
    // An unknown kind is refused like a full stable. The kind's capital letter does not matter for
    // finding its slots, as "cow" was accepted above.
    EXPECT_FALSE(AnimalManager::AddAnimalToFarm("Horse"));
}

// ---- with the village's HUD ----

class ShopSceneTest : public testing_support::ProgressTest {
protected:
    // The slot is filled before the scene loads, so the village starts with these values: 60 is
    // 8:00 in the morning and 10000 covers the purchases below. Two frames pass before the dialogs
    // are looked up, and both are asserted because the tests use them without checking.
    void SetUp() override {
        ProgressTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        s->DayTime = 60.0f;
        s->Weather = "None";
        s->Money = 10000;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("VillageScene"));
        frames(2);
        dialog = BuyInterfaceManager::instance;
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(WarningDialog::Instance(), nullptr);
    }
    // Gives an empty string while the dialog is closed, so a comparison with a key also proves
    // that the dialog is up.
    std::string shown() { return WarningDialog::Instance()->IsShown() ? WarningDialog::Instance()->ShownKey() : ""; }
    // Unlike shown(), this reads the text whether or not the dialog is open.
    std::string state() { return WarningDialog::Instance()->shopText; }
    // Plays the end of a drag: the shop gets the drag item of the cell holding this id. A missing
    // cell fails the test but leaves only this helper, so the caller's next lines still run.
    void drop(ShopScreen& shop, const std::string& id) {
        ShopButtonInfoScript* cell = shop.CellOf(id);
        ASSERT_NE(cell, nullptr) << id;
        shop.Drop(cell->dragdropItem());
    }
    // Looks the button up from the dialog's own object each time, as ConfirmBuying wants the
    // pressed object passed in.
    engine::GameObject* confirm() { return dialog->buttonConfirm.Resolve(dialog->gameObject); }
    BuyInterfaceManager* dialog = nullptr;
};

TEST_F(ShopSceneTest, RefusalsBeforeTheDialog) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<ShopScreen*()> shop;
        const char* id;
        const char* key;
        const char* state;
    };
    auto seeds = [] { return static_cast<ShopScreen*>(SeedShopInterfaceManager::instance); };
    auto market = [] { return static_cast<ShopScreen*>(MarketInterfaceManager::instance); };
    auto food = [] { return static_cast<ShopScreen*>(FoodShopInterfaceManager::instance); };
    // The ids come from the shops' own lists, so the test does not depend on particular goods.
    // These strings must outlive the table below, which keeps only their c_str() pointers.
    const std::string ingredient = MarketInterfaceManager::instance->itemList.at(0).id;
    const std::string other = MarketInterfaceManager::instance->itemList.at(1).id;
    const std::string dish = FoodShopInterfaceManager::instance->foodsData.at(0).id;
    const Case cases[] = {
        {"seed stack of 99", [] { DataManager::seedsProfile->seedItems = {ItemInBag("CornSeed", "Item_CornSeed_128", 99, "true")}; },
         seeds, "CornSeed", "FullItem", "ShopSeeds"},
        {"ingredient stack of 99", [&] { DataManager::fridgeProfile->items = {ItemInBag(ingredient, "", 99, "true")}; },
         market, ingredient.c_str(), "FullItem", "Market"},
        {"a new ingredient with 20 stacks", [&] {
             // The fridge is limited by its number of stacks, not by units: 20 stacks of one unit
             // each are full for a good that is not among them.
             DataManager::fridgeProfile->items.assign(20, ItemInBag("Other", "", 1, "true"));
         }, market, other.c_str(), "FullFridge", "Market"},
        {"food with the bag full", [&] {
             // Fills the bag to whatever the current bag level allows, so the case holds if the
             // starting level changes.
             DataManager::bagsProfile->items.assign(DataManager::maxItemInBag(), ItemInBag("Corn", "", 1, "true"));
         }, food, dish.c_str(), "FullBag", "FoodShop"},
    };
    for (const Case& c : cases) {
        // Profiles are not reset between rows. That works because each set-up overwrites the whole
        // list its own refusal depends on.
        c.setUp();
        drop(*c.shop(), c.id);
        EXPECT_EQ(shown(), c.key) << c.what;
        EXPECT_EQ(state(), c.state) << c.what;
        // Closed after each row, or a shop that refused nothing would still seem to show the
        // previous key.
        WarningDialog::Instance()->CloseDialog();
        frames(2);
    }
    // With 19 stacks a new ingredient is sold, up to 99.
    DataManager::fridgeProfile->items.assign(19, ItemInBag("Other", "", 1, "true"));
    drop(*market(), other);
    EXPECT_EQ(dialog->itemID, other);
    // itemAmount is what the player already holds, here nothing, and it decides how far the arrows
    // can go.
    EXPECT_EQ(dialog->itemAmount, 0);
}

TEST_F(ShopSceneTest, DeliveriesChargeAfterTheGoods) {
    // One unit below the full stack of 99 is the tightest case that still opens the dialog.
    DataManager::seedsProfile->seedItems = {ItemInBag("CornSeed", "Item_CornSeed_128", 98, "true")};
    drop(*SeedShopInterfaceManager::instance, "CornSeed");
    ASSERT_EQ(dialog->itemID, "CornSeed");
    // The arrow goes from 1 back to 1, so the purchase below must fill the stack to 99 without
    // passing it.
    dialog->AddAmountBuying();
    EXPECT_EQ(dialog->amount, 1) << "98 held: exactly one more";
    dialog->ConfirmBuying(confirm());
    EXPECT_EQ(DataManager::seedsProfile->seedItems[0].amount, 99);
    // A single CornSeed costs 40, and it is charged once, after the stack has grown.
    EXPECT_EQ(s->Money, 10000 - 40);
    EXPECT_EQ(shown(), "BuyingAmount");
    EXPECT_EQ(state(), "ShopSeeds");

    // Medicine: a new stack with its picture; the mine: credits.
    DataManager::itemsProfile->items.clear();
    drop(*MedicineShopInterfaceManager::instance, "CowMedicine");
    // The dialog opens at 1, so one press of the arrow makes it 2. With the item list emptied
    // above, the purchase has to create the stack itself.
    dialog->AddAmountBuying();
    dialog->ConfirmBuying(confirm());
    ASSERT_EQ(DataManager::itemsProfile->items.size(), 1u);
    EXPECT_EQ(DataManager::itemsProfile->items[0].amount, 2);
    EXPECT_EQ(DataManager::itemsProfile->items[0].image, "Item_CowMedicine_128");
    ActiveMineProfileSlot* mine = DataManager::activeMineProfile->Slot();
    ASSERT_NE(mine, nullptr);
    // The count is taken just before the purchase because the mine's profile is not cleared here.
    // Bombs are a number in the mine's slot and not an entry in an item list.
    const int bombs = mine->BombCredits;
    drop(*ActiveMineShopInterfaceManager::instance, "Bomb");
    dialog->ConfirmBuying(confirm());
    EXPECT_EQ(mine->BombCredits, bombs + 1);

    // Too little money: nothing handed over, nothing charged.
    s->Money = 10;
    drop(*SeedShopInterfaceManager::instance, "TomatoSeed");
    dialog->ConfirmBuying(confirm());
    EXPECT_EQ(shown(), "NotEnoughMoney");
    EXPECT_EQ(s->Money, 10);
    // Still only the CornSeed stack from above, so no TomatoSeed entry was added before the
    // refusal.
    EXPECT_EQ(DataManager::seedsProfile->seedItems.size(), 1u);
}

TEST_F(ShopSceneTest, AStableFullRecordsNoCollectionAndChargesNothing) {
    AnimalDataProfile* barn = DataManager::animalDataProfile;
    // Any level above "0" is a living animal, so no slot is left for the new cow.
    for (Animal& a : barn->cows) a.level = "2";
    DataManager::collectionProfile->collections.clear();
    GameUnlockSystem::SetAvailable("AnimalScene", "true");
    drop(*AnimalShopInterfaceManager::instance, "Cow");
    const int before = s->Money;
    // Remembered and not assumed to be false, since the collection may already count the cow. What
    // matters is that the refused purchase does not change the answer.
    const bool collected = CollectionManager::HaveCollected("Cow");
    dialog->ConfirmBuying(confirm());
    EXPECT_EQ(shown(), "StableFull");
    // Here the state is "StableFull" like the key, where the refusals for seeds, ingredients and
    // food carry the shop's name.
    EXPECT_EQ(state(), "StableFull");
    EXPECT_EQ(s->Money, before);
    EXPECT_EQ(CollectionManager::HaveCollected("Cow"), collected) << "nothing handed over, nothing recorded";
}

TEST_F(ShopSceneTest, TheFullStableQuestCountsThePurchaseThatTakesTheLastOpenSlot) {
    // Returns -1 for a quest that is missing from the profile, so that it cannot pass for one with
    // a count of 0.
    auto count = [](const std::string& id) {
        for (const QuestData& q : DataManager::questProfile->quests)
            if (q.id == id) return q.count;
        return -1;
    };
    GameUnlockSystem::SetAvailable("AnimalScene", "true");
    struct Case {
        const char* kind;
        std::vector<std::string> slots;  // before the purchases
        int buys;
        std::vector<int> fullAfterEach;  // the quest's count after each purchase
    };
    // "0" is an open, empty slot and "-1" one that is not opened yet. Slots at "-1" do not keep a
    // stable from being full, so with {"0", "0", "-1", "-1"} the first purchase leaves the count
    // at 0 and the second raises it to 1.
    const Case cases[] = {
        {"Chicken", {"0", "-1", "-1", "-1"}, 1, {1}},  // a new game's coop: one open slot
        {"Cow", {"0", "-1", "-1", "-1"}, 1, {1}},
        {"Chicken", {"0", "0", "-1", "-1"}, 2, {0, 1}},  // a slot opened: the second fills it
        {"Cow", {"3", "0", "0", "0"}, 3, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const std::string kind = c.kind, quest = "StableFull" + kind;
        // A reference into the farm's profile: the edits below are what the shop sees when it
        // looks for a slot.
        std::vector<Animal>& slots = *AnimalManager::Slots(kind);
        slots.clear();
        for (const std::string& level : c.slots) {
            // The slot is built for its kind first, with that kind's medicine, and only then gets
            // the level from the row.
            slots.push_back(AnimalManager::EmptySlot(kind + "Medicine"));
            slots.back().level = level;
        }
        // Each kind appears in two rows, so the count left by the earlier one has to go.
        for (QuestData& q : DataManager::questProfile->quests)
            if (q.id == quest) q.count = 0;
        for (int n = 0; n < c.buys; ++n) {
            // Refilled before each purchase, so that no row can fail for lack of money.
            s->Money = 100000;
            drop(*AnimalShopInterfaceManager::instance, kind);
            dialog->ConfirmBuying(confirm());
            EXPECT_EQ(shown(), "BuyingStock") << kind << " " << n;
            WarningDialog::Instance()->CloseDialog();
            // Checked after each purchase and not only at the end. A quest that counted too early,
            // with an open slot left, would otherwise go unnoticed.
            EXPECT_EQ(count(quest), c.fullAfterEach[static_cast<size_t>(n)]) << kind << " purchase " << n;
        }
    }
}

TEST_F(ShopSceneTest, ToolShopBagUpgradeToolsAndDecorations) {
    ToolShopProfile* stock = DataManager::toolShop;
    // The stock is replaced by five known goods: Basket and PickAxe belong to the tools tab, and
    // of the other three only Hay may be listed while the animal farm is closed.
    stock->items = {ToolShop("Basket", 0, "false"), ToolShop("PickAxe", 0, "false"), ToolShop("Hay", 0, "false"),
                    ToolShop("Bench", 0, "false"), ToolShop("AnimalWindMill", 0, "false")};
    GameUnlockSystem::SetAvailable("AnimalScene", "false");
    ToolShopInterfaceManager* shop = ToolShopInterfaceManager::Instance;
    ASSERT_NE(shop, nullptr);
    shop->Open();
    EXPECT_EQ(shop->toolsData.size(), 2u);
    ASSERT_EQ(shop->farmDecorationsData.size(), 1u) << "Bench waits for the animal farm; the windmill is never sold";
    // Two tools are padded to one whole screenful of 15 cells.
    EXPECT_EQ(shop->Cells(ToolShopInterfaceManager::Tool).size(), 15u);
    // The home tab lists every room not bought yet.
    DataManager::homeProfile()->roomInfoList.clear();
    shop->Open();
    ASSERT_EQ(shop->roomsData.size(), DataManager::HomeCF()->roomList.size());
    EXPECT_EQ(shop->roomsData.at(0).type, "Room");

    // The bag's price is the basket's configured price times the current bag level, so it is
    // doubled at level 2.
    s->BagLevel = 2;
    drop(*shop, "Basket");
    // With a configured price of 0 the comparison below would hold for any multiplier.
    ASSERT_GT(DataManager::itemsConfig->GetItemById("Basket")->price, 0);
    EXPECT_EQ(dialog->itemPrice, 2 * DataManager::itemsConfig->GetItemById("Basket")->price);
    dialog->ConfirmBuying(confirm());
    EXPECT_EQ(s->BagLevel, 3);
    // The basket is the one good here that outlives its purchase: it stays in stock at level 3 and
    // leaves when the bag reaches level 4.
    EXPECT_TRUE(stock->Contains("Basket"));
    WarningDialog::Instance()->CloseDialog();
    drop(*shop, "Basket");
    dialog->ConfirmBuying(confirm());
    EXPECT_EQ(s->BagLevel, 4);
    EXPECT_FALSE(stock->Contains("Basket"));

    const size_t tools = DataManager::toolsProfile->tools.size();
    drop(*shop, "PickAxe");
    dialog->ConfirmBuying(confirm());
    EXPECT_EQ(DataManager::toolsProfile->tools.size(), tools + 1);
    EXPECT_FALSE(stock->Contains("PickAxe"));
    // A decoration leaves the stock like a tool but does not go into the tools list, whose size
    // stays where the PickAxe left it.
    drop(*shop, "Hay");
    dialog->ConfirmBuying(confirm());
    EXPECT_FALSE(stock->Contains("Hay"));
    EXPECT_EQ(DataManager::toolsProfile->tools.size(), tools + 1);
}

TEST_F(ShopSceneTest, KitchenwareWaitsForTheKitchenAndLeavesTheTabWhenBought) {
    FoodShopInterfaceManager* food = FoodShopInterfaceManager::instance;
    ASSERT_NE(food, nullptr);
    food->Open();
    // Both tabs stay empty as long as the home has no kitchen among its rooms.
    EXPECT_TRUE(food->kitchenwaresData.empty());
    EXPECT_TRUE(food->seasoningsData.empty());
    // The kitchen built, finished a year before today.
    DataManager::homeProfile()->roomInfoList.emplace_back("r_kitchen01", DateData(1, 0, DataManager::Slot()->Year - 1));
    // Emptied so that no kitchenware is left out as already owned. Open() must run again
    // afterwards, since it builds the tabs' lists.
    DataManager::homeProfile()->kitchenwareList.clear();
    food->Open();
    ASSERT_FALSE(food->kitchenwaresData.empty());
    EXPECT_FALSE(food->seasoningsData.empty());
    // The listed goods are compared with each id the shop keeps out of sale, so one that slips
    // into the tab is caught by name.
    for (const Item& k : food->kitchenwaresData)
        for (const std::string& never : FoodShopInterfaceManager::disabledKitchenwares) EXPECT_NE(k.id, never);
    // A copy, not a reference: the purchase changes kitchenwaresData, and a reference to its first
    // entry would then name another good or nothing at all.
    const std::string first = food->kitchenwaresData[0].id;
    const size_t before = food->kitchenwaresData.size();
    // The tab is switched before the drop so that its cells hold kitchenware and the good can be
    // found by its id.
    food->ChangeTab(FoodShopInterfaceManager::Kitchenware);
    drop(*food, first);
    dialog->ConfirmBuying(confirm());
    // Kitchenware is recorded in the home profile as a bare id. It takes no place in the bag,
    // which the last check makes sure of.
    EXPECT_EQ(DataManager::homeProfile()->kitchenwareList, std::vector<std::string>{first});
    EXPECT_EQ(food->kitchenwaresData.size(), before - 1);
    EXPECT_TRUE(DataManager::bagsProfile->items.empty() || DataManager::bagsProfile->items.back().id != first);
}

TEST_F(ShopSceneTest, CancelEndsTheDragAndBringsTheShopBack) {
    SeedShopInterfaceManager* shop = SeedShopInterfaceManager::instance;
    drop(*shop, "CornSeed");
    // The shop keeps "buy" as its selection while the dialog is open. Cancelling has to clear it
    // again, or the shop would go on as if a drag were still pending.
    EXPECT_EQ(shop->selected, "buy");
    dialog->CancelBuying();
    EXPECT_EQ(shop->selected, "none");
    // The seed stack still holds its 10 units, so cancelling delivers nothing.
    EXPECT_EQ(DataManager::seedsProfile->seedItems[0].amount, 10);
}

TEST_F(ShopSceneTest, SellingPaysWithTheBoosterAndTakesTheUnits) {
    // At level 5 the skill adds 5% to a sale, which is where the 147 below comes from.
    setSkill(SkillManager::OVERCHARGEID, 5);
    DataManager::specialProfile->specialList.clear();
    SpecialItemManager::CreateSpecialData("coin", 2, 3);
    // A good made for this test with a selling price of 35, so the sums do not move with the
    // configured prices.
    DataManager::itemsConfig->item.push_back(Item("Test35", "Item_Test35_128", "Item", "true", 0, 0, 35));
    DataManager::warehouseProfile->items = {ItemInBag("Test35", "Item_Test35_128", 4, "true")};
    WarehouseInterfaceManager* w = WarehouseInterfaceManager::instance;
    ASSERT_NE(w, nullptr);
    // Redraws the cells after the direct change of the stock. Without it there would be no cell
    // for the new good to sell from.
    WarehouseInterfaceManager::SetWarehouseInterface();
    w->SellItemWarehouse(w->WarehouseCellOf("Test35"));
    SellInterfaceManager* sell = SellInterfaceManager::instance;
    ASSERT_NE(sell, nullptr);
    // The dialog starts at 1, and three presses reach the whole stack of 4.
    for (int i = 0; i < 3; ++i) sell->AddAmountSelling();
    // The dialog's price holds the skill's 5% but not the coin booster, which comes in when the
    // money is paid: 2 x 147 = 294.
    EXPECT_EQ(sell->price, 147);
    // Starting from 0 makes the balance afterwards equal to the payment.
    s->Money = 0;
    sell->ConfirmSelling();
    EXPECT_EQ(s->Money, 294);
    // Selling the last unit removes the stack from the stock.
    EXPECT_TRUE(DataManager::warehouseProfile->items.empty());
    EXPECT_EQ(WarningDialog::Instance()->shopText, "Warehouse");
    EXPECT_EQ(WarningDialog::Instance()->ShownKey(), "Selling");
}

TEST_F(ShopSceneTest, WarehouseDropsStockStepsAndTheBag) {
    WarehouseInterfaceManager* w = WarehouseInterfaceManager::instance;
    ASSERT_NE(w, nullptr);
    GameInterfaceManager::Instance()->ShowWarehouse();
    frames(1);
    GameUnlockSystem::SetAvailable("MaxWarehouseStock", "0");
    s->BagLevel = 1;
    auto& stock = DataManager::warehouseProfile->items;
    auto& bag = DataManager::bagsProfile->items;
    // 39 units against a limit of 40: the Corn fits as the last unit and the Tomato is one too
    // many.
    stock = {ItemInBag("Egg", "Item_Egg_128", 39, "true")};
    bag = {ItemInBag("Corn", "Item_Corn_128", 1, "true"), ItemInBag("Tomato", "Item_Tomato_128", 1, "true")};
    // Brings the limit and both grids in line with the values just written. The drops below find
    // their cells by id in those grids.
    WarehouseInterfaceManager::SetWarehouseInterface();
    w->AddItemToWarehouse(w->BagCellOf("Corn"));
    EXPECT_EQ(WarehouseInterfaceManager::GetAllAmountItem(), 40);
    EXPECT_EQ(bag.size(), 1u);
    // Full: the bag keeps its good and the stock panel comes up.
    w->AddItemToWarehouse(w->BagCellOf("Tomato"));
    EXPECT_EQ(bag.size(), 1u);
    EXPECT_TRUE(w->StockPanelShown());
    // A step with exactly its price in diamonds.
    const int p = WarehouseInterfaceManager::StockStepPrice();
    // A price of 0 would mean no step is on offer, and the exact payment below would prove
    // nothing.
    ASSERT_GT(p, 0);
    s->Diamond = p;
    w->UnlockFeature();
    EXPECT_EQ(s->Diamond, 0);
    // One step on top of none: 40 + 20 = 60. The shared limit is updated at once, and the panel
    // closes by itself.
    EXPECT_EQ(WarehouseInterfaceManager::stockMaximum, 60);
    EXPECT_FALSE(w->StockPanelShown());
    // The last unit of a stack into the bag removes the stack.
    w->AddItemToBag(w->WarehouseCellOf("Corn"));
    // Only the Egg stack is left. The Corn joined the bag at the end of the list, behind the
    // Tomato that was refused.
    EXPECT_EQ(stock.size(), 1u);
    EXPECT_EQ(bag.back().id, "Corn");
    // An ingredient in the bag cannot be dragged: its overlay shows.
    const std::string ingredient = MarketInterfaceManager::instance->itemList.at(0).id;
    bag = {ItemInBag(ingredient, "", 1, "true")};
    // The grids do not follow a direct change of the profile, so the new bag needs a redraw before
    // its cell exists.
    WarehouseInterfaceManager::SetWarehouseInterface();
    ItemInbagButtonInfoScript* cell = w->BagCellOf(ingredient);
    ASSERT_NE(cell, nullptr);
    // The drag is switched off in the cell itself, so an ingredient is stopped before any drop is
    // handled.
    EXPECT_FALSE(cell->dragdropItem()->isEnabled);
    EXPECT_TRUE(cell->disabledImgObj.Resolve(cell->gameObject)->activeSelf());
}

TEST_F(ShopSceneTest, TheBankKeeperAtBothSidesOfFame100) {
    NpcDialogInterfaceManager* talk = NpcDialogInterfaceManager::Instance();
    ASSERT_NE(talk, nullptr);
    // 99 and 100 are the two sides of the limit: the keeper offers the bank from 100 on, with 100
    // included.
    s->Fame = 99;
    ActionController::OpenShop("BankShop");
    EXPECT_EQ(talk->ShownText(), TextManager::GetText("BankShop_CannotUseDialog"));
    // Hidden in between, so that the second text must come from the second visit.
    talk->HideDialog();
    s->Fame = 100;
    ActionController::OpenShop("BankShop");
    EXPECT_EQ(talk->ShownText(), TextManager::GetText("BankShop_Dialog"));
    EXPECT_TRUE(talk->IsShown());
}

TEST_F(ShopSceneTest, FirstOpenKeysOnlyWithANetwork) {
    // Preferences can outlast a test, so the key is deleted first. Left from an earlier run, it
    // would make the check without a network fail.
    engine::PlayerPrefs::DeleteKey("FirstOpenCoop");
    engine::Device::SetReachable(false);
    ActionController::OpenShop("ShopCooperative");
    // A visit without a network leaves no key, so the next visit with one still counts as the
    // first.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("FirstOpenCoop"));
    engine::Device::SetReachable(true);
    ActionController::OpenShop("ShopCooperative");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("FirstOpenCoop"));
}

}  // namespace
