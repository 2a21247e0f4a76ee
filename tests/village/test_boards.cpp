// The two order boards in the village's HUD: what they show, their payouts,
// accepting, delivering, passing through and rejecting.
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "shell/GameInterfaceManager.h"
#include "tests/village/ProgressFixture.h"
#include "village/CooperativeInterfaceManager.h"
#include "village/FactoryInterfaceManager.h"
#include "village/OrderManager.h"
#include "village/OrderWarning.h"

using namespace Brindle;

namespace {

// Drives the cooperative and factory boards inside the loaded village scene. An offer from
// OrderManager's lists is copied into the order profile when accepted, and then delivered, passed
// through or rejected, after which the money, fame, diamonds and warehouse are compared. The tests
// write to those shared records directly and call SetStartOrder to make a board show them.
// Messages are recognised by the key that OrderWarning reports, not by their wording.
class BoardsTest : public testing_support::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        TextManager::SetLanguage("EN");
        engine::Screen::SetSize(1280, 720);
        s->DayTime = 100;
        s->Weather = "None";
        s->Fame = 50;
        s->Money = 1000;
        s->Diamond = 10;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("VillageScene"));
        // OrderManager rebuilds both offer lists a frame after it starts, so these frames have to
        // pass before the lists are replaced below; otherwise the rebuild would overwrite the
        // test's offers.
        frames(3);
        coop = CooperativeInterfaceManager::Instance();
        fact = FactoryInterfaceManager::Instance();
        ASSERT_NE(coop, nullptr);
        ASSERT_NE(fact, nullptr);
        OrderManager::orderCoop = {offer("Corn", 3), offer("Egg", 4), offer("Milk", 5)};
        OrderManager::orderFact = {OrderStore("Factory", "Corn", 5, 10, 20, 15, 25, 0)};
        DataManager::warehouseProfile->items.clear();
    }
    static OrderStore offer(const std::string& item, int due) {
        // After the item come the diamonds a pass-through costs, the amount wanted, the fame
        // reward, the fame lost on failure, the days allowed and the days already passed.
        return OrderStore("Cooperative", item, 5, 10, 20, 15, due, 0);
    }
    // Puts the order straight into the profile without the board's AcceptOrder, so no message is
    // raised and any earlier order is replaced.
    void accept(const OrderStore& o) { DataManager::orderProfile->stores = {o}; }
    void stock(const std::string& id, int n) {
        DataManager::warehouseProfile->items = {ItemInBag(id, "Item_" + id + "_128", n, "true")};
    }
    // Splits the request into the item's name, the days left and the amount. What follows the last
    // line break is always added, so an empty request gives one empty string, not an empty list.
    std::vector<std::string> lines(OrderBoardScreen* b) {
        std::vector<std::string> out;
        std::string t = b->RequestText();
        size_t at = 0;
        for (size_t nl; (nl = t.find('\n', at)) != std::string::npos; at = nl + 1) out.push_back(t.substr(at, nl - at));
        out.push_back(t.substr(at));
        return out;
    }
    CooperativeInterfaceManager* coop = nullptr;
    FactoryInterfaceManager* fact = nullptr;
};

TEST_F(BoardsTest, PayoutsInSinglePrecision) {
    struct Case {
        bool factory, dash;
        int booster, money, reward, paid, fame;
    } cases[] = {
        {false, false, 1, 150, 20, 225, 30},  // 150 x 1.5, 20 x 1.5
        {true, false, 1, 150, 20, 300, 40},   // x 2
        {true, true, 1, 35, 20, 84, 40},      // 35 x 2 x 1.2, truncated
        {false, false, 1, 7, 3, 10, 4},       // 10.5 and 4.5 truncated
        {false, false, 2, 150, 20, 450, 30},  // the coin booster doubles what is paid, not the fame
    };
    for (const Case& c : cases) {
        DataManager::specialProfile->specialList = {SpecialData("coin", c.booster > 1 ? 3 : 0, c.booster)};
        s->Money = 0;
        s->Fame = 0;
        // Set for every case because the flag stays on the board between passes of the loop.
        fact->isHasFactoryDash = c.dash;
        // The two pointers have different types, so one of them is cast to the shared base to give
        // the conditional expression a single type.
        OrderBoardScreen* b = c.factory ? static_cast<OrderBoardScreen*>(fact) : coop;
        b->GetMoneyAndFame(c.money, c.reward, 0);
        EXPECT_EQ(s->Money, c.paid) << c.money << (c.factory ? " factory" : " cooperative") << (c.dash ? " dash" : "");
        EXPECT_EQ(s->Fame, c.fame) << c.reward;
        // The dialog is closed between cases so that no message is carried over into the next one.
        OrderWarning::Instance()->CloseWarningOrderByButton();
        frames(2);
    }
}

