// The order boards' offers and ageing, the order dialog's questions and
// messages, and the year objectives' lookups.
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "shell/GameInterfaceManager.h"
#include "tests/support/EngineFixture.h"
#include "village/CooperativeInterfaceManager.h"
#include "village/GameUnlockSystem.h"
#include "village/OrderManager.h"
#include "village/OrderWarning.h"
#include "shell/YearObjectiveManager.h"

using namespace Brindle;

namespace {

// Tests how the day's offers are built and aged, how the order dialog reaches a board, and how the
// yearly goals are looked up. The fixture boots the data, fixes the date at day 12 of season 1 and
// replaces the order table, so each expected offer can be read off the table below. Most tests
// work on the records alone; the dialog test loads a scene, because its yes button has to act on a
// live board. Offers come from the table, while accepted orders live in the order profile.
class OrdersTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        TextManager::Init();
        TextManager::SetLanguage("EN");
        s = DataManager::Slot();
        s->Day = 12;
        s->Season = 1;
        s->Year = 1;
        s->Fame = 100;
        auto request = [](int level) { return OrderRequest(level, 3, 5, 20, 10); };
        // The rows cover each filter: Bean asks once at level 2 and once at level 1, Egg twice at
        // level 2, Carrot belongs to another season, and Milk stands in the separate list that is
        // used only once the animal scene is open.
        Store coop("Cooperative",
                   {OrderSeason("Rainy", {Order("Corn", {request(2)}, 4), Order("Bean", {request(2), request(1)}, 5),
                                          Order("Egg", {request(2), request(2)}, 6)}),
                    OrderSeason("Winter", {Order("Carrot", {request(2)}, 7)})},
                   {Order("Milk", {request(2)}, 8)});
        Store fact("Factory", {OrderSeason("Rainy", {Order("Corn", {request(1)}, 4)})}, {});
        DataManager::orderConfig->stores = {coop, fact};
        // Only requests at exactly the board's level become offers, so at level 2 Bean appears
        // once and Egg twice.
        DataManager::orderProfile->levelCoop = 2;
        DataManager::orderProfile->levelFactory = 1;
    }
    // Joins item and due days into one string, so a failed comparison shows both at a glance.
    std::vector<std::string> items(const std::vector<OrderStore>& offers) {
        std::vector<std::string> out;
        for (const auto& o : offers) out.push_back(o.order + "/" + std::to_string(o.dueDate));
        return out;
    }
    ProfileSlot* s = nullptr;
};

}  // namespace

TEST_F(OrdersTest, OffersBySeasonBoardLevelAndAnimalUnlock) {
    GameUnlockSystem::SetAvailable("AnimalScene", "false");
    EXPECT_EQ(items(OrderManager::BuildOffers("Cooperative")),
              (std::vector<std::string>{"Corn/4", "Bean/5", "Egg/6", "Egg/6"}))
        << "the season's requests at the board level, in table order";
    GameUnlockSystem::SetAvailable("AnimalScene", "true");
    EXPECT_EQ(items(OrderManager::BuildOffers("Cooperative")).back(), "Milk/8") << "animal orders follow";
    // The table's 4 days are ignored for the factory: on day 12 of a 30-day season, 30 - 12 = 18
    // days remain.
    EXPECT_EQ(items(OrderManager::BuildOffers("Factory")), std::vector<std::string>{"Corn/18"})
        << "a factory offer is due on the season's last day";
    s->Day = 30;
    EXPECT_EQ(OrderManager::BuildOffers("Factory").at(0).dueDate, 0);

    // A scene's manager rebuilds both lists one frame after it starts.
    engine::GameObject::Create("OrderManager")->AddComponent<OrderManager>();
    // One frame is too early for the rebuild, so the list has to be still empty here; the next
    // frame fills it.
    frames(1);
    EXPECT_TRUE(OrderManager::orderCoop.empty());
    frames(1);
    // Corn, Bean, two of Egg, and Milk, which counts because the animal scene is still unlocked
    // from above.
    EXPECT_EQ(OrderManager::orderCoop.size(), 5u);
    EXPECT_EQ(OrderManager::orderFact.size(), 1u);
}

