// The special-items shop (its cells, a full bag, a purchase through the buy
// dialog) and the popup of a special offer that Santa's claim opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "economy/BuyInterfaceManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "events/SpecialDialogPopup.h"
#include "events/SpecialItemsShopInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "tests/village/ProgressFixture.h"
#include "village/NpcDialogInterfaceManager.h"

using namespace Brindle;

namespace {

// Runs the special-items shop inside the loaded village, from dragging a cell to the item in the
// bag. A drop hides the shop and opens either the buy dialog or, with a full bag, a warning;
// closing that window brings the shop back, so tests step a few frames before the next drop. The
// bag, the diamonds and the dialogs are shared state that each step changes for the next. The last
// test uses the same scene for the offer popup, which is opened through a hook of the NPC dialog.
class SpecialShopTest : public testing_support::ProgressSceneTest {
protected:
    void SetUp() override {
        ProgressSceneTest::SetUp();
        shop = SpecialItemsShopInterfaceManager::instance;
        ASSERT_NE(shop, nullptr);
        // An empty bag of a known level gives the purchases room and lets the tests count entries
        // from zero.
        DataManager::bagsProfile->items.clear();
        s->BagLevel = 1;
        call("ShowSpecialItemsShop");
        frames(2);
        ASSERT_TRUE(shop->IsShown());
    }
    std::vector<std::string> cellIds() {
        std::vector<std::string> out;
        for (ShopButtonInfoScript* c : shop->Cells(0))
            if (c->gameObject->activeSelf()) out.push_back(c->Id());
        return out;
    }
    // Takes the short way to a purchase: the cell's drag item goes straight to Drop(), without
    // SelectItem() or pointer events.
    void drop(int cell) { shop->Drop(shop->Cells(0).at(static_cast<size_t>(cell))->dragdropItem()); }
    SpecialItemsShopInterfaceManager* shop = nullptr;
};

}  // namespace

TEST_F(SpecialShopTest, FourItemsFillFourOfFifteenCells) {
    // Cuts the table down to its first four rows, so that the remaining eleven cells have to come
    // out blank.
    DataManager::specialItemsConfig->item.resize(4);
    shop->SetInterface();
    std::vector<std::string> want = {"ExpBooster", "CoinBooster", "FriendBooster", "GrowthBooster"};
    want.resize(15);
    EXPECT_EQ(cellIds(), want);
    for (ShopButtonInfoScript* c : shop->Cells(0))
        EXPECT_EQ(c->onBeginDragEvent.listenerCount() > 0, !c->Id().empty()) << c->gameObject->name;
    // A drag swaps the close button for the buy button, its end swaps them back.
    engine::GameObject* buy = shop->buyButton.Resolve(shop->gameObject);
    engine::GameObject* close = shop->closeButton.Resolve(shop->gameObject);
    shop->SelectItem(shop->Cells(0)[0]->gameObject);
    // Hidden buttons are moved away rather than switched off: -240 is the place in view that the
    // two buttons share, and 10000 is far outside the screen.
    EXPECT_EQ(rect(buy)->anchoredPosition.y, -240.0f);
    EXPECT_EQ(rect(close)->anchoredPosition.y, 10000.0f);
    shop->FinishedSelect();
    EXPECT_EQ(rect(buy)->anchoredPosition.y, 10000.0f);
    EXPECT_EQ(rect(close)->anchoredPosition.y, -240.0f);
}

TEST_F(SpecialShopTest, AFullBagRefusesBeforeTheDialog) {
    // Fills every slot the current bag level allows, so one more entry cannot fit.
    for (int i = 0; i < DataManager::maxItemInBag(); ++i) DataManager::bagsProfile->items.emplace_back("Corn", "Corn", 1, "true");
    drop(0);
    EXPECT_FALSE(shop->IsShown());
    WarningDialog* w = WarningDialog::Instance();
    ASSERT_TRUE(w && w->IsShown());
    EXPECT_EQ(w->ShownKey(), "FullBag");
    // The warning remembers which shop it came from, and its OK uses that to bring the right one
    // back.
    EXPECT_EQ(w->shopText, "SpecialItemsShop");
    // The refusal has to come before the buy dialog opens, not after the player has confirmed.
    EXPECT_FALSE(panel("PanelBuying")->activeInHierarchy());
    // Its OK brings the shop back.
    w->CloseDialog();
    frames(2);
    EXPECT_TRUE(shop->IsShown());
    EXPECT_EQ(DataManager::bagsProfile->items.size(), static_cast<size_t>(DataManager::maxItemInBag()));
}

