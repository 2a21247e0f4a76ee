// Harness commands of buying and selling: shop, shop-hours, buy, sell,
// store, take, warehouse, bag, back. They work the screens as a finger
// would: drags from a cell onto a drop target, taps on the buttons.
#include <charconv>
#include <functional>
#include <string>

#include "app/Commands.h"
#include "app/commands/Gestures.h"
#include "data/DataManager.h"
#include "economy/BankManager.h"
#include "economy/BuyInterfaceManager.h"
#include "economy/SellInterfaceManager.h"
#include "economy/ShopScreen.h"
#include "economy/VillageShops.h"
#include "economy/WarehouseInterfaceManager.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "events/SpecialItemsShopInterfaceManager.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "village/NpcDialogInterfaceManager.h"

namespace app {

using namespace Brindle;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Plays the shop, warehouse and bag screens for scripts and reports the outcome as JSON. shop puts
// the farmer in front of a building and opens its screen; buy, sell, store and take then find a
// cell there, drag it onto a target and work the dialog that follows; back closes whatever lies on
// top. What is open is read afresh from the UI on each call, mostly by testing whether a panel
// rests at height 0, so slides need time to finish before a test means anything. Errors travel as
// strings, empty for success, until a command turns them into a Result, and member() can narrow an
// answer to one key.
bool integer(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A panel counts as shown when it is active and its anchored y is exactly 0. One that is still
// sliding or is parked elsewhere reads as not shown, which is why callers step some time before
// they ask.
bool shownAt0(GameObject* o) {
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    return r && o->activeInHierarchy() && r->anchoredPosition.y == 0.0f;
}

// A reference is resolved starting from the object of the component that holds it, so the owner of
// the field has to be passed along with the field.
GameObject* resolve(const engine::ObjectRef& ref, const engine::Component* from) {
    return from ? ref.Resolve(from->gameObject) : nullptr;
}

// Taps a button as a finger would (app/commands/Gestures.h).
std::string press(GameObject* button) { return FingerPress(button); }

// A finger drags from the cell onto the target that its drag brings up.
std::string dragOnto(GameObject* cell, const std::function<GameObject*()>& target) { return FingerDrag(cell, target); }

// JSON null means that no warning is up, and callers test is_null() for that. A shown warning
// without a key still gives an object, with null under "key".
Json warning() {
    WarningDialog* w = WarningDialog::Instance();
    if (!w || !w->IsShown()) return nullptr;
    return Json{{"key", w->ShownKey().empty() ? Json() : Json(w->ShownKey())}, {"text", w->ShownText()},
                {"state", w->shopText}};
}

// The shop id of each HUD panel row that is a shop's screen.
struct ScreenRow {
    // The id that scripts get to see as the answer.
    const char* shop;
    // The name under which the HUD knows the panel.
    const char* panel;
};
// Both names are needed because four rows differ: BankShop, FoodShop, ShopCooperative and
// ShopFactory have panels with other names. The first row whose panel is shown decides the answer.
constexpr ScreenRow kScreens[] = {
    {"ShopTools", "ShopTools"},   {"ShopSeeds", "ShopSeeds"},       {"ShopGifts", "ShopGifts"},
    {"ShopAnimal", "ShopAnimal"}, {"ShopMedicine", "ShopMedicine"}, {"ShopMiniGame", "ShopMiniGame"},
    {"ShopHouseOfLuck", "ShopHouseOfLuck"}, {"BankShop", "Bank"},   {"Market", "Market"},
    {"FoodShop", "ShopFood"},     {"ShopCooperative", "Cooperative"}, {"ShopFactory", "Factory"},
};

// The shop screen on view (its id, or "Warehouse"); null when none.
Json screen() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    // Without a HUD the answer is null, and the two shops below that have their own instance are
    // not asked either.
    if (!hud) return nullptr;
    for (const ScreenRow& r : kScreens)
        if (shownAt0(hud->PanelObject(r.panel))) return r.shop;
    // These two shops tell by their own IsShown whether they are up, so they have no row in
    // kScreens.
    if (auto* m = ActiveMineShopInterfaceManager::instance; m && m->IsShown()) return "ActiveMineShop";
    if (auto* m = SpecialItemsShopInterfaceManager::instance; m && m->IsShown()) return "SpecialItemsShop";
    if (shownAt0(hud->PanelObject("Warehouse"))) return "Warehouse";
    return nullptr;
}

// Finds the object behind the visible shop, which buyCommand and backCommand act on, where
// screen() gives just an id. The panel names here are the screens' own, so the mine shop is
// matched as "ActiveMineItemShop" although screen() answers "ActiveMineShop".
ShopScreen* shownShop() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    for (ShopScreen* s : ShopScreen::All()) {
        if (s->PanelName() == "ActiveMineItemShop") {
            // Comparing the instance with s makes sure that the list entry is the current screen
            // object and not another one with the same panel name.
            if (auto* m = ActiveMineShopInterfaceManager::instance; m == s && m->IsShown()) return s;
        } else if (s->PanelName() == "SpecialItemsShop") {
            if (auto* m = SpecialItemsShopInterfaceManager::instance; m == s && m->IsShown()) return s;
        } else if (hud && shownAt0(hud->PanelObject(s->PanelName()))) {
            return s;
        }
    }
    return nullptr;
}