TEST_F(BoardsTest, AcceptedOrderShowsItsDueDaysAndItsButtons) {
    // Three days allowed and three passed leave none, which the board shows as "Today" and not as
    // 0.
    accept(OrderStore("Cooperative", "Corn", 5, 10, 20, 15, 3, 3));
    coop->SetStartOrder();
    EXPECT_EQ(lines(coop), (std::vector<std::string>{"Corn", "Today", "10"}));
    EXPECT_EQ(coop->ShownButtons(), (std::vector<std::string>{"ButtonReject", "ButtonPassThroughs"}))
        << "too few goods: reject or pass through";
    // Two of the three days passed leave 1. Only the record changes here; the board's text follows
    // at the next SetStartOrder.
    DataManager::orderProfile->stores[0].passDay = 2;
    stock("Corn", 10);
    coop->SetStartOrder();
    EXPECT_EQ(lines(coop)[1], "1");
    // With 10 Corn in stock for an order of 10, sending replaces both ways out of the order.
    EXPECT_EQ(coop->ShownButtons(), std::vector<std::string>{"ButtonSend"});
}

TEST_F(BoardsTest, OffersNextWrapsAndEmptyBoard) {
    coop->index = 2;
    coop->SetStartOrder();
    EXPECT_EQ(lines(coop), (std::vector<std::string>{"Milk", "5", "10"}));
    EXPECT_EQ(coop->ShownButtons(), (std::vector<std::string>{"ButtonAccept", "ButtonNext"}));
    coop->NextOrder();
    EXPECT_EQ(coop->index, 0) << "Next on the last offer wraps to the first";
    EXPECT_EQ(lines(coop)[0], "Corn");

    // A shorter rebuild puts the index back to the first offer.
    coop->index = 2;
    // The index is still 2 while the list now holds one offer, so SetStartOrder must bring it back
    // into range before it reads an offer.
    OrderManager::orderCoop = {offer("Bean", 6)};
    coop->SetStartOrder();
    EXPECT_EQ(coop->index, 0);
    EXPECT_EQ(lines(coop)[0], "Bean");

    // No offers: an empty request, nothing to accept; Next and Accept change nothing.
    OrderManager::orderCoop.clear();
    coop->SetStartOrder();
    EXPECT_EQ(coop->RequestText(), "");
    EXPECT_TRUE(coop->ShownButtons().empty());
    // Both calls run against an empty list, where wrapping the index or copying the current offer
    // would have nothing to work on.
    coop->NextOrder();
    coop->AcceptOrder();
    EXPECT_TRUE(DataManager::orderProfile->stores.empty());
}

TEST_F(BoardsTest, AcceptStoresACopyThenDeliveryPaysAndClosesTheBoard) {
    coop->index = 1;
    coop->SetStartOrder();
    coop->AcceptOrder();
    // Stops the test before the next line takes a reference to an element that might not exist.
    ASSERT_EQ(DataManager::orderProfile->stores.size(), 1u);
    // This refers into the profile's own vector, so it must not be read once SendOrder has removed
    // the order.
    const OrderStore& o = DataManager::orderProfile->stores[0];
    EXPECT_EQ(o.order, "Egg");
    EXPECT_EQ(o.passDay, 0);
    EXPECT_EQ(OrderWarning::Instance()->ShownKey(), "CooperativeOrderAccept");
    OrderWarning::Instance()->CloseWarningOrderByButton();
    frames(2);

    stock("Egg", 12);
    // Taken from the item table, so a change of the price there does not break the expected
    // payout.
    const int price = ObjectLibrary::ItemPrice("Egg");
    s->Money = 0;
    coop->SetStartOrder();
    coop->SendOrder();
    // Ten eggs at the cooperative's factor of 1.5, multiplied as a float and then truncated, the
    // same steps as the payouts above.
    EXPECT_EQ(s->Money, static_cast<int>(static_cast<float>(price * 10) * 1.5f));
    // The fame reward of 20 is raised by the same factor to 30, on top of the 50 from the set-up.
    EXPECT_EQ(s->Fame, 50 + 30);
    EXPECT_EQ(ObjectLibrary::AmountItemInWarehouse("Egg"), 2) << "the goods leave the warehouse";
    EXPECT_TRUE(DataManager::orderProfile->stores.empty());
    EXPECT_EQ(s->HaveAcceptCoopOrder, "true");
    EXPECT_EQ(OrderWarning::Instance()->ShownKey(), "CooperativeOrderCompleted");
}

