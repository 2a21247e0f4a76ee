/*
 * Moves goods between the bag and the warehouse stock, takes sold and delivered goods out, and
 * sells larger stock limits for diamonds. The goods live in DataManager's profiles, so the static
 * stock functions work without a screen and test instance before drawing. On the screen a drag
 * goes from a Select method, which brings up the drop areas, through a drop handler, which changes
 * the profiles, to a redraw and FinishedMoveItem. stockMaximum is shared: SetMaximumStock and
 * GetMaximumStock write different limits into it, and the storing code compares with whichever was
 * written last. build creates the cells, so it has to run before draw has anything to fill.
 */
#include "economy/WarehouseInterfaceManager.h"

#include "engine/core/Live.h"

#include <algorithm>
#include <cstdlib>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "shell/MoneyManager.h"
#include "economy/SellInterfaceManager.h"
#include "economy/ShopButtonInfoScript.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "village/GameUnlockSystem.h"
#include "village/OrderBoardScreen.h"
#include "village/QuestManager.h"

namespace Brindle {

REGISTER_COMPONENT(WarehouseInterfaceManager)
REGISTER_COMPONENT(DragItemToWarehouse)

using engine::GameObject;

// An order board's sent order takes its goods from the stock.
static const engine::FillHook fillSendOrder(OrderBoardScreen::Hooks::WarehouseInterfaceManager_SendOrder,
                                            [](const std::string& id, int amount) {
                                                WarehouseInterfaceManager::SendOrder(id, amount);
                                            });
// The day-16 golden egg of the HUD goes in while the stock is below the
// campaign's own, higher limit (which the egg's redraw then puts back to the
// screen's limit).
static const engine::FillHook fillStore(GameInterfaceManager::Hooks::WarehouseInterfaceManager_StoreIfRoom,
                                        [](const ItemInBag& item) {
                                            // GetMaximumStock also writes the higher limit into
                                            // stockMaximum, and the store below compares with
                                            // that. With no steps bought and 60 units stored, the
                                            // egg goes in (60 < 100) although the screen's limit
                                            // is 40.
                                            if (WarehouseInterfaceManager::GetAllAmountItem() >=
                                                WarehouseInterfaceManager::GetMaximumStock())
                                                return false;
                                            WarehouseInterfaceManager::AddItemToWarehouseDirected(item);
                                            return true;
                                        });
// The HUD redraws the screen after a bag item came into the hand.
static const engine::FillHook fillRedraw(GameInterfaceManager::Hooks::WarehouseInterfaceManager_SetWarehouseInterface,
                                         [] { WarehouseInterfaceManager::SetWarehouseInterface(); });
// The screen opens on its first page, and comes back to it.
static const engine::FillHook fillOpen(GameInterfaceManager::Step("Warehouse", PanelOp::Open),
                                       [](GameInterfaceManager&) {
                                           if (auto* w = WarehouseInterfaceManager::instance) {
                                               w->page = 0;
                                               // Only switches the tabs; the cells get their
                                               // contents from the redraw that follows.
                                               w->ChangeToPage1();
                                               WarehouseInterfaceManager::SetWarehouseInterface();
                                           }
                                       });
static const engine::FillHook fillReshow(GameInterfaceManager::Step("Warehouse", PanelOp::Reshow),
                                         [](GameInterfaceManager&) {
                                             if (auto* w = WarehouseInterfaceManager::instance) {
                                                 w->page = 0;
                                                 w->ChangeToPage1();
                                                 WarehouseInterfaceManager::SetWarehouseInterface();
                                             }
                                         });


namespace {
// Null when the reference resolves to nothing or the object has no rect, so a layout may leave out
// parts of the screen.
engine::RectTransform* rectOf(const engine::ObjectRef& ref, const GameObject* from) {
    GameObject* o = ref.Resolve(from);
    return o ? engine::RectTransform::Of(o) : nullptr;
}
// Looks a row up by both position and id, because the list can have changed since the cell was
// drawn. Callers take a negative result as "no such row".
int heldIndex(const std::vector<ItemInBag>& list, int index, const std::string& id) {
    return ActionController::HeldEntry(list, index, id);
}
}  // namespace

// Panels and buttons are hidden by moving them to kParked and shown by moving them back. A
// reference that does not resolve is skipped.
void WarehouseInterfaceManager::placeY(const engine::ObjectRef& ref, float y) {
    if (engine::RectTransform* r = rectOf(ref, gameObject)) UIExtensions::SetAnchoredPositionY(*r, y);
}

// Without an ActionController the screen behaves as in normal play.
bool WarehouseInterfaceManager::tutorial() const {
    ActionController* hub = ActionController::Instance();
    return hub && hub->isTutorial;
}

void WarehouseInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("CloseWarehouseByButton", [this] { CloseWarehouseByButton(); });
    // The layout's "ChangeToPage1" is bound to SetPage(0), which redraws the cells, and not to the
    // method of the same name, which does not.
    RegisterMethod("ChangeToPage1", [this] { SetPage(0); });
    RegisterMethod("ChangeToPage2", [this] { SetPage(1); });
    RegisterMethod("UnlockFeature", [this] { UnlockFeature(); });
    RegisterMethod("ShowUnlockFeature", [] { ShowUnlockFeature(); });
    RegisterMethod("CloseUnlockFeature", [this] { CloseUnlockFeature(); });
    RegisterMethod("CallUnlockFeature", [this] { CallUnlockFeature(); });
    RegisterMethod("CallCloseUnlockFeature", [this] { CallCloseUnlockFeature(); });
    RegisterMethod("CallCloseUnlockFeature2", [this] { CallCloseUnlockFeature2(); });
    RegisterMethod("SetSellButton", [this] { SetSellButton(); });
    // Built as the scene wakes: the HUD parks and switches the panels off before a Start here would run.
    build();
}