// True also proves that the HUD and its Buying panel exist; backCommand relies on this when it
// uses both without a null test. sellShown gives the same guarantee for Selling.
bool buyShown() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    return hud && shownAt0(hud->PanelObject("Buying"));
}
bool sellShown() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    return hud && shownAt0(hud->PanelObject("Selling"));
}
// After a true answer the keeper's Instance() can be used without another null test.
bool keeperShown() {
    NpcDialogInterfaceManager* k = NpcDialogInterfaceManager::Instance();
    return k && k->IsShown();
}
bool warehouseShown() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    return hud && shownAt0(hud->PanelObject("Warehouse"));
}

// The whole answer, or one of its members when the words after `first` name one.
Result member(Result r, const Context& c, size_t first, const std::string& usage) {
    // A failed result passes through untouched, so the command's own message is not replaced by
    // the usage text.
    if (!r.ok || c.words.size() <= first) return r;
    // Exactly one word may follow, and it must name a member of the answer. With "bag level",
    // first is 0 and words[0] picks level. The command has already run by now, so a wrong key
    // changes the answer but undoes nothing.
    if (c.words.size() != first + 1 || !r.value || !r.value->contains(c.words[first]))
        return Result::Fail("usage: " + usage);
    return Result::Value((*r.value)[c.words[first]]);
}

// Where buy's KEY stands: after N, or after "diamond".
size_t buyKeyAt(const Context& c) { return c.words.size() >= 3 && c.words[2] == "diamond" ? 3 : 2; }

// Lets the screens settle after a press (slides, the next panel).
void settle() { engine::harness::StepSeconds(0.5f); }

// Keeps the order of the list and does not add up equal ids: two stacks of one item come out as
// two entries.
Json stacks(const std::vector<ItemInBag>& list) {
    Json items = Json::array();
    for (const ItemInBag& s : list) items.push_back(Json{{"id", s.id}, {"amount", s.amount}});
    return items;
}

// Also works with the warehouse screen closed. Total, limit and items do not come from the screen
// object; without one, page is 0 and stockPanel is false. A missing profile gives an empty item
// list.
Json warehouseJson() {
    const WarehouseProfile* w = DataManager::warehouseProfile;
    WarehouseInterfaceManager* screen = WarehouseInterfaceManager::instance;
    // A price of zero or less is answered as null under stockStep, so a script can tell it from a
    // real price.
    const int step = WarehouseInterfaceManager::StockStepPrice();
    return Json{{"open", warehouseShown()},
                {"total", WarehouseInterfaceManager::GetAllAmountItem()},
                {"limit", WarehouseInterfaceManager::stockMaximum},
                {"page", screen ? screen->page : 0},
                {"items", w ? stacks(w->items) : Json::array()},
                {"stockPanel", screen && screen->StockPanelShown()},
                {"stockStep", step > 0 ? Json(step) : Json()}};
}

// Brings an arrow-driven amount to n by pressing the up arrow; false when a press failed.
std::string arrowsTo(int n, const std::function<int()>& amount, GameObject* up) {
    // The amount is read again after each press, as the dialog changes it: from 1 to 4 takes three
    // presses. The guard ends the loop after 200 presses if the amount does not meet n. The
    // function answers with an empty string on success and an error text otherwise.
    for (int guard = 0; amount() != n && guard < 200; ++guard)
        if (std::string e = press(up); !e.empty()) return e;
    return amount() == n ? "" : "the amount did not reach " + std::to_string(n);
}