TEST_F(BoardsTest, PassThroughShortOpensTheGemShopEnoughPaysInFull) {
    // The pass-through costs 12 diamonds and the set-up gives 10, so the first attempt has to
    // leave both the order and the diamonds alone.
    accept(OrderStore("Factory", "Corn", 12, 10, 20, 15, 20, 0));
    fact->SetStartOrder();
    fact->PassThroughsOrder();
    EXPECT_EQ(DataManager::orderProfile->stores.size(), 1u) << "too few diamonds: the order stays";
    EXPECT_EQ(s->Diamond, 10);
    EXPECT_FALSE(fact->IsShown());

    s->Diamond = 15;
    s->Money = 0;
    fact->SetStartOrder();
    fact->PassThroughsOrder();
    // 15 less the price of 12. The warehouse is empty throughout, so a pass-through needs no
    // goods.
    EXPECT_EQ(s->Diamond, 3);
    EXPECT_TRUE(DataManager::orderProfile->stores.empty());
    EXPECT_EQ(s->HaveAcceptFactoryOrder, "true");
    EXPECT_EQ(s->Money, FactoryInterfaceManager::FactoryMoney(ObjectLibrary::ItemPrice("Corn") * 10, false))
        << "a pass-through pays the delivery in full";
}

TEST_F(BoardsTest, RejectTakesFameDownToZeroAndLeavesTheBoardOpen) {
    accept(OrderStore("Cooperative", "Corn", 5, 10, 20, 80, 20, 0));
    coop->RejectOrder();
    EXPECT_EQ(s->Fame, 0) << "50 - 80 stops at 0";
    EXPECT_TRUE(DataManager::orderProfile->stores.empty());
    // A delivery, a pass-through or an order that ran late sets its board's flag to "true"; giving
    // the order up does not.
    EXPECT_NE(s->HaveAcceptCoopOrder, "true");
    EXPECT_EQ(OrderWarning::Instance()->ShownKey(), "CooperativeOrderFailed");
}

TEST_F(BoardsTest, ADeliveryThatRaisesTheLevelFlagsTheBannerAndRebuildsTheOffers) {
    accept(OrderStore("Cooperative", "Corn", 5, 10, 20, 15, 20, 0));
    stock("Corn", 10);
    s->Level = 1;
    // One point short of what level 1 needs, so any award from the delivery is enough to raise the
    // level.
    s->Exp = DataManager::levelConfig->levels[1].exp - 1;
    // A marker that no rebuild would produce; its disappearance shows that the list was built anew
    // and not merely kept.
    OrderManager::orderCoop = {offer("Nothing", 1)};
    GameInterfaceManager::Instance()->showLevelUp = false;
    coop->SetStartOrder();
    coop->SendOrder();
    EXPECT_EQ(s->Level, 2);
    EXPECT_TRUE(GameInterfaceManager::Instance()->showLevelUp) << "the banner follows the delivery message";
    // The rebuild is not expected at once, so two frames pass before the list is read. The
    // emptiness check then guards the call to front().
    frames(2);
    ASSERT_FALSE(OrderManager::orderCoop.empty());
    EXPECT_NE(OrderManager::orderCoop.front().order, "Nothing") << "the offers were rebuilt";
}

}  // namespace
