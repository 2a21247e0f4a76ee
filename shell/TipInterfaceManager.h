#pragma once
// The tip between days: the last screen before the calendar advances. The
// day-end chain sets its `state` and fills it (SetText: a random hint of
// TipConfig, its OK parked for 3 s); the HUD shows it (ShowTip saves first);
// OK advances the calendar the way the chain prepared: one day ("EndDay"),
// the rest of the day after the bed ("SkipDay") or two days after a faint
// ("Falling"). OK acts once per showing.
//
// On the HUD's tip panel (the "Tip" panel row) of every gameplay scene.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class TipInterfaceManager : public engine::Behaviour {
public:
    static constexpr float kOkDelay = 3.0f;
    static constexpr float kOkShownY = -176.0f;

    // ---- set in the layout ----
    engine::ObjectRef label;     // the hint (Text)
    engine::ObjectRef buttonOk;  // the OK button
    FIELDS(label, buttonOk)

    // "none", "EndDay", "SkipDay" or "Falling".
    std::string state = "none";

    static TipInterfaceManager* instance;
    static TipInterfaceManager* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    // The tip of a draw from 0 to 99: entry draw mod the table's size; "" for
    // an empty table (the tip is then empty, its OK still comes).
    static std::string TipFor(int draw);
    // A drawn tip's text.
    static std::string RandomTipText();

    // Picks and shows a tip; OK is parked for 3 s (real time).
    void SetText();
    void SetState(const std::string& tipState) { state = tipState; }
    // The OK button.
    void CloseTip();

    // ---- what is on screen (the harness reads it) ----
    bool IsShown() const;
    bool CanPressOk() const;
    std::string ShownText() const;
    const std::string& ShownKey() const { return key_; }

private:
    engine::Routine ShowOkLater();
    std::string key_;
    bool closed_ = false;
};

}  // namespace Brindle