void WarehouseInterfaceManager::Start() {
    instance = this;
    // build has already drawn the stock line with whatever stockMaximum held; this works the limit
    // out from the bought steps and writes the line again.
    SetMaximumStock();
}

void WarehouseInterfaceManager::OnDestroy() {
    // Another screen may have registered itself by now, and its pointer must survive this one's
    // end.
    if (instance == this) instance = nullptr;
}

void WarehouseInterfaceManager::build() {
    // A second run would create the cells again and add the drop listeners twice, so that one drop
    // would move two units.
    if (built_) return;
    built_ = true;
    // maxSlot is both the number of cells made and the page size in the stack index, so it is
    // bounded before either use: 0 becomes 1, 100 becomes 40.
    maxSlot = std::clamp(maxSlot, 1, kMaxSlots);
    // The drop areas' laid-out heights have to be read before they are parked at the end of build;
    // the Select methods put the areas back there.
    if (engine::RectTransform* r = rectOf(selectedBag, gameObject)) selectedBagY = r->anchoredPosition.y;
    if (engine::RectTransform* r = rectOf(selectedWarehouse, gameObject)) selectedWarehouseY = r->anchoredPosition.y;
    // Ids of the goods that draw keeps from being dragged out of the bag.
    foodIngredients.clear();
    if (const ItemsConfig* c = DataManager::itemsConfig)
        for (const Item& row : c->item)
            if (row.type == "FoodIngredient") foodIngredients.push_back(row.id);
    // The drop areas and the sell button hand the dragged cell over.
    auto track = [this](const engine::ObjectRef& ref, void (WarehouseInterfaceManager::*drop)(ItemInbagButtonInfoScript*)) {
        // An area that is missing or has no DragDropTrack gets no listener. The handlers accept a
        // null cell, for a dropped item that is not an inventory cell.
        GameObject* o = ref.Resolve(gameObject);
        if (auto* t = o ? o->GetComponent<DragDropTrack>() : nullptr)
            t->onTrack.AddListener([this, drop](DragDropItem* i) { (this->*drop)(CellOf<ItemInbagButtonInfoScript>(i)); });
    };
    track(selectedWarehouse, &WarehouseInterfaceManager::AddItemToWarehouse);
    track(selectedBag, &WarehouseInterfaceManager::AddItemToBag);
    track(sellButton, &WarehouseInterfaceManager::SellItemWarehouse);
    auto make = [this](const engine::ObjectRef& parentRef, const char* prefix, std::vector<ItemInbagButtonInfoScript*>& list) {
        GameObject* parent = parentRef.Resolve(gameObject);
        // With no parent or template the list stays empty, and draw's loop over it does nothing.
        if (!parent || slotShopPF.empty()) return;
        for (int i = 0; i < maxSlot; ++i) {
            GameObject* o = engine::Instantiate(slotShopPF, &parent->transform);
            auto* cell = o ? o->GetComponent<ItemInbagButtonInfoScript>() : nullptr;
            // The remaining slots would use the same template and fail alike, so one logged error
            // ends the loop.
            if (!cell) {
                engine::Log::Error("WarehouseInterfaceManager: the cell template " + slotShopPF + " has no inventory cell");
                return;
            }
            o->name = prefix + std::to_string(i);
            o->transform.localScale = glm::vec3(1.0f);
            // Five columns, 84 apart, centred on x 0, with rows going down from y 126. Cell 7 is
            // column 2, row 1, so x = (2 - 2) * 84 = 0 and y = 126 - 84 = 42.
            if (auto* r = engine::RectTransform::Of(o))
                r->anchoredPosition = {static_cast<float>(i % 5 - 2) * 84.0f, 126.0f - static_cast<float>(i / 5) * 84.0f};
            list.push_back(cell);
        }
    };
    make(warehousePanelParent, "Stock", warehouseItemList);
    make(bagPanelParent, "Bag", bagItemList);
    const std::string offer =
        TextManager::Replace(TextManager::GetText("BuyMoreWarehouse"), "[Gem]", std::to_string(GameUnlockSystem::GetRequireGem(kStockFeature)));
    for (const engine::ObjectRef* l : {&unlockLabel, &unlockLabel2})
        if (auto* t = l->Get<engine::Text>(gameObject)) t->text = offer;
    // The resting state, the same one FinishedMoveItem restores: drop areas and sell button away,
    // close button in the shared place.
    placeY(selectedBag, GameInterfaceManager::kParked);
    placeY(selectedWarehouse, GameInterfaceManager::kParked);
    placeY(sellButton, GameInterfaceManager::kParked);
    placeY(closeButton, kButtonY);
    draw();
}

