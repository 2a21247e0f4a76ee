#pragma once
// The one-button message box of every gameplay scene (the HUD template brings
// it). A caller puts in a text and names a state (`shopText`); the OK button
// (`CloseDialog`) acts on that state: it re-shows the shop or screen the
// message came from, resumes play, or carries on one of the clock's chains
// (the end of the day, the year-end verdict, the morning's messages).
//
// Every show operation replaces the text and the state of a message still on
// screen: the last one wins.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class WarningDialog : public engine::Behaviour {
public:
    // ---- set in the layout ----
    engine::ObjectRef label;          // the message (Text)
    engine::ObjectRef dialog;         // the box: y 0 shown, y 10000 parked
    engine::ObjectRef okButton;       // its one button
    engine::ObjectRef preEndDayFade;  // the cover between the day's last checks and the tip
    FIELDS(label, dialog, okButton, preEndDayFade)

    // The state OK acts on: a shop's name, "Warning", "EndDay", ...
    std::string shopText = "Warning";
    // The year-end verdict was reached from the bed rather than from the clock.
    bool isSkip = false;

    static WarningDialog* instance;
    static WarningDialog* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    // ---- show operations ----
    void ShowDialog(const std::string& shopState, const std::string& textId);
    void ShowDialog(const std::string& textId);  // state "Warning"
    void ShowDialogAnimalDied(const std::string& text);
    void ShowDialogPlantWrongSeason(const std::string& text, int count);
    void ShowDialogAnimalSold(const std::string& textId, int total);
    void ShowDialogStableFull(const std::string& textId);
    void ShowDialogSelling(const std::string& shopState, const std::string& textId, const std::string& itemTextId);
    void ShowDialogBuying(const std::string& shopState, const std::string& textId, const std::string& itemTextId,
                          int amount);
    void ShowDialogBuyingStock(const std::string& shopState, const std::string& textId, const std::string& itemTextId);
    // The text key comes first here.
    void ShowDialogFullItem(const std::string& textId, const std::string& shopState);
    void ShowDialogDisaster(const std::string& disasterId);
    // key: the text key it was made from, for whoever reads the screen ("" for none).
    void ShowDialogCloseShop(const std::string& text, const std::string& key = "");
    void ShowDialogCloseBankShop(const std::string& text);
    void ShowDialogFallingDown();
    void ShowDialogEndDay();
    // "YearObjective" with this year's announced target.
    void ShowObjectiveAlert();
    // A text whose "[fame]" becomes this year's target.
    void ShowObjectiveAlert(const std::string& text);
    // entry "skip" when the bed led here, "endday" when the clock did.
    void ShowEndYearDialog(const std::string& text, const std::string& entry);
    // The verdict over the message already on screen (the box is not moved);
    // a completed year pays its reward.
    void ShowEndYearReward();

    void ActivePreFadeScreen();
    // Puts a random tip into the label without showing the box or changing the state.
    void ShowTip();
    // The OK button.
    void CloseDialog();
    // Parks the box and gives play back (time scale 1, the HUD in).
    void CloseAndResume();
    // The day-end chain's checks (the day's list, DayMoment::Evening): the
    // accepted orders age by that many days; a loan due within loanDays shows
    // the bank's warning, else the late orders are shown, in that day-end state.
    static void DayEndChecks(int days, int loanDays, const std::string& state);

    // ---- what is on screen (the harness reads it) ----
    bool IsShown() const;
    std::string ShownText() const;
    // The key the message was made from; "" for a text handed in finished.
    const std::string& ShownKey() const { return key_; }

private:
    void show(const std::string& text, const std::string& state, const std::string& key);
    void setLabel(const std::string& text);
    void hide();
    void resume();
    void reshow(const char* operation);
    // The chains after the year-end verdict, the end of the day and a faint.
    void afterVerdict();
    void afterEndDay();
    void afterFalling();

    std::string key_;
};

}  // namespace Brindle