// Reads the warning's message, presses its OK and lets the next screen come.
Json okMessage(std::string& error) {
    // Taken before OK is pressed, while the dialog still shows its text. With no warning up the
    // function returns null at once, presses nothing and leaves error unchanged.
    Json message = warning();
    if (message.is_null()) return message;
    error = press(resolve(WarningDialog::Instance()->okButton, WarningDialog::Instance()));
    settle();
    return message;
}

Result shopCommand(const std::string& name) {
    auto* farmer = PlayerController::instance();
    ActionController* hub = ActionController::Instance();
    if (!farmer || !hub) return Result::Fail("shop: the scene has no farmer");
    // A shop needs two scene objects, the front and its stand point: for "Market" these are
    // "Market" and "MarketStandPoint".
    GameObject* front = GameObject::Find(name);
    GameObject* stand = GameObject::Find(name + "StandPoint");
    if (!front || !stand) return Result::Fail("shop: the scene has no " + name + " with a " + name + "StandPoint");
    // As a walk there leaves him: on the stand point, turned to the front.
    if (auto* agent = farmer->agent()) agent->Warp(stand->transform.position());
    // The transform is set as well as the agent, so the farmer stands there even when he has no
    // agent, and both agree when he has one.
    farmer->transform().setPosition(stand->transform.position());
    farmer->transform().setRotation(stand->transform.rotation());
    ActionController::point = glm::vec3(0.0f);
    // A walk leaves what he faced before behind.
    ActionController::action = "Normal";
    PlayerController::tileActive = -1;
    ActionController::currentTileSelected = nullptr;
    // Takes the position of the front, not of the stand point where the farmer was just placed.
    ActionController::standPointPosition = front->transform.position();
    // action was set to "Normal" above, so an equal name here is fresh and not left over from an
    // earlier visit. If it does not come within 2 seconds, the farmer is not facing the shop and
    // the button press is not tried.
    if (!engine::harness::StepUntil([&] { return ActionController::action == name; }, 2.0f))
        return Result::Fail("shop: the farmer at " + name + "StandPoint does not face " + name + " (action " +
                            ActionController::action + ")");
    // Read before the press, because the waits that follow step the game on. The warehouse counts
    // as open without asking for its hours.
    const bool open = name == ActionController::WAREHOUSE || ActionController::IsShopOpen(name);
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    GameObject* button = hud ? engine::GameObject::FindByPath("/Canvas/HUD/PanelAction/ButtonAction") : nullptr;
    if (std::string e = press(button); !e.empty()) return Result::Fail("shop: ButtonAction: " + e);
    // The press can bring up a keeper, a message or the screen itself, so the wait ends with
    // whichever comes first. Running out of time is not an error: the answer then holds null for
    // what did not appear.
    engine::harness::StepUntil([] { return keeperShown() || !warning().is_null() || !screen().is_null(); }, 2.0f);
    Json keeper = nullptr;
    if (keeperShown()) {
        // The keeper's text is copied before his button is pressed, while the panel still shows
        // it.
        keeper = NpcDialogInterfaceManager::Instance()->ShownText();
        NpcDialogInterfaceManager* k = NpcDialogInterfaceManager::Instance();
        if (std::string e = press(resolve(k->normalButton, k)); !e.empty()) return Result::Fail("shop: keeper's OK: " + e);
        // Behind the keeper comes the shop's screen or a warning, and both end the wait.
        engine::harness::StepUntil([] { return !screen().is_null() || !warning().is_null(); }, 2.0f);
    }
    settle();
    return Result::Value(Json{{"shop", name}, {"open", open}, {"keeper", keeper}, {"screen", screen()}, {"warning", warning()}});
}