// The balances are read every frame, so a purchase or sale made elsewhere shows up without
// notifying this screen. The tutorial shows zeros instead of the player's real balances.
void WarehouseInterfaceManager::LateUpdate() {
    const bool t = tutorial();
    if (auto* l = moneyLabel.Get<engine::Text>(gameObject)) l->text = t ? "0" : std::to_string(MoneyManager::Money());
    if (auto* l = diamondLabel.Get<engine::Text>(gameObject)) l->text = t ? "0" : std::to_string(MoneyManager::Diamond());
}

// ---- the stock ----

int WarehouseInterfaceManager::GetAllAmountItem() {
    const WarehouseProfile* w = DataManager::warehouseProfile;
    if (!w) return 0;
    // Summed in a wider type and capped at 2^30, so the result fits an int. A negative amount
    // counts as 0 and cannot hide other goods: 5, -2 and 7 give 12.
    long long total = 0;
    for (const ItemInBag& stack : w->items) total += std::max(0, stack.amount);
    return static_cast<int>(std::min<long long>(total, 1 << 30));
}

int WarehouseInterfaceManager::StockLevel() {
    const std::string level = GameUnlockSystem::GetAvailable(kStockFeature);
    char* end = nullptr;
    const long l = std::strtol(level.c_str(), &end, 10);
    // The whole text has to be a number: "3" gives 3, while "3x", "-1" and an empty text give 0.
    // The empty text needs its own test, since strtol stops at its terminator and it would look
    // fully read.
    if (level.empty() || !end || *end != '\0' || l < 0) return 0;
    // Capping the level keeps the later multiplication small: 20 x 999 is 19980, far from
    // overflowing.
    return static_cast<int>(std::min<long>(l, kStockCap));
}

// No steps give 40, 3 steps give 100, 47 give 980; 48 would give 1000 and are cut to 999. Negative
// steps count as none.
int WarehouseInterfaceManager::LimitFor(int steps) { return std::min(kStockCap, kBaseStock + kStockStep * std::max(0, steps)); }

