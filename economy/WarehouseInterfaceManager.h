#pragma once
// The warehouse: the farm's store of goods, one stack (an ItemInBag with its
// amount) per good in WarehouseProfile.items, limited in total by a stock
// limit that grows with the bought steps of the feature "MaxWarehouseStock".
//
// Goods that do not come from the bag (a grain harvest, a gift) are stored
// here directly, from any scene. The warehouse screen is the scene component
// (on the HUD's warehouse panel): so far its close; its grids, the drag and
// drop, selling and buying stock come with the shops. Its panels are set on
// the component in the screen's layout.
#include <string>

#include "data/records/GoodsProfiles.h"
#include "engine/core/ClassState.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class WarehouseInterfaceManager : public engine::Behaviour {
public:
    // The stock limit: kBaseStock + kStockStep for each bought step, at most kStockCap.
    static constexpr int kBaseStock = 40;
    static constexpr int kStockStep = 20;
    static constexpr int kStockCap = 999;
    static constexpr const char* kStockFeature = "MaxWarehouseStock";

    // ---- set in the screen's layout ----
    engine::ObjectRef unlockFeature;   // the screen's panel offering more stock
    engine::ObjectRef unlockFeature2;  // the same offer, shown from the field when a harvest finds it full
    FIELDS(unlockFeature, unlockFeature2)

    // ---- class-wide ----
    static inline WarehouseInterfaceManager* instance = nullptr;  // the scene's screen, when it has one
    // The current stock limit (the screen's, once it has been worked out).
    static inline int stockMaximum = kBaseStock;
    static inline const engine::ClassState resetState{"WarehouseInterfaceManager", stockMaximum};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The units stored, all stacks together; 0 when empty.
    static int GetAllAmountItem();
    // The bought steps of stock: the feature's level (0 when it is missing or not a number).
    static int StockLevel();
    // Works out the screen's limit, min(kStockCap, kBaseStock + kStockStep x level), into stockMaximum.
    static void SetMaximumStock();
    // The warehouse holds as much as the limit allows (worked out now).
    static bool IsFullStock();
    // Stores one unit of the good: onto the first stack of its id, else as a
    // new stack. While the total is at the current limit nothing is stored
    // and the screen's offer of more stock is shown. True when it was stored.
    static bool AddItemToWarehouseDirected(const ItemInBag& item);
    // A harvest found the warehouse full: the game pauses and the offer of
    // more stock comes up. Without a screen to offer it, nothing pauses.
    static void CallShowUnlockFeature();
    // The screen's offer of more stock (its own panel), when the scene has the screen.
    static void ShowUnlockFeature();
    // Redraws the screen after the stock changed: the limit worked out again.
    static void SetWarehouseInterface();
    // The screen's close button: the routine "CloseWarehouse" (the screen
    // parked, the game and the HUD back, the detail button's basket, then a
    // level-up banner a sale earned). Registered by that name for the layout.
    void CloseWarehouseByButton();
    engine::Routine CloseWarehouse();
};

}  // namespace Brindle
