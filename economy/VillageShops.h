#pragma once
// The village's shop screens, one family on the ShopScreen pattern: seeds,
// medicines, animals, the market (cooking ingredients for the fridge), the
// food shop (food, kitchenware and seasonings in three tabs) and the active
// mine's shop (pickaxe and bomb credits, and the sale of mined gold). Each
// sits on its panel of the HUD (resources/Template/HUD/PanelShop*.json).
#include <string>
#include <vector>

#include "economy/ShopScreen.h"

namespace Brindle {

// A stack list's first stack of that id; nullptr when none.
ItemInBag* StackOf(std::vector<ItemInBag>& list, const std::string& id);
// Adds the amount to the first stack of the good, or appends a new stack.
void AddToStack(std::vector<ItemInBag>& list, const ItemInBag& good, int amount);

class SeedShopInterfaceManager : public ShopScreen {
public:
    FIELDS_WITH_BASE(ShopScreen)
    static inline SeedShopInterfaceManager* instance = nullptr;
    void Awake() override;
    void OnDestroy() override;
    std::string PanelName() const override { return "ShopSeeds"; }
    std::string BuyValue() const override { return "Seed"; }
    std::string State() const override { return "ShopSeeds"; }

protected:
    std::string DragState() const override { return "seed"; }
    std::string CloseName() const override { return "CloseSeedShop"; }
    int GoodsCount(int tab) const override;
    void FillCell(ShopButtonInfoScript& cell, int tab, int i) override;
    void BuyItem(ShopButtonInfoScript& cell) override;
    void Deliver(int buyingAmount, const std::string& id) override;
};

class MedicineShopInterfaceManager : public ShopScreen {
public:
    FIELDS_WITH_BASE(ShopScreen)
    static inline MedicineShopInterfaceManager* instance = nullptr;
    void Awake() override;
    void OnDestroy() override;
    std::string PanelName() const override { return "ShopMedicine"; }
    std::string BuyValue() const override { return "Medicine"; }
    std::string State() const override { return "ShopMedicine"; }

protected:
    std::string DragState() const override { return "medicine"; }
    std::string CloseName() const override { return "CloseMedicineShop"; }
    int GoodsCount(int tab) const override;
    void FillCell(ShopButtonInfoScript& cell, int tab, int i) override;
    void BuyItem(ShopButtonInfoScript& cell) override;
    void Deliver(int buyingAmount, const std::string& id) override;
};

class AnimalShopInterfaceManager : public ShopScreen {
public:
    FIELDS_WITH_BASE(ShopScreen)
    static inline AnimalShopInterfaceManager* instance = nullptr;
    void Awake() override;
    void OnDestroy() override;
    std::string PanelName() const override { return "ShopAnimal"; }
    std::string BuyValue() const override { return "Animal"; }
    std::string State() const override { return "ShopAnimal"; }

protected:
    std::string DragState() const override { return "animal"; }
    std::string CloseName() const override { return "CloseAnimalShop"; }
    int GoodsCount(int tab) const override;
    void FillCell(ShopButtonInfoScript& cell, int tab, int i) override;
    void BuyItem(ShopButtonInfoScript& cell) override;
    // The buy dialog places the animal itself.
    void Deliver(int, const std::string&) override {}
};

class MarketInterfaceManager : public ShopScreen {
public:
    FIELDS_WITH_BASE(ShopScreen)
    static inline MarketInterfaceManager* instance = nullptr;
    std::vector<Item> itemList;  // every ingredient with a price
    void Awake() override;
    void OnDestroy() override;
    std::string PanelName() const override { return "Market"; }
    std::string BuyValue() const override { return "Market"; }
    std::string State() const override { return "Market"; }

protected:
    std::string DragState() const override { return "item"; }
    std::string CloseName() const override { return "CloseMarket"; }
    void UpdateGoods() override;
    int GoodsCount(int tab) const override { return tab == 0 ? static_cast<int>(itemList.size()) : 0; }
    void FillCell(ShopButtonInfoScript& cell, int tab, int i) override;
    void BuyItem(ShopButtonInfoScript& cell) override;
    void Deliver(int buyingAmount, const std::string& id) override;
};

class FoodShopInterfaceManager : public ShopScreen {
public:
    enum Tab { Food = 0, Kitchenware = 1, Sesoning = 2 };
    static inline const std::vector<std::string> disabledKitchenwares = {"Whisk", "Mixer", "Roaster"};
    static constexpr const char* kKitchen = "r_kitchen01";

    PanelData foodPanel, kitchenwarePanel, seasoningPanel;
    FIELDS_WITH_BASE(ShopScreen, foodPanel, kitchenwarePanel, seasoningPanel)
    std::vector<Item> foodsData, kitchenwaresData, seasoningsData;

    static inline FoodShopInterfaceManager* instance = nullptr;
    void Awake() override;
    void OnDestroy() override;
    // The shop opens on its food tab.
    void Open();
    std::string PanelName() const override { return "ShopFood"; }
    std::string BuyValue() const override { return "Food"; }
    std::string State() const override { return "FoodShop"; }
    // The kitchen room is bought and finished.
    static bool KitchenReady();

protected:
    std::string DragState() const override { return "food"; }
    std::string CloseName() const override { return "CloseFoodShop"; }
    bool Enabled() const override;
    std::vector<PanelData*> TabData() override { return {&foodPanel, &kitchenwarePanel, &seasoningPanel}; }
    void UpdateGoods() override;
    int GoodsCount(int tab) const override;
    void FillCell(ShopButtonInfoScript& cell, int tab, int i) override;
    void BuyItem(ShopButtonInfoScript& cell) override;
    void Deliver(int buyingAmount, const std::string& id) override;

private:
    const std::vector<Item>& goods(int tab) const;
};

class ActiveMineShopInterfaceManager : public ShopScreen {
public:
    engine::ObjectRef panelTrf;      // the shop's own panel: local y 0 shown, 10000 parked
    engine::ObjectRef sellPanelTtf;  // the gold sale panel
    engine::ObjectRef sellButton;
    engine::ObjectRef sellGoldText;
    int goldPrice = 20;              // money per unit of gold
    FIELDS_WITH_BASE(ShopScreen, panelTrf, sellPanelTtf, sellButton, sellGoldText, goldPrice)

    static inline ActiveMineShopInterfaceManager* instance = nullptr;
    ActiveMineShopInterfaceManager() { maxItem = 2; }
    void Awake() override;
    void OnDestroy() override;
    void ShowShopInterface();
    void HideShopInterface();
    void ShowSellInterface();
    void HideSellInterface();
    std::string SetSellDialog() const;
    void SellGold();
    std::string PanelName() const override { return "ActiveMineItemShop"; }
    std::string BuyValue() const override { return "ActiveMineShop"; }
    std::string State() const override { return "ActiveMineShop"; }
    // The shop's panel is on screen.
    bool IsShown() const;

protected:
    std::string DragState() const override { return "true"; }
    std::string CloseName() const override { return "CloseShop"; }
    int GoodsCount(int tab) const override;
    void FillCell(ShopButtonInfoScript& cell, int tab, int i) override;
    void BuyItem(ShopButtonInfoScript& cell) override;
    void Deliver(int buyingAmount, const std::string& id) override;
    void MoveOut() override { HideShopInterface(); }
    void AfterClose() override { HideShopInterface(); }
    void placeButtons(bool dragging) override;
};

}  // namespace Brindle
