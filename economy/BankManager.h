#pragma once
// The village bank: one loan at a time, in steps of 1000 up to a ceiling of
// 1000 per 100 fame, with 10 % interest, due 15 game days after it is taken.
// The player repays it at the bank; a day that ends with the loan overdue
// collects principal and interest at once (into a negative balance if need be)
// and takes the interest off fame as well.
//
// One object in every gameplay scene (the HUD template brings it, with the
// bank panel's content and the overdue notice), so the loan check runs
// wherever a day ends. The bank panel is the HUD's "Bank" panel; its opening
// runs SetupLoanPanel.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

struct ProfileSlot;

class BankManager : public engine::Behaviour {
public:
    // ---- set in the layout ----
    engine::ObjectRef moneyLabel, interestLabel;   // Texts: principal and interest lines
    engine::ObjectRef upPriceBT, downPriceBT;      // Buttons: one step more or less
    engine::ObjectRef confirmBT, confirmLabel;     // Button and its Text ("CONFIRM" / "PAY")
    engine::ObjectRef cancelBT;                    // Button
    engine::ObjectRef detailBankLabel;             // Text
    engine::ObjectRef warningPanel, warningLabel;  // the overdue notice and its Text
    engine::ObjectRef warningButton;               // the notice's OK
    int principleValue = 1000;
    int interestPercent = 10;
    FIELDS(moneyLabel, interestLabel, upPriceBT, downPriceBT, confirmBT, confirmLabel, cancelBT, detailBankLabel,
           warningPanel, warningLabel, warningButton, principleValue, interestPercent)

    // The panel is in borrowing mode (else repaying).
    bool isLoan = true;
    // The sums shown.
    int principle = 1000;
    int interest = 100;
    // The day-end path the overdue notice interrupted ("EndDay", "SkipDay",
    // "Pass2Day"); its close carries that path on.
    std::string continueState = "EndDay";

    static BankManager* instance;
    static BankManager* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    // Prepares the bank panel as it opens: repaying mode with an open loan, else borrowing mode.
    void SetupLoanPanel();
    // The panel's four buttons, told apart by the pressed button's object.
    void LoanButton(engine::GameObject* pressed);
    void UpdateLoan(int value);
    // Up is usable below the fame ceiling, down above one step.
    void CheckFameToLoanMoneyBT();
    void LoanMoney();
    void PayMoney();
    // The cancel button: closes the bank and brings the day's music back.
    void CloseBank();

    // True when a loan is open and its due date, as an ordered (year, season,
    // day), lies before today plus the days now passing.
    static bool IsLoanOver(int days);
    // The due date of a loan taken today: 15 days on.
    static void DueDate(const ProfileSlot& today, int& day, int& season, int& year);
    // Collects the overdue loan at once and shows the notice; its close goes
    // on with the day-end path named.
    static void SetupWarning(const std::string& dayEndState);
    // The notice's OK: parks it and continues the day-end chain.
    void CloseWarning();

    // ---- what is on screen (the harness reads it) ----
    bool IsWarningShown() const;
    std::string WarningText() const;

private:
    static void PayAndDeleteFame();
    void setText(const engine::ObjectRef& ref, const std::string& text);
    void setButton(const engine::ObjectRef& ref, bool shown, bool usable);
};

}  // namespace Brindle