void WarehouseInterfaceManager::stockLine() {
    // The tutorial's fixed text matches the empty cells draw shows during it.
    if (auto* t = itemInStockLabel.Get<engine::Text>(gameObject))
        t->text = tutorial() ? "0/40" : std::to_string(GetAllAmountItem()) + "/" + std::to_string(stockMaximum);
}

void WarehouseInterfaceManager::SetMaximumStock() {
    // Runs without a screen too, so code in other scenes can refresh the limit before storing.
    stockMaximum = LimitFor(StockLevel());
    if (instance) instance->stockLine();
}

int WarehouseInterfaceManager::GetMaximumStock() {
    // 3 steps give 160, and from 45 steps on the cap of 999 applies. The stock line is left alone,
    // so the higher limit does not appear on the screen from here.
    stockMaximum = std::min(kStockCap, kCampaignBaseStock + kStockStep * StockLevel());
    return stockMaximum;
}

bool WarehouseInterfaceManager::IsFullStock() {
    // Working the limit out first also replaces a campaign limit still held in stockMaximum.
    SetMaximumStock();
    return GetAllAmountItem() >= stockMaximum;
}

bool WarehouseInterfaceManager::AddItemToWarehouseDirected(const ItemInBag& item) {
    WarehouseProfile* w = DataManager::warehouseProfile;
    if (!w || item.id.empty()) return false;
    bool stored = false;
    // Compares with stockMaximum as it stands. Recalculating it here would undo the higher limit
    // the golden egg's hook has just set.
    if (GetAllAmountItem() < stockMaximum) {
        auto stack = std::find_if(w->items.begin(), w->items.end(), [&](const ItemInBag& s) { return s.id == item.id; });
        if (stack != w->items.end()) stack->amount += 1;
        else w->items.push_back(item);
        stored = true;
    } else {
        ShowUnlockFeature();
    }
    // Has to come after the comparison above, because it sets stockMaximum back to the screen's
    // limit.
    SetWarehouseInterface();
    return stored;
}

void WarehouseInterfaceManager::SendOrder(const std::string& id, int sendingAmount) {
    WarehouseProfile* w = DataManager::warehouseProfile;
    if (!w) return;
    for (ItemInBag& s : w->items)
        if (s.id == id) s.amount -= sendingAmount;
    const auto before = w->items.size();
    // Only stacks of the sent good are tested, so an order never removes another good. A stack of
    // 5 that sends 5 falls to 0 and goes; one that sends 2 stays with 3.
    w->items.erase(std::remove_if(w->items.begin(), w->items.end(),
                                  [&](const ItemInBag& s) { return s.id == id && s.amount < 1; }),
                   w->items.end());
    if (w->items.size() != before) SetWarehouseInterface();
}

int WarehouseInterfaceManager::StockStepPrice() {
    // At 47 steps the limit is 980 and one more step is still sold, though it adds only 19; at 48
    // the cap is reached. Callers read 0 as "nothing to sell", not as a free step.
    if (LimitFor(StockLevel()) >= kStockCap) return 0;
    return GameUnlockSystem::GetRequireGem(kStockFeature);
}

// ---- the offer of more stock ----

namespace {
// A panel of the screen at anchored y 0; false when the screen or the panel is missing.
bool showPanel(engine::ObjectRef WarehouseInterfaceManager::*panel) {
    WarehouseInterfaceManager* screen = WarehouseInterfaceManager::instance;
    // The member pointer chooses between the screen's panel and the one shown from the field, so
    // both share this code.
    GameObject* o = screen ? (screen->*panel).Resolve(screen->gameObject) : nullptr;
    auto* rect = o ? engine::RectTransform::Of(o) : nullptr;
    if (!rect) return false;
    // A panel can be parked as well as switched off, so both are undone. StockPanelShown relies on
    // this pair: active and at exactly y 0.
    o->SetActive(true);
    UIExtensions::SetAnchoredPositionY(*rect, 0.0f);
    return true;
}
void logFull() {
    engine::Log::Info("Warehouse: full (" + std::to_string(WarehouseInterfaceManager::GetAllAmountItem()) + "/" +
                      std::to_string(WarehouseInterfaceManager::stockMaximum) + "); no more stock is offered here");
}
}  // namespace

