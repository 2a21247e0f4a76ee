#pragma once
// The pond panel, opened at the fish board: how many places are taken, one row
// per fish (rows are made once and kept; the spare ones are hidden), and the
// purchase of more places for diamonds. It lives in the HUD
// (Panels/PanelFishPond) and moves itself: shown at y 0 with the HUD slid out,
// parked at y 10000 when closed.
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class FishInfoScript;

class FishPondUIController : public engine::Behaviour {
public:
    static inline FishPondUIController* instance = nullptr;

    // ---- set in the layout ----
    engine::ObjectRef amountSlotLB;     // Text "n/max"
    engine::ObjectRef grid;             // the rows' parent (the scroll view's content)
    std::string fishInfoPF;             // the row template
    engine::ObjectRef scrollView;       // ScrollRect
    engine::ObjectRef buySlotBT;        // Button
    engine::ObjectRef buySlotPopupTrf;  // the buy popup
    engine::ObjectRef buySlotPopupLB;   // its Text
    int slotPerBuy = 5;
    int buySlotPrice = 10;              // diamonds
    int maxSlot = 100;                  // the most places a pond can have
    float rowSpacing = 84.0f;
    FIELDS(amountSlotLB, grid, fishInfoPF, scrollView, buySlotBT, buySlotPopupTrf, buySlotPopupLB, slotPerBuy,
           buySlotPrice, maxSlot, rowSpacing)

    std::vector<FishInfoScript*> fishInfoList;  // the rows made so far

    void Awake() override;
    void OnDestroy() override;

    // Refreshes the panel and, unless a scene change is under way, shows it.
    void Open();
    // Resumes play and parks the panel.
    void Close();
    void OpenBuySlot();
    void CloseBuySlot();
    // Buys slotPerBuy places for buySlotPrice diamonds (the purchase panel when short).
    void BuySlot();
    // The panel's content from the records: button, label, rows, scroll.
    void Refresh();
    // The panel is on screen.
    bool IsShown() const;

private:
    FishInfoScript* rowAt(size_t k);
};

}  // namespace Brindle
