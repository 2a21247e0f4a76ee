#pragma once
// The village's special-items shop: the boosters of SpecialItemsConfig for
// diamonds, through the shared buy dialog, one unit into the bag at a time.
// Fifteen cells are made once when the scene starts; cells past the end of
// the table stay empty and take no drag. The shop moves a panel of its own
// (local y 0 shown, 10000 parked); the HUD's router opens and closes it.
#include <string>

#include "economy/ShopScreen.h"

namespace Brindle {

class SpecialItemsShopInterfaceManager : public ShopScreen {
public:
    engine::ObjectRef panelTrf;  // the shop's own panel
    FIELDS_WITH_BASE(ShopScreen, panelTrf)

    static inline SpecialItemsShopInterfaceManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void ShowShopInterface();
    void HideShopInterface();
    bool IsShown() const;

    std::string PanelName() const override { return "SpecialItemsShop"; }
    std::string BuyValue() const override { return "SpecialItems"; }
    std::string State() const override { return "SpecialItemsShop"; }

protected:
    std::string DragState() const override { return "true"; }
    std::string CloseName() const override { return "CloseShop"; }
    int GoodsCount(int tab) const override;
    void FillCell(ShopButtonInfoScript& cell, int tab, int i) override;
    void BuyItem(ShopButtonInfoScript& cell) override;
    void Deliver(int buyingAmount, const std::string& id) override;
    void MoveOut() override { HideShopInterface(); }
    void AfterClose() override { HideShopInterface(); }
};

}  // namespace Brindle