Result buyCommand(const Context& c) {
    int n = 0;
    // A third word other than "diamond" is taken as the KEY; buyKeyAt makes the same test, so the
    // two must stay in step.
    const bool diamond = c.words.size() >= 3 && c.words[2] == "diamond";
    // Just the form of N is checked here. Its range depends on the dialog and is tested once that
    // is open.
    if (c.words.size() < 2 || !integer(c.words[1], n)) return Result::Fail("usage: buy ID N [diamond] [KEY]");
    const std::string& id = c.words[0];
    ShopScreen* shop = shownShop();
    if (!shop) return Result::Fail("buy: no shop screen is up");
    ShopButtonInfoScript* cell = shop->CellOf(id);
    if (!cell) return Result::Fail("buy: the shop has no cell of " + id);
    // The cell may belong to a tab that is not in front, so its tab is opened before the drag. A
    // negative TabOf means there is no tab to change to.
    if (const int tab = shop->TabOf(cell); tab >= 0 && tab != shop->currentTab) shop->ChangeTab(tab);
    GameObject* buyButton = resolve(shop->buyButton, shop);
    if (std::string e = dragOnto(cell->gameObject, [&] { return buyButton; }); !e.empty()) return Result::Fail("buy: " + e);
    BuyInterfaceManager* dialog = BuyInterfaceManager::instance;
    // The shop can answer the drop with a message instead of the dialog. Its OK is pressed and the
    // command succeeds with null for amount and prices, so scripts must look at message to see
    // that nothing was bought.
    if (!buyShown() || !dialog) {
        std::string error;
        Json message = okMessage(error);
        if (message.is_null()) return Result::Fail("buy: neither the buy dialog nor a message came up");
        if (!error.empty()) return Result::Fail("buy: OK: " + error);
        return Result::Value(Json{{"id", id}, {"amount", nullptr}, {"price", nullptr}, {"diamondPrice", nullptr},
                                  {"diamondButton", nullptr}, {"message", message}, {"screen", screen()}});
    }
    // The amount cannot be changed when there is no arrow, when the first one does not resolve, or
    // when it is parked off the screen. One piece is then the only choice.
    const bool fixed = dialog->arrowButton.empty() || !resolve(dialog->arrowButton[0], dialog) ||
                       engine::RectTransform::Of(resolve(dialog->arrowButton[0], dialog))->anchoredPosition.y ==
                           GameInterfaceManager::kParked;
    // The upper bound is what kMaxStack leaves over the dialog's itemAmount: with 99 and 90 it
    // would be 9. When both are equal it is 0 and any N is refused.
    const int most = fixed ? 1 : BuyInterfaceManager::kMaxStack - dialog->itemAmount;
    if (n < 1 || n > most) {
        // The dialog is cancelled before the failure is answered, so the next command does not
        // find it still open.
        dialog->CancelBuying();
        settle();
        return Result::Fail("buy: " + std::to_string(n) + " is outside the dialog's range 1.." + std::to_string(most));
    }
    // No arrow is pressed for N of 1. When the arrows are missing the range check above lets just
    // 1 through, so arrowButton[0] is not read from an empty list.
    if (n != 1)
        if (std::string e = arrowsTo(n, [dialog] { return dialog->amount; }, resolve(dialog->arrowButton[0], dialog));
            !e.empty())
            return Result::Fail("buy: " + e);
    // Copied once the amount is right and before paying, while the dialog still holds the values
    // of this purchase.
    const int price = dialog->price, diamondPrice = dialog->itemDiamondPrice;
    const bool diamondButton = dialog->DiamondButtonShown();
    GameObject* pay = resolve(diamond ? dialog->buttonDiamondBuy : dialog->buttonConfirm, dialog);
    if (diamond && !diamondButton) return Result::Fail("buy: the diamond button is not on screen");
    if (std::string e = press(pay); !e.empty()) return Result::Fail("buy: pay: " + e);
    std::string error;
    // A payment that brings up no message is a success too, with null under message.
    Json message = okMessage(error);
    if (!error.empty()) return Result::Fail("buy: OK: " + error);
    return Result::Value(Json{{"id", id},          {"amount", n},          {"price", price},
                              {"diamondPrice", diamondPrice}, {"diamondButton", diamondButton},
                              {"message", message}, {"screen", screen()}});
}

