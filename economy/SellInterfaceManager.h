#pragma once
// The sell dialog of the warehouse: a stack dropped on the warehouse's sell
// button comes here; the player picks how many units (the arrows wrap over
// 1 .. the stack), the price grows with the overcharge skill, and confirming
// pays through the wallet (the coin booster counts), takes the units out of
// the warehouse, reports the sale and grants experience per unit.
#include <string>

#include "data/records/GoodsProfiles.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class SellInterfaceManager : public engine::Behaviour {
public:
    engine::ObjectRef spriteItemImage;
    engine::ObjectRef labelDetail, labelName, labelAmount, labelPrice;
    FIELDS(spriteItemImage, labelDetail, labelName, labelAmount, labelPrice)

    int amount = 1;
    int price = 0;
    std::string itemID;
    int itemAmount = 0;     // units in the stack
    int itemSellPrice = 0;  // a good without a row sells at 0

    static inline SellInterfaceManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void SetInterface(const ItemInBag& item);
    void SetSellingPrice();
    void AddAmountSelling();
    void SubtractAmountSelling();
    void ConfirmSelling();
    void CancelSelling();

    // trunc((1 + overcharge) x amount x unit) in 32-bit floats.
    static int SellingPrice(int unitPrice, int amount, float overcharge);
    static int AmountUp(int amount, int stack) { return amount < stack ? amount + 1 : 1; }
    static int AmountDown(int amount, int stack) { return amount >= 2 ? amount - 1 : stack; }
};

// The pointer hand over the sell dialog in the tutorial (its animation alternates the two).
class SellItem : public engine::Behaviour {
public:
    engine::ObjectRef finger, fingerHit;
    FIELDS(finger, fingerHit)
    void Awake() override;
    void ShowFinger();
    void ShowFingerHit();
};

}  // namespace Brindle
