#pragma once
// The bed in the house: the HUD's "HouseDialog" panel asks whether to sleep
// (confirm and cancel). The first confirm turns it into the end-of-day
// message with only OK; the second starts the end-of-day chain (the year-end
// verdict on the year's last day, else the orders, the loan and the tip).
// The second confirm acts once: further presses while the screen fades do
// nothing. One in the house scene; the action button facing "House" opens it.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class SkipDayDialog : public engine::Behaviour {
public:
    // ---- set in the scene ----
    engine::ObjectRef label;          // Text
    engine::ObjectRef confirmButton;  // confirm, later OK
    engine::ObjectRef cancelButton;
    engine::ObjectRef preEndDayFade;  // not used by the panel's own operations
    engine::ObjectRef panel;          // the panel (the HUD's bed panel)
    FIELDS(label, confirmButton, cancelButton, preEndDayFade, panel)

    // The panel shows the end-of-day message (its second stage).
    bool isShowEndDayDialog = false;

    static SkipDayDialog* instance;
    static SkipDayDialog* Instance() { return instance; }

    // Opens the bed panel through the HUD (the action button facing "House").
    static void ShowDialog();
    // The confirm (later OK) button.
    void SkipDay();
    // The cancel button: parks the panel and gives play back.
    void CloseDialog();

    void Start() override;
    void OnDestroy() override;

    // ---- what is on screen (the harness reads it) ----
    bool IsShown() const;
    // The question has both buttons; the message only OK.
    bool IsQuestion() const { return !isShowEndDayDialog; }
    bool HasStarted() const { return started_; }
    std::string ShownText() const;
    std::string ShownKey() const { return isShowEndDayDialog ? "EndDay" : "SkipDay"; }

private:
    void setLabel(const std::string& key);
    bool started_ = false;
};

}  // namespace Brindle