void WarehouseInterfaceManager::ShowUnlockFeature() {
    // At the cap there is no step left to sell.
    if (StockStepPrice() <= 0 || !showPanel(&WarehouseInterfaceManager::unlockFeature)) logFull();
}

void WarehouseInterfaceManager::CallShowUnlockFeature() {
    // A paused game with nothing on screen would leave the player stuck.
    if (StockStepPrice() <= 0 || !showPanel(&WarehouseInterfaceManager::unlockFeature2)) {
        logFull();
        return;
    }
    // Stopped only once the panel is up. CallUnlockFeature starts the clock again after a purchase
    // or when no step is left, and CallCloseUnlockFeature does so on closing.
    engine::Time::timeScale = 0.0f;
}

bool WarehouseInterfaceManager::StockPanelShown() const {
    for (const engine::ObjectRef* p : {&unlockFeature, &unlockFeature2}) {
        GameObject* o = p->Resolve(gameObject);
        auto* r = o ? engine::RectTransform::Of(o) : nullptr;
        // The exact comparison works because showPanel writes a literal 0. activeInHierarchy also
        // rules out a panel whose parent is switched off.
        if (r && o->activeInHierarchy() && r->anchoredPosition.y == 0.0f) return true;
    }
    return false;
}

void WarehouseInterfaceManager::CloseUnlockFeature() { placeY(unlockFeature, GameInterfaceManager::kParked); }

void WarehouseInterfaceManager::UnlockFeature() {
    // Read once, before buying: raising the level changes what StockStepPrice works from, and the
    // sum checked must be the sum taken.
    const int p = StockStepPrice();
    if (p <= 0) {
        CloseUnlockFeature();
        return;
    }
    // With too few diamonds nothing is charged and the level stays; the player is taken from the
    // warehouse to the in-app screen.
    if (MoneyManager::Diamond() < p) {
        if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
            hud->HideWarehouse();
            hud->ShowInAppInterface();
        }
        return;
    }
    MoneyManager::RemoveDiamond(p);
    // The level is kept as text, which StockLevel parses again. Going from "2" to "3" raises the
    // limit from 80 to 100.
    GameUnlockSystem::SetAvailable(kStockFeature, std::to_string(StockLevel() + 1));
    CloseUnlockFeature();
    // Must follow the level change, or the stock line would keep the old limit.
    SetMaximumStock();
}

void WarehouseInterfaceManager::CallUnlockFeature() {
    const int p = StockStepPrice();
    // Parked before the outcome is known, so that the offer is gone on each way out. The price
    // above is needed in any case and does not depend on the panel.
    placeY(unlockFeature2, GameInterfaceManager::kParked);
    if (p <= 0) {
        engine::Time::timeScale = 1.0f;
        return;
    }
    if (MoneyManager::Diamond() < p) {
        if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->ShowInAppInterface();
        return;
    }
    MoneyManager::RemoveDiamond(p);
    GameUnlockSystem::SetAvailable(kStockFeature, std::to_string(StockLevel() + 1));
    SetMaximumStock();
    engine::Time::timeScale = 1.0f;
}

void WarehouseInterfaceManager::CallCloseUnlockFeature() {
    engine::Time::timeScale = 1.0f;
    placeY(unlockFeature2, GameInterfaceManager::kParked);
}

// Leaves timeScale alone, unlike CallCloseUnlockFeature, so a stopped game stays stopped.
void WarehouseInterfaceManager::CallCloseUnlockFeature2() { placeY(unlockFeature2, GameInterfaceManager::kParked); }

// ---- the screen ----

void WarehouseInterfaceManager::SetWarehouseInterface() {
    // Before the drawing, because the stock line prints stockMaximum.
    SetMaximumStock();
    if (instance) instance->draw();
}