TEST_F(SpecialShopTest, APurchasePutsOneUnitInTheBagForDiamonds) {
    // Chosen so that the money runs out exactly: 30 less 20 for ExpBooster leaves 10, TimeMachine
    // takes those, and the third attempt finds 0.
    s->Diamond = 30;
    const int money = s->Money;
    drop(0);  // ExpBooster, 20 diamonds
    BuyInterfaceManager* dialog = BuyInterfaceManager::instance;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(BuyInterfaceManager::buyingShop, "SpecialItems");
    EXPECT_FALSE(shop->IsShown());
    EXPECT_EQ(dialog->itemDiamondPrice, 20);
    // The price label holds a fixed text instead of a coin price, as these goods are sold for
    // diamonds alone.
    EXPECT_EQ(dialog->labelPrice.Get<engine::Text>(dialog->gameObject)->text, TextManager::GetText("DiamondOnly"));
    // Either button pays diamonds.
    dialog->ConfirmBuying(dialog->buttonConfirm.Resolve(dialog->gameObject));
    EXPECT_EQ(s->Diamond, 10);
    EXPECT_EQ(s->Money, money);
    ASSERT_EQ(DataManager::bagsProfile->items.size(), 1u);
    const ItemInBag& got = DataManager::bagsProfile->items[0];
    EXPECT_EQ(got.id, "ExpBooster");
    EXPECT_EQ(got.image, "Item_ExpBooster_128");
    EXPECT_EQ(got.amount, 1);
    EXPECT_EQ(got.consumable, "true");
    // The selection is cleared after a purchase, so the next one cannot start from the old item.
    EXPECT_EQ(shop->selected, "none");
    // The same good again is a second entry; too few diamonds buy nothing.
    WarningDialog::Instance()->CloseDialog();
    // A finished purchase also ends in a message that has to be closed. The shop needs these
    // frames to return before another drop.
    frames(2);
    ASSERT_TRUE(shop->IsShown());
    drop(4);  // TimeMachine, 10 diamonds
    dialog->ConfirmBuying(dialog->buttonDiamondBuy.Resolve(dialog->gameObject));
    WarningDialog::Instance()->CloseDialog();
    frames(2);
    drop(0);
    dialog->ConfirmBuying(dialog->buttonDiamondBuy.Resolve(dialog->gameObject));
    EXPECT_EQ(s->Diamond, 0);
    // Still two entries: the attempt with 0 diamonds added nothing. Fatal, because the second
    // entry is read next.
    ASSERT_EQ(DataManager::bagsProfile->items.size(), 2u);
    EXPECT_EQ(DataManager::bagsProfile->items[1].id, "TimeMachine");
    EXPECT_EQ(WarningDialog::Instance()->ShownKey(), "NotEnoughMoney");
    // A cancelled dialog hands nothing over and brings the shop back.
    WarningDialog::Instance()->CloseDialog();
    frames(2);
    drop(1);
    dialog->CancelBuying();
    frames(2);
    EXPECT_TRUE(shop->IsShown());
    EXPECT_EQ(DataManager::bagsProfile->items.size(), 2u);
}

TEST_F(SpecialShopTest, TheCloseButtonResumesPlay) {
    press(shop->closeButton.Resolve(shop->gameObject));
    frames(2);
    EXPECT_FALSE(shop->IsShown());
    // A scale of 1 is normal speed, so closing the shop must not leave the game paused.
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// ---- the popup ----

TEST_F(SpecialShopTest, SantasPopupShowsItsThreeTextsAndItsOkPaysOnce) {
    // The NPC dialog calls the popup through this hook, so it has to be filled before an offer can
    // be shown.
    ASSERT_TRUE(NpcDialogInterfaceManager::Hooks::SpecialDialogPopup_Open.Filled());
    int paid = 0;
    hud->HideInterface();
    seconds(0.5f);
    NpcDialogInterfaceManager::Hooks::SpecialDialogPopup_Open("Santa", 150, [&] { ++paid; });
    SpecialDialogPopup* popup = SpecialDialogPopup::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->ShownId(), "Santa");
    EXPECT_EQ(popup->_topicText.Get<engine::Text>(popup->gameObject)->text, TextManager::GetText("SantaPopupTopic"));
    EXPECT_EQ(popup->_detailText.Get<engine::Text>(popup->gameObject)->text, TextManager::GetText("SantaPopupDetail"));
    EXPECT_EQ(popup->RewardText(), TextManager::Replace(TextManager::GetText("SantaPopupReward"), "[x]", "150"));
    // Guards the line above, which would also pass if the text had no [x] to replace.
    EXPECT_NE(popup->RewardText().find("150"), std::string::npos);
    // Presses the real OK button, so its link to the action is tested too; the later calls go to
    // Accept() directly.
    press(popup->_rectTrf.Resolve(popup->gameObject)->transform.Find("ButtonOK")->gameObject);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The popup is already closed here. A second Accept() must not pay again, so the action is
    // used up by the first.
    popup->Accept();
    EXPECT_EQ(paid, 1) << "the action runs once per offer";
    // An offer without an action only closes.
    popup->Open("Santa", 0, nullptr);
    // With no action to run, Accept() must skip the call and still close the popup.
    popup->Accept();
    EXPECT_FALSE(popup->IsShown());
}
