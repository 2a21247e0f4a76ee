#pragma once
// The warehouse: the farm's store of goods, one stack (an ItemInBag with its
// amount) per good in WarehouseProfile.items, limited in total by a stock
// limit that grows with the bought steps of the feature "MaxWarehouseStock".
//
// Goods that do not come from the bag (a grain harvest, a gift) are stored
// here directly, from any scene. The warehouse screen is the scene component
// on the HUD's "PanelWarehouse" (the warehouse's two pages of 20 cells) and
// "PanelWarehouse1" (the bag's 20 cells): a bag cell dragged onto the
// warehouse's drop area is stored, a warehouse cell dragged onto the bag's
// drop area comes into the bag, one dropped on the sell button goes to the
// sell dialog. The stock panel sells more storage for diamonds.
#include <memory>
#include <string>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "engine/core/ClassState.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class DragDropItem;
class ItemInbagButtonInfoScript;

class WarehouseInterfaceManager : public engine::Behaviour {
public:
    // The stock limit: kBaseStock + kStockStep for each bought step, at most kStockCap.
    static constexpr int kBaseStock = 40;
    static constexpr int kStockStep = 20;
    static constexpr int kStockCap = 999;
    // The golden-egg campaign's own limit starts higher.
    static constexpr int kCampaignBaseStock = 100;
    static constexpr const char* kStockFeature = "MaxWarehouseStock";
    // The close and sell buttons share one place: the shown one at y -270.
    static constexpr float kButtonY = -270.0f;
    // Cells per page and of the bag, whatever a layout says.
    static constexpr int kMaxSlots = 40;

    // ---- set in the screen's layout ----
    engine::ObjectRef itemInStockLabel, moneyLabel, diamondLabel;
    engine::ObjectRef bagPanelParent, warehousePanelParent;
    std::string slotShopPF;                // the cell template (an ItemInbagButtonInfoScript)
    std::vector<engine::ObjectRef> tabPage;  // the two page tabs
    engine::ObjectRef tabSprite;
    engine::ObjectRef closeButton, sellButton;
    engine::ObjectRef selectedBag, selectedWarehouse;  // the drop areas, shown while a drag is under way
    engine::ObjectRef unlockFeature, unlockLabel;      // the screen's offer of more stock
    engine::ObjectRef unlockFeature2, unlockLabel2;    // the same offer, shown from the field
    int maxSlot = 20;
    FIELDS(itemInStockLabel, moneyLabel, diamondLabel, bagPanelParent, warehousePanelParent, slotShopPF, tabPage,
           tabSprite, closeButton, sellButton, selectedBag, selectedWarehouse, unlockFeature, unlockLabel,
           unlockFeature2, unlockLabel2, maxSlot)

    // ---- the screen's state ----
    float selectedBagY = 0.0f, selectedWarehouseY = 0.0f;
    int page = 0;
    std::string selected = "none";  // "none", "bag", "warehouse", "sell"
    std::vector<ItemInbagButtonInfoScript*> bagItemList, warehouseItemList;
    std::vector<std::string> foodIngredients;

    // ---- class-wide ----
    static inline WarehouseInterfaceManager* instance = nullptr;  // the scene's screen, when it has one
    // The current stock limit (the screen's, once it has been worked out).
    static inline int stockMaximum = kBaseStock;
    static inline const engine::ClassState resetState{"WarehouseInterfaceManager", stockMaximum};

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- the stock ----
    // The units stored, all stacks together; 0 when empty.
    static int GetAllAmountItem();
    // The bought steps of stock: the feature's level (0 when it is missing or not a number).
    static int StockLevel();
    // The limit for a number of steps: min(kStockCap, kBaseStock + kStockStep x steps).
    static int LimitFor(int steps);
    // Works out the screen's limit into stockMaximum (and the screen's stock line).
    static void SetMaximumStock();
    // The golden-egg campaign's limit, min(999, 100 + 20 x steps), also stored in
    // stockMaximum until the next redraw puts the screen's limit back.
    static int GetMaximumStock();
    // The warehouse holds as much as the limit allows (worked out now).
    static bool IsFullStock();
    // Stores one unit of the good: onto the first stack of its id, else as a
    // new stack. While the total is at the current limit nothing is stored
    // and the screen's offer of more stock is shown. True when it was stored.
    static bool AddItemToWarehouseDirected(const ItemInBag& item);
    // An order's delivery: every stack of that id loses that many; a stack below 1 goes.
    static void SendOrder(const std::string& id, int sendingAmount);
    // The diamonds a stock step costs now; 0 when none is offered (the cap is reached).
    static int StockStepPrice();

    // ---- the offer of more stock ----
    // A harvest found the warehouse full: the game pauses and the offer of
    // more stock comes up. Without a screen to offer it, nothing pauses.
    static void CallShowUnlockFeature();
    // The screen's offer of more stock (its own panel), when the scene has the screen.
    static void ShowUnlockFeature();
    void CloseUnlockFeature();
    void UnlockFeature();
    void CallUnlockFeature();
    void CallCloseUnlockFeature();
    void CallCloseUnlockFeature2();
    // The screen's stock panel is up.
    bool StockPanelShown() const;

    // ---- the screen ----
    // Redraws the screen after the stock or the bag changed (the limit worked out again).
    static void SetWarehouseInterface();
    void SetWarehouseInterface_Tutorial() {}
    void ChangeToPage1();
    void ChangePage(int tab);
    void SetPage(int p);
    void SetSellButton();
    void SelectBagItemInWarehouse(engine::GameObject* cell);
    void SelectWarehouseItem(engine::GameObject* cell);
    void FinishedMoveItem();
    // The drops: a bag cell on the warehouse, a warehouse cell on the bag or on the sell button.
    void AddItemToWarehouse(ItemInbagButtonInfoScript* cell);
    void AddItemToBag(ItemInbagButtonInfoScript* cell);
    void SellItemWarehouse(ItemInbagButtonInfoScript* cell);
    // The sell dialog's answer: n units sold (0: cancelled).
    void SellingItem(int sellingAmount);
    // The first cell (warehouse or bag) showing that good; nullptr when none.
    ItemInbagButtonInfoScript* WarehouseCellOf(const std::string& id) const;
    ItemInbagButtonInfoScript* BagCellOf(const std::string& id) const;
    // The screen's close button: the routine "CloseWarehouse" (the screen
    // parked, the game and the HUD back, the detail button's basket, then a
    // level-up banner a sale earned). Registered by that name for the layout.
    void CloseWarehouseByButton();
    engine::Routine CloseWarehouse();

private:
    void draw();
    void build();
    void stockLine();
    bool tutorial() const;
    void placeY(const engine::ObjectRef& ref, float y);
    int stackIndexOf(const ItemInbagButtonInfoScript* cell) const;
    bool built_ = false;
    std::weak_ptr<engine::Component> currentButton_;
};

// The tutorial's pointer on the warehouse screen (its animation alternates the two).
class DragItemToWarehouse : public engine::Behaviour {
public:
    engine::ObjectRef finger, fingerHit;
    FIELDS(finger, fingerHit)
    void Awake() override;
    void ShowFinger();
    void ShowFingerHit();
};

}  // namespace Brindle
