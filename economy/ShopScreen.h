#pragma once
// The pattern every shop screen that sells through the buy dialog follows:
// a grid (or a few tabs of grids) of item cells; dragging a cell swaps the
// close button for the buy button; dropping the cell on the buy button
// either refuses (the panel moves out, the warning dialog tells why and its
// state brings the shop back) or opens the buy dialog; the dialog hands the
// goods back through BuyingItem; the close button resumes play.
//
// A shop derives from it and answers the questions below: its drag state,
// its buy-dialog value, its HUD panel, its goods per tab, and what a drop and
// a delivery do. The grids pad to whole screenfuls (`maxItem` cells each).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/BuyInterfaceManager.h"
#include "economy/ShopButtonInfoScript.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class GameInterfaceManager;

class ShopScreen : public engine::Behaviour, public BuyingShop {
public:
    // The buy and close buttons share one place: the shown one at y -240.
    static constexpr float kButtonY = -240.0f;
    // Cells per row of a grid and the distance from one cell to the next.
    static constexpr int kColumns = 5;
    static constexpr float kCellStep = 124.0f;
    // A screenful's cells, whatever a layout says (a grid is a few screenfuls at most).
    static constexpr int kMaxScreenful = 60;

    // One tab of the screen (a shop without tabs has one, on `panelParent`).
    struct PanelData {
        engine::ObjectRef panel;   // the tab's panel, parked at 10000 while another tab shows
        engine::ObjectRef group;   // the parent of its cells
        float defaultPanelY = 0.0f;
        std::vector<ShopButtonInfoScript*> itemsList;
        FIELDS(panel, group, defaultPanelY)
    };

    // ---- set in the layout ----
    engine::ObjectRef panelParent;  // the cells' parent of a shop without tabs
    std::string slotShopPF;         // the cell template
    engine::ObjectRef buyButton, closeButton;
    int maxItem = 15;
    FIELDS(panelParent, slotShopPF, buyButton, closeButton, maxItem)

    // ---- the screen's state ----
    std::string areaName = "none";
    std::string selected = "none";
    int currentTab = 0;

    void Awake() override;
    void OnDestroy() override;

    // The drop on the buy button (a cell's drag item).
    void Drop(DragDropItem* item);
    // The cell that was dropped on the buy button; nullptr when none (or gone).
    ShopButtonInfoScript* CurrentButton() const;
    // The begin-drag and end-drag handlers of the cells.
    void SelectItem(engine::GameObject* cell);
    void FinishedSelect();
    // The buy dialog's delivery: the goods for amount > 0, then the drag state ends.
    void BuyingItem(int buyingAmount, const std::string& id) override;
    // The close button: play resumes.
    void CloseShop();
    // Rebuilds every tab's grid from the shop's goods.
    void SetInterface();
    // Shows that tab (its panel at its resting height, the others parked).
    void ChangeTab(int tab);

    // The cells of a tab, in order (for the harness and tests).
    const std::vector<ShopButtonInfoScript*>& Cells(int tab = 0) const;
    // The first cell (of any tab) showing that good; nullptr when none.
    ShopButtonInfoScript* CellOf(const std::string& id) const;
    int TabCount() const { return static_cast<int>(tabs_.size()); }
    // The tab that holds that cell; -1 when none.
    int TabOf(const ShopButtonInfoScript* cell) const;
    // The cells a tab of n goods needs: maxItem when empty, else n rounded up to whole screenfuls.
    static int getLength(int goods, int perScreen);
    // The HUD panel row of this shop ("ShopSeeds").
    virtual std::string PanelName() const = 0;
    // The buy dialog's shop value ("Seed").
    virtual std::string BuyValue() const = 0;
    // The warning dialog's state that brings the shop back ("ShopSeeds").
    virtual std::string State() const = 0;

    // Every shop screen of the scene.
    static const std::vector<ShopScreen*>& All();

protected:
    // The cells' drag state while dragged ("seed").
    virtual std::string DragState() const = 0;
    // The operation name the close button's layout calls ("CloseSeedShop").
    virtual std::string CloseName() const = 0;
    // Whether the shop does anything in this scene (tutorial scenes: no).
    virtual bool Enabled() const { return true; }
    // The goods of a tab, and the cell showing good i (nullptr past the end).
    virtual int GoodsCount(int tab) const = 0;
    virtual void FillCell(ShopButtonInfoScript& cell, int tab, int i) = 0;
    // A drop of a cell that shows a good: refuse or open the dialog.
    virtual void BuyItem(ShopButtonInfoScript& cell) = 0;
    // The goods of a confirmed purchase (amount > 0).
    virtual void Deliver(int buyingAmount, const std::string& id) = 0;
    // After the close: play is back.
    virtual void AfterClose() {}
    // Gathers the goods before the grids are built.
    virtual void UpdateGoods() {}
    // The tabs (set up in the derived class's fields); empty: one tab on panelParent.
    virtual std::vector<PanelData*> TabData() { return {}; }

    // Moves the shop's panel out and tells why in the warning dialog (its state brings the shop back).
    void Refuse(const std::string& key);
    // Opens the buy dialog for the dropped cell: `fill` sets it up.
    void OpenBuying(const std::function<void(BuyInterfaceManager&)>& fill);
    // The shop's panel moved out of sight (the HUD's move-out operation).
    virtual void MoveOut();
    virtual void placeButtons(bool dragging);

    struct Tab {
        PanelData* data = nullptr;  // nullptr: the shop's panelParent
        PanelData own;
    };
    std::vector<Tab> tabs_;
    std::weak_ptr<engine::Component> currentButton_;
    bool built_ = false;

private:
    void buildTab(Tab& tab, int index);
    engine::GameObject* groupOf(Tab& tab);
};

}  // namespace Brindle