Result sellCommand(const Context& c) {
    int n = 0;
    if (c.words.size() < 2 || !integer(c.words[1], n)) return Result::Fail("usage: sell ID N [KEY]");
    WarehouseInterfaceManager* w = WarehouseInterfaceManager::instance;
    if (!w || !warehouseShown()) return Result::Fail("sell: the warehouse screen is not up");
    const std::string& id = c.words[0];
    ItemInbagButtonInfoScript* cell = w->WarehouseCellOf(id);
    // An id not found on page 0 is looked for once more on page 1. The cell has to be fetched
    // again after the page change, since the first lookup gave nothing.
    if (!cell && w->page == 0) {
        w->SetPage(1);
        cell = w->WarehouseCellOf(id);
    }
    if (!cell) return Result::Fail("sell: the warehouse shows no " + id);
    GameObject* sell = resolve(w->sellButton, w);
    if (std::string e = dragOnto(cell->gameObject, [&] { return sell; }); !e.empty()) return Result::Fail("sell: " + e);
    SellInterfaceManager* dialog = SellInterfaceManager::instance;
    if (!dialog || !sellShown()) return Result::Fail("sell: the sell dialog did not come up");
    // The dialog's itemAmount is the most that can be sold: with 12, N may be 1 to 12. Outside
    // that range the dialog is cancelled first, as in buyCommand.
    if (n < 1 || n > dialog->itemAmount) {
        dialog->CancelSelling();
        settle();
        return Result::Fail("sell: " + std::to_string(n) + " is outside the dialog's range 1.." +
                            std::to_string(dialog->itemAmount));
    }
    GameObject* panel = GameInterfaceManager::Instance()->PanelObject("Selling");
    // The arrow is found by its child name under the panel and stays null when the panel or the
    // child is missing. For N of 1 it is not used.
    GameObject* up = panel ? panel->transform.Find("ArrowUp") ? panel->transform.Find("ArrowUp")->gameObject : nullptr : nullptr;
    if (n != 1)
        if (std::string e = arrowsTo(n, [dialog] { return dialog->amount; }, up); !e.empty()) return Result::Fail("sell: " + e);
    // Read after the arrows and before the press, so it belongs to the amount N.
    const int price = dialog->price;
    GameObject* confirm = panel && panel->transform.Find("ButtonSell") ? panel->transform.Find("ButtonSell")->gameObject : nullptr;
    if (std::string e = press(confirm); !e.empty()) return Result::Fail("sell: " + e);
    std::string error;
    Json message = okMessage(error);
    if (!error.empty()) return Result::Fail("sell: OK: " + error);
    return Result::Value(Json{{"id", id}, {"amount", n}, {"price", price}, {"message", message}});
}

// One routine serves both directions: store takes a bag cell and drops it on selectedWarehouse,
// take picks a warehouse cell and drops it on selectedBag. Unlike sellCommand it does not turn the
// page to find the cell.
Result moveCommand(const Context& c, bool store) {
    const char* usage = store ? "store" : "take";
    if (c.words.empty()) return Result::Fail(std::string("usage: ") + usage + " ID [KEY]");
    WarehouseInterfaceManager* w = WarehouseInterfaceManager::instance;
    if (!w || !warehouseShown()) return Result::Fail(std::string(usage) + ": the warehouse screen is not up");
    ItemInbagButtonInfoScript* cell = store ? w->BagCellOf(c.words[0]) : w->WarehouseCellOf(c.words[0]);
    if (!cell) return Result::Fail(std::string(usage) + ": no cell shows " + c.words[0]);
    GameObject* area = resolve(store ? w->selectedWarehouse : w->selectedBag, w);
    if (std::string e = dragOnto(cell->gameObject, [&] { return area; }); !e.empty())
        return Result::Fail(std::string(usage) + ": " + e);
    // Success means that the drag went through. Whether the stack moved shows in the items and
    // total of this answer.
    return Result::Value(warehouseJson());
}

// What shows on top now: a message, a dialog, the keeper, a panel, a screen; null once play resumes.
Json topmost() {
    if (!warning().is_null()) return "WarningDialog";
    if (buyShown()) return "Buying";
    if (sellShown()) return "Selling";
    if (keeperShown()) return "Keeper";
    if (auto* w = WarehouseInterfaceManager::instance; w && w->StockPanelShown()) return "StockPanel";
    return screen();
}

// Picks one button by going through the layers from the top down, in the order that topmost()
// uses; a new layer has to be added to both in the same place. One call presses one button, so a
// script repeats it until the answer is null.
Result backCommand() {
    GameObject* button = nullptr;
    if (!warning().is_null()) {
        button = resolve(WarningDialog::Instance()->okButton, WarningDialog::Instance());
    } else if (buyShown()) {
        button = GameInterfaceManager::Instance()->PanelObject("Buying")->transform.Find("Close")->gameObject;
    } else if (sellShown()) {
        button = GameInterfaceManager::Instance()->PanelObject("Selling")->transform.Find("Close")->gameObject;
    } else if (keeperShown()) {
        NpcDialogInterfaceManager* k = NpcDialogInterfaceManager::Instance();
        button = resolve(k->normalButton, k);
    } else if (auto* w = WarehouseInterfaceManager::instance; w && w->StockPanelShown()) {
        // The stock panel has two forms. The first is taken if it rests at height 0, otherwise the
        // second, and ButtonClose is then searched below the chosen one.
        GameObject* p = resolve(w->unlockFeature, w);
        if (!shownAt0(p)) p = resolve(w->unlockFeature2, w);
        auto* t = p ? p->transform.Find("ButtonClose") : nullptr;
        button = t ? t->gameObject : nullptr;
    } else if (ShopScreen* s = shownShop()) {
        button = resolve(s->closeButton, s);
    } else if (warehouseShown()) {
        button = resolve(WarehouseInterfaceManager::instance->closeButton, WarehouseInterfaceManager::instance);
    } else {
        // With nothing open the command fails, which differs from a null answer: null says that
        // the press closed the last layer.
        return Result::Fail("back: nothing is open");
    }
    if (std::string e = press(button); !e.empty()) return Result::Fail("back: " + e);
    // Gives the closing slide time to end, since topmost() tests exact positions.
    settle();
    return Result::Value(topmost());
}

}  // namespace

