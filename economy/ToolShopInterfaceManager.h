#pragma once
// The tool shop, three tabs on the ShopScreen pattern: the tools and upgrades
// still in its stock (ToolShopProfile.items: a good leaves the stock when
// bought, and the rest of the game treats it as owned), the farm's
// decorations (the animal farm's only once it is open) and the home's rooms
// not yet bought (farm/RenovationManager.h).
#include <map>
#include <string>
#include <vector>

#include "economy/ShopScreen.h"

namespace Brindle {

class ToolShopInterfaceManager : public ShopScreen {
public:
    enum Tab { Tool = 0, Farm = 1, Home = 2 };
    static inline const std::vector<std::string> animalDecorationList = {"Bench", "Box", "Lumber", "Straw",
                                                                         "WaterTank"};
    static inline const std::vector<std::string> disableAnimalDecorationList = {"AnimalWindMill"};
    // Goods that become tools of the hotbar when bought.
    static inline const std::vector<std::string> toolGoods = {"Scarecrow", "DogsHouse", "PickAxe", "Fishing",
                                                              "Watering2"};
    static constexpr int kMaxBagLevel = 4;

    PanelData toolPanel, farmPanel, homePanel;
    engine::ObjectRef tabImg;
    std::vector<std::string> tabSprites;
    FIELDS_WITH_BASE(ShopScreen, toolPanel, farmPanel, homePanel, tabImg, tabSprites)

    std::vector<Item> toolsData, farmDecorationsData, roomsData;
    std::vector<std::string> buyedInThisShopList;

    static inline ToolShopInterfaceManager* Instance = nullptr;
    void Awake() override;
    void OnDestroy() override;
    // The shop opens on its tools tab.
    void Open();
    void ChangeToTool() { if (currentTab != Tool) { ChangeTab(Tool); ChangeTabPicture(); } }
    void ChangeToFarm() { if (currentTab != Farm) { ChangeTab(Farm); ChangeTabPicture(); } }
    void ChangeToHome() { if (currentTab != Home) { ChangeTab(Home); ChangeTabPicture(); } }
    void ChangeTabPicture();
    void GetToolShopReadyToBuy();
    void GetRoomDataReadyToBuy();
    // The item table's row of that id (the first of duplicates); nullptr when none.
    const Item* GetItemById(const std::string& id);
    std::string PanelName() const override { return "ShopTools"; }
    std::string BuyValue() const override { return "Tool"; }
    std::string State() const override { return "ShopTools"; }

protected:
    std::string DragState() const override { return "tool"; }
    std::string CloseName() const override { return "CloseToolShop"; }
    bool Enabled() const override;
    std::vector<PanelData*> TabData() override { return {&toolPanel, &farmPanel, &homePanel}; }
    void UpdateGoods() override;
    int GoodsCount(int tab) const override;
    void FillCell(ShopButtonInfoScript& cell, int tab, int i) override;
    void BuyItem(ShopButtonInfoScript& cell) override;
    void Deliver(int buyingAmount, const std::string& id) override;
    void AfterClose() override;

private:
    const std::vector<Item>& goods(int tab) const;
    std::map<std::string, Item> idToItemDict;
};

}  // namespace Brindle