// Fills the existing cells from the profiles; no cell is created or destroyed here. During the
// tutorial all cells are drawn empty, whatever the player owns.
void WarehouseInterfaceManager::draw() {
    stockLine();
    const bool t = tutorial();
    const WarehouseProfile* w = DataManager::warehouseProfile;
    const BagsProfile* bag = DataManager::bagsProfile;
    const int shown = DataManager::maxItemInBag();
    for (int i = 0; i < static_cast<int>(warehouseItemList.size()); ++i) {
        ItemInbagButtonInfoScript* cell = warehouseItemList[static_cast<size_t>(i)];
        // The page shifts the window on the stacks: on page 1 with 20 slots, cell 3 shows stack
        // 23. stackIndexOf does the same sum in reverse, so the two must change together.
        const size_t k = static_cast<size_t>(page * maxSlot + i);
        const ItemInBag* stack = !t && w && k < w->items.size() ? &w->items[k] : nullptr;
        cell->SetData(stack, true, true);
        // The first callback brings up the drop areas and the second puts them away. An empty cell
        // is detached, or it would keep the callbacks of the stack it showed before.
        if (stack)
            cell->Attach([this](GameObject* o) { SelectWarehouseItem(o); }, [this](engine::PointerEventData&) { FinishedMoveItem(); });
        else cell->Detach();
    }
    for (int i = 0; i < static_cast<int>(bagItemList.size()); ++i) {
        ItemInbagButtonInfoScript* cell = bagItemList[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(i);
        const ItemInBag* row = !t && bag && k < bag->items.size() ? &bag->items[k] : nullptr;
        // A food ingredient is shown in the bag but gets no drag callbacks, so it cannot be picked
        // up for storing.
        const bool ingredient =
            row && std::find(foodIngredients.begin(), foodIngredients.end(), row->id) != foodIngredients.end();
        cell->SetData(row, false, !ingredient);
        if (row && !ingredient)
            cell->Attach([this](GameObject* o) { SelectBagItemInWarehouse(o); }, [this](engine::PointerEventData&) { FinishedMoveItem(); });
        else cell->Detach();
        // Cells past the bag's capacity are made inactive: with room for 12, cells 0 to 11 stay
        // and the rest go. BagCellOf skips the inactive ones.
        if (i < shown) cell->Active();
        else cell->Inactive();
    }
}

// Switches page and tabs without redrawing, so a caller has to call SetWarehouseInterface
// afterwards.
void WarehouseInterfaceManager::ChangeToPage1() {
    page = 0;
    if (tabPage.size() >= 2) {
        // The object of the chosen page is switched off and the other one on; SetPage follows the
        // same rule.
        if (GameObject* o = tabPage[0].Resolve(gameObject)) o->SetActive(false);
        if (GameObject* o = tabPage[1].Resolve(gameObject)) o->SetActive(true);
    }
    if (auto* img = tabSprite.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get("warehouseTab1");
}

void WarehouseInterfaceManager::SetPage(int p) {
    // page is multiplied into a stack index, so any value but 0 and 1 is ignored and the current
    // page stays.
    if (p != 0 && p != 1) return;
    page = p;
    if (tabPage.size() >= 2) {
        if (GameObject* o = tabPage[0].Resolve(gameObject)) o->SetActive(p != 0);
        if (GameObject* o = tabPage[1].Resolve(gameObject)) o->SetActive(p != 1);
    }
    if (auto* img = tabSprite.Get<engine::Image>(gameObject))
        img->sprite = engine::Sprites::Get(p == 0 ? "warehouseTab1" : "warehouseTab2");
    // The cells now stand for other stacks and need filling again.
    SetWarehouseInterface();
}

void WarehouseInterfaceManager::ChangePage(int tab) { SetPage(tab); }

void WarehouseInterfaceManager::SetSellButton() {
    // The two buttons share one place, so one is parked when the other is shown.
    placeY(closeButton, GameInterfaceManager::kParked);
    placeY(sellButton, kButtonY);
}

void WarehouseInterfaceManager::SelectBagItemInWarehouse(GameObject*) {
    // Once a bag drag is marked, repeated calls have nothing to do until FinishedMoveItem or a
    // drop handler resets the mark.
    if (selected == "bag") return;
    selected = "bag";
    // Only the warehouse area comes up; the sell button stays parked, since selling works on
    // warehouse stacks.
    placeY(selectedWarehouse, selectedWarehouseY);
    placeY(closeButton, GameInterfaceManager::kParked);
}

void WarehouseInterfaceManager::SelectWarehouseItem(GameObject*) {
    if (selected == "warehouse") return;
    selected = "warehouse";
    // A warehouse stack has two targets, the bag and the sell button, and the close button makes
    // room for the latter.
    placeY(selectedBag, selectedBagY);
    placeY(sellButton, kButtonY);
    placeY(closeButton, GameInterfaceManager::kParked);
}

// Ends a drag whether or not anything moved. The drop handlers and the sell dialog's answer also
// finish here, so the close button comes back.
void WarehouseInterfaceManager::FinishedMoveItem() {
    placeY(selectedBag, GameInterfaceManager::kParked);
    placeY(selectedWarehouse, GameInterfaceManager::kParked);
    placeY(sellButton, GameInterfaceManager::kParked);
    placeY(closeButton, kButtonY);
    selected = "none";
}

int WarehouseInterfaceManager::stackIndexOf(const ItemInbagButtonInfoScript* cell) const {
    for (size_t i = 0; i < warehouseItemList.size(); ++i)
        if (warehouseItemList[i] == cell) return page * maxSlot + static_cast<int>(i);
    for (size_t i = 0; i < bagItemList.size(); ++i)
        if (bagItemList[i] == cell) return static_cast<int>(i);
    return -1;
}

void WarehouseInterfaceManager::AddItemToWarehouse(ItemInbagButtonInfoScript* cell) {
    selected = "none";
    WarehouseProfile* w = DataManager::warehouseProfile;
    BagsProfile* bag = DataManager::bagsProfile;
    if (!cell || !cell->Data() || !w || !bag) return;
    currentButton_ = cell->weak_from_this();
    // The id is checked along with the position before the bag is touched.
    const int row = heldIndex(bag->items, stackIndexOf(cell), cell->Data()->id);
    if (row < 0) return;
    // With 39 of 40 stored the unit goes in; at 40 the bag keeps its row and the offer of more
    // stock comes up.
    if (GetAllAmountItem() < stockMaximum) {
        // A copy, so that setting its amount does not alter the bag's row and it does not depend
        // on the row erased below.
        ItemInBag good = bag->items[static_cast<size_t>(row)];
        auto stack = std::find_if(w->items.begin(), w->items.end(), [&](const ItemInBag& s) { return s.id == good.id; });
        if (stack != w->items.end()) {
            stack->amount += 1;
        } else {
            good.amount = 1;
            w->items.push_back(good);
        }
        // A bag row stands for one unit (AddItemToBag makes them with amount 1), so the whole row
        // goes once the stock has it.
        bag->items.erase(bag->items.begin() + row);
        if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->StartInterface();
    } else {
        ShowUnlockFeature();
    }
    SetWarehouseInterface();
    FinishedMoveItem();
}

void WarehouseInterfaceManager::AddItemToBag(ItemInbagButtonInfoScript* cell) {
    selected = "none";
    WarehouseProfile* w = DataManager::warehouseProfile;
    BagsProfile* bag = DataManager::bagsProfile;
    if (!cell || !cell->Data() || !w || !bag) return;
    currentButton_ = cell->weak_from_this();
    const int k = heldIndex(w->items, stackIndexOf(cell), cell->Data()->id);
    // Both the stack and the room are checked before either list changes, so a full bag costs no
    // goods.
    if (k >= 0 && static_cast<int>(bag->items.size()) < DataManager::maxItemInBag()) {
        ItemInBag& stack = w->items[static_cast<size_t>(k)];
        // Each unit gets its own row, so three of one good take three places. The row is built
        // before the stack shrinks, because erasing the stack would leave this reference dangling.
        bag->items.emplace_back(stack.id, stack.image, 1, stack.consumable);
        stack.amount -= 1;
        if (stack.amount <= 0) w->items.erase(w->items.begin() + k);
        if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->StartInterface();
    }
    SetWarehouseInterface();
    FinishedMoveItem();
}

void WarehouseInterfaceManager::SellItemWarehouse(ItemInbagButtonInfoScript* cell) {
    if (!cell || !cell->Data()) return;
    // Nothing leaves the stock yet. The cell is remembered so that SellingItem can find the stack
    // when the dialog answers.
    currentButton_ = cell->weak_from_this();
    selected = "sell";
    // The dialog gets its good before its panel opens.
    if (SellInterfaceManager* s = SellInterfaceManager::instance) s->SetInterface(*cell->Data());
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->OpenPanel("Selling");
        hud->HideWarehouseInterface();
    }
}

void WarehouseInterfaceManager::SellingItem(int sellingAmount) {
    WarehouseProfile* w = DataManager::warehouseProfile;
    // Held weakly across the dialog, so the cell may be gone when the answer comes; then no stock
    // is changed.
    auto* cell = engine::Live<ItemInbagButtonInfoScript>(currentButton_);
    if (sellingAmount > 0 && w && cell && cell->Data()) {
        const int k = heldIndex(w->items, stackIndexOf(cell), cell->Data()->id);
        if (k >= 0) {
            ItemInBag& stack = w->items[static_cast<size_t>(k)];
            // Selling 3 of 8 leaves 5; selling all 8 removes the stack. Only goods are handled
            // here, no money is added.
            stack.amount -= sellingAmount;
            if (stack.amount <= 0) w->items.erase(w->items.begin() + k);
        }
        SetWarehouseInterface();
    }
    // Also reached when the sale was cancelled with 0, so the buttons return to rest either way.
    FinishedMoveItem();
}

// Searches what the cells show now, so a good on the other page gives nullptr although it is in
// stock.
ItemInbagButtonInfoScript* WarehouseInterfaceManager::WarehouseCellOf(const std::string& id) const {
    for (ItemInbagButtonInfoScript* c : warehouseItemList)
        if (c->Data() && c->Data()->id == id) return c;
    return nullptr;
}

ItemInbagButtonInfoScript* WarehouseInterfaceManager::BagCellOf(const std::string& id) const {
    for (ItemInbagButtonInfoScript* c : bagItemList)
        if (c->Data() && c->Data()->id == id && c->gameObject->activeSelf()) return c;
    return nullptr;
}

void WarehouseInterfaceManager::CloseWarehouseByButton() {
    // The routine outlives the screen's panels, which the close switches off.
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->StartCoroutine(CloseWarehouse(), "CloseWarehouse");
}

// Uses no member of this object, so it can run on after the screen is gone; the HUD carries it.
engine::Routine WarehouseInterfaceManager::CloseWarehouse() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (!hud) co_return;
    hud->HideWarehouse();
    hud->ShowDefaultInterface();
    // A tool or seeds in the hand keep the current detail icon; otherwise the icon tells whether
    // the bag has room.
    if (!ObjectLibrary::IsToolsOrSeeds(PlayerController::inHand))
        hud->ChangeIconDetail(PlayerController::BagHasRoom() ? "GetItem" : "FullBasket");
    co_await engine::WaitForSeconds(0.2f);
    // The HUD is fetched again because it may have gone during the wait. The flag is cleared
    // before the banner shows, so one level-up brings it up once.
    if ((hud = GameInterfaceManager::Instance()) && hud->showLevelUp) {
        hud->showLevelUp = false;
        hud->ShowLevelUp();
    }
}

// ---- the tutorial's pointer ----

void DragItemToWarehouse::Awake() {
    // Registered by name so that the pointer's animation can call them.
    RegisterMethod("ShowFinger", [this] { ShowFinger(); });
    RegisterMethod("ShowFingerHit", [this] { ShowFingerHit(); });
}

// Both objects stay active; the unused one is moved far out of view at y 10000 while the other
// sits at -40. ShowFingerHit is the mirror image, so the two calls alternate cleanly.
void DragItemToWarehouse::ShowFinger() {
    if (GameObject* o = finger.Resolve(gameObject)) o->transform.localPosition.y = -40.0f;
    if (GameObject* o = fingerHit.Resolve(gameObject)) o->transform.localPosition.y = 10000.0f;
}

void DragItemToWarehouse::ShowFingerHit() {
    if (GameObject* o = fingerHit.Resolve(gameObject)) o->transform.localPosition.y = -40.0f;
    if (GameObject* o = finger.Resolve(gameObject)) o->transform.localPosition.y = 10000.0f;
}

}  // namespace Brindle