// The number handed to member() is how many words the command uses itself, and a KEY may stand
// right after them: 0 for bag, 1 for shop, 2 for sell. buy asks buyKeyAt, because "diamond" moves
// the KEY by one.
void AddShopCommands(engine::harness::CommandTable& t) {
    t.Add("shop",
          "shop NAME [KEY]: the farmer at NAME's stand point presses ButtonAction, then OK on the keeper's panel; "
          "{shop, open, keeper, screen, warning}",
          [](Context& c) {
              if (c.words.empty() || c.words.size() > 2) return Result::Fail("usage: shop NAME [KEY]");
              return member(shopCommand(c.words[0]), c, 1, "shop NAME [KEY]");
          });
    t.Add("shop-hours", "shop-hours NAME [KEY]: {open, close, openText, closeText, isOpen} of the shop now", [](Context& c) {
        if (c.words.empty() || c.words.size() > 2) return Result::Fail("usage: shop-hours NAME [KEY]");
        const std::string& n = c.words[0];
        // Asks ActionController by name, so no shop screen has to be up and the farmer does not
        // move.
        return member(Result::Value(Json{{"open", ActionController::GetShopOpenTime(n)},
                                         {"close", ActionController::GetShopCloseTime(n)},
                                         {"openText", ActionController::GetShopOpenTimeText(n)},
                                         {"closeText", ActionController::GetShopCloseTimeText(n)},
                                         {"isOpen", ActionController::IsShopOpen(n)}}),
                      c, 1, "shop-hours NAME [KEY]");
    });
    t.Add("buy",
          "buy ID N [diamond]: drags the shop's cell of ID onto the buy button, brings the amount to N, pays "
          "(money, or diamonds) and presses OK on the message; {id, amount, price, diamondPrice, diamondButton, "
          "message, screen}",
          [](Context& c) { return member(buyCommand(c), c, buyKeyAt(c), "buy ID N [diamond] [KEY]"); });
    t.Add("sell", "sell ID N: drags the warehouse's stack of ID onto the sell button, sells N and presses OK; "
                  "{id, amount, price, message}",
          [](Context& c) { return member(sellCommand(c), c, 2, "sell ID N [KEY]"); });
    t.Add("store", "store ID [KEY]: drags the first bag cell holding ID onto the warehouse; answers as warehouse",
          [](Context& c) { return member(moveCommand(c, true), c, 1, "store ID [KEY]"); });
    t.Add("take", "take ID [KEY]: drags the warehouse cell of ID onto the bag; answers as warehouse",
          [](Context& c) { return member(moveCommand(c, false), c, 1, "take ID [KEY]"); });
    t.Add("warehouse", "warehouse [KEY]: {open, total, limit, page, items [{id, amount}], stockPanel, stockStep}",
          [](Context& c) {
              return member(Result::Value(warehouseJson()), c, 0, "warehouse [KEY]");
          });
    t.Add("bag", "bag [KEY]: {level, capacity, items [{id, amount}], inHand}", [](Context& c) {
        const ProfileSlot* s = DataManager::Slot();
        const BagsProfile* b = DataManager::bagsProfile;
        // A missing player record or bag profile is not a failure here: level becomes 0 and items
        // an empty list.
        return member(Result::Value(Json{{"level", s ? s->BagLevel : 0},
                                         {"capacity", DataManager::maxItemInBag()},
                                         {"items", b ? stacks(b->items) : Json::array()},
                                         {"inHand", PlayerController::inHand}}),
                      c, 0, "bag [KEY]");
    });
    t.Add("back",
          "back: presses the close or OK button of the topmost message, dialog, keeper, panel or screen; "
          "answers what shows then (null once play resumes)",
          [](Context& c) { return c.words.empty() ? backCommand() : Result::Fail("usage: back"); });
}

}  // namespace app