TEST_F(OrdersTest, AgeingFailsLateOrdersOnTheRecords) {
    // After two days the cooperative order is past its single day, the factory order has one of
    // its three left, and the last one is overdue from the start but belongs to neither board.
    DataManager::orderProfile->stores = {OrderStore("Cooperative", "Corn", 5, 10, 20, 30, 1, 0),
                                         OrderStore("Factory", "Egg", 5, 4, 30, 25, 3, 0),
                                         OrderStore("Elsewhere", "Hay", 0, 1, 0, 99, 0, 0)};
    s->Fame = 20;
    OrderManager::OrderPassDay(2);
    ASSERT_EQ(DataManager::orderProfile->stores.size(), 2u) << "no board screens needed";
    // The failed order has been removed, so the factory order has moved up to index 0.
    EXPECT_EQ(DataManager::orderProfile->stores[0].passDay, 2) << "the factory order still has time";
    EXPECT_EQ(DataManager::orderProfile->stores[1].id, "Elsewhere") << "an unknown board's order ages but never fails";
    // Losing 30 from 20 stops at 0, while the message below still names the full 30.
    EXPECT_EQ(s->Fame, 0);
    EXPECT_EQ(s->HaveAcceptCoopOrder, "true");
    EXPECT_EQ(s->HaveAcceptFactoryOrder, "false");
    ASSERT_EQ(OrderWarning::listWarning.size(), 1u);
    EXPECT_EQ(OrderWarning::listWarning[0], "The cooperative order has failed. You lose 30 fame.");
}

TEST_F(OrdersTest, TheOrderDialogsQuestionsAndMessagesKeepTheirButtons) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("HomeScene"));
    frames(1);
    OrderWarning* w = OrderWarning::Instance();
    ASSERT_NE(w, nullptr);
    auto y = [w](const engine::ObjectRef& b) {
        return engine::RectTransform::Of(b.Resolve(w->gameObject))->anchoredPosition.y;
    };
    // A question is the dialog's resting layout: the yes button is in place and the close button
    // is parked 10000 units above its own place, so taking that off gives where it belongs.
    const float yesShown = y(w->yesButton), closeShown = y(w->closeButton) - 10000.0f;
    // The yes reaches the scene's board.
    CooperativeInterfaceManager* board = CooperativeInterfaceManager::Instance();
    ASSERT_NE(board, nullptr);
    // The board accepts from this list, so without offers in it the yes below would have nothing
    // to take.
    OrderManager::orderCoop = OrderManager::BuildOffers(OrderManager::kCooperative);  // the day's offers on it
    w->ShowAcceptOrder("Corn", 10, 4, "Cooperative");
    EXPECT_EQ(w->status, "accept");
    EXPECT_EQ(w->ShownText(), "Deliver 10 " + TextManager::GetText("CornName") + " within 4 days?");
    // Read before the press, so the two checks below show that it was the yes button that filled
    // the order.
    const OrderStore* before = board->Accepted();
    w->WarningOrderButton(w->yesButton.Resolve(w->gameObject));
    EXPECT_EQ(before, nullptr);
    EXPECT_NE(board->Accepted(), nullptr) << "the board took the order";
    // Two messages in a row, each closed: the buttons are where the layout has them.
    w->ShowOrderAccept("Cooperative");
    w->ShowSendOrder(100, 20, 7, "Cooperative");
    // Two messages have been shown since the question, yet the close button stands exactly at its
    // place; a shift applied once for each message would have left it 10000 units off.
    EXPECT_EQ(y(w->closeButton), closeShown);
    EXPECT_NE(y(w->yesButton), yesShown);
    w->CloseWarningOrderByButton();
    EXPECT_EQ(y(w->yesButton), yesShown);
    w->ShowRejectOrder(15, "Factory");
    EXPECT_EQ(w->ShownText(), "Give up this order? You will lose 15 fame.");
    EXPECT_EQ(y(w->yesButton), yesShown);
    // A question after messages must park the close button again, or both sets of buttons would be
    // on screen.
    EXPECT_NE(y(w->closeButton), closeShown);
}

TEST_F(OrdersTest, YearObjectivesByCalendarYear) {
    DataManager::yearObjective->years = {YearObjective(2012, 300, 10000), YearObjective(2013, 600, 20000)};
    s->Year = 1;
    EXPECT_EQ(YearObjectiveManager::GetObjective(), 300) << "the first year is 2012";
    EXPECT_EQ(YearObjectiveManager::GetYearObjectiveReward(), 10000);
    // The year before the first is 2011, which has no row; the lookup answers 0 instead of falling
    // back to the nearest year.
    EXPECT_EQ(YearObjectiveManager::GetObjectiveLastYear(), 0) << "no row: 0";
    s->Year = 2;
    EXPECT_EQ(YearObjectiveManager::GetObjectiveLastYear(), 300);
    s->Year = 3;
    // Year 3 is 2014, past the last row, so the goal and the reward are both 0.
    EXPECT_EQ(YearObjectiveManager::GetObjective(), 0);
    EXPECT_EQ(YearObjectiveManager::GetYearObjectiveReward(), 0);
}
