/*
 * Lends the player one loan and takes it back, either at the bank or when a day ends with it
 * overdue. Opening the Bank panel runs SetupLoanPanel, and its buttons all go through LoanButton.
 * The sums on the panel live in this object and reach the profile's Loan only when the player
 * confirms. The day-end hook asks IsLoanOver and then calls SetupWarning, which work from the
 * profile and so need no bank object. The notice remembers the interrupted day-end path until
 * CloseWarning resumes it.
 */
#include "economy/BankManager.h"

#include <algorithm>
#include <tuple>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "shell/DaySteps.h"
#include "shell/MoneyManager.h"
#include "engine/base/Log.h"
#include "engine/core/Hook.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "shell/WarningDialog.h"
#include "village/NpcDialogInterfaceManager.h"
#include "village/OrderWarning.h"

namespace Brindle {

// Set by Awake and null while no bank object exists, so users have to check it.
BankManager* BankManager::instance = nullptr;

namespace {
// The notice is shown and hidden by moving it vertically, not by switching it off. IsWarningShown
// compares against this exact value.
constexpr float kShown = 0.0f;
constexpr float kParked = 10000.0f;
constexpr int kDaysToRepay = 15;
constexpr int kDaysInSeason = 30;
constexpr int kSeasons = 3;

// The bank panel's opening prepares it.
const engine::FillHook fillOpen(GameInterfaceManager::Step("Bank", PanelOp::Open), [](GameInterfaceManager&) {
    if (BankManager::instance) BankManager::instance->SetupLoanPanel();
});
// The banker's greeting below fame 100 closes the bank again.
const engine::FillHook fillClose(NpcDialogInterfaceManager::Hooks::BankManager_CloseBank, [] {
    BankManager* bank = BankManager::Instance();
    if (bank) bank->CloseBank();
    return bank != nullptr;
});

// The principal alone marks an open loan; the interest is not looked at.
bool hasLoan(const ProfileSlot& s) { return s.Loan.Principle > 0; }

// A date moved on by some days: 30 days a season, three seasons a year.
std::tuple<int, int, int> later(int year, int season, int day, int days) {
    // Turns the date into a count of days from zero, which is why the 1-based day loses one. Year
    // 0, season 2, day 20 plus 15 gives 60 + 19 + 15 = 94, which splits back into day 5 of season
    // 0 in year 1.
    int index = ((year * kSeasons) + season) * kDaysInSeason + (day - 1) + days;
    const int d = index % kDaysInSeason + 1;
    index /= kDaysInSeason;
    return {index / kSeasons, index % kSeasons, d};
}
}  // namespace

void BankManager::Awake() {
    instance = this;
    auto wire = [this](const engine::ObjectRef& ref, std::function<void()> f) {
        engine::GameObject* o = ref.Resolve(gameObject);
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) b->onClick.AddListener(std::move(f));
    };
    // The lambda copies the pointer to the member, not the loop variable's address, so it stays
    // valid as long as this object does.
    for (const engine::ObjectRef* ref : {&upPriceBT, &downPriceBT, &confirmBT, &cancelBT})
        wire(*ref, [this, ref] { LoanButton(ref->Resolve(gameObject)); });
    wire(warningButton, [this] { CloseWarning(); });
    RegisterMethod("CloseBank", [this] { CloseBank(); });
    RegisterMethod("CloseWarning", [this] { CloseWarning(); });
}

void BankManager::OnDestroy() {
    // When another bank object has already taken over, its pointer must not be cleared by the old
    // one going away.
    if (instance == this) instance = nullptr;
}

void BankManager::setText(const engine::ObjectRef& ref, const std::string& text) {
    engine::GameObject* o = ref.Resolve(gameObject);
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = text;
}

void BankManager::setButton(const engine::ObjectRef& ref, bool shown, bool usable) {
    engine::GameObject* o = ref.Resolve(gameObject);
    if (!o) return;
    o->SetActive(shown);
    if (auto* b = o->GetComponent<engine::Button>()) b->interactable = usable;
}

// ---- the panel ----

void BankManager::UpdateLoan(int value) {
    // The value is a change, not a new total, so a caller that wants an exact sum has to zero
    // principle first.
    principle += value;
    // Multiplying before dividing keeps the integer result exact for longer: 10 * 1550 / 100 is
    // 155, while dividing first would give 150.
    interest = interestPercent * principle / 100;
    setText(moneyLabel, TextManager::GetText("BankLoan") + " : " + std::to_string(principle));
    setText(interestLabel, TextManager::GetText("BankInterest") + " : " + std::to_string(interest));
    setText(detailBankLabel, TextManager::GetText("BankDetail"));
}

void BankManager::CheckFameToLoanMoneyBT() {
    const ProfileSlot* s = DataManager::Slot();
    const int fame = s ? s->Fame : 0;
    // The ceiling is 10 % of 1000 per 100 fame; at or past it the up button stops.
    const int ceiling = static_cast<int>(fame * 0.01) * 100;
    // With 250 fame the ceiling is 200. A principal of 1000 bears 100, so one more step is
    // allowed; at 2000 the interest reaches 200 and the button stops.
    setButton(upPriceBT, true, interest < ceiling);
    setButton(downPriceBT, true, principle > principleValue);
}

void BankManager::SetupLoanPanel() {
    const ProfileSlot* s = DataManager::Slot();
    // Clears what the last visit left, since UpdateLoan adds to it.
    principle = 0;
    interest = 0;
    if (s && hasLoan(*s)) {
        isLoan = false;
        setText(confirmLabel, TextManager::GetText("PAY"));
        setButton(upPriceBT, false, false);
        setButton(downPriceBT, false, false);
        UpdateLoan(s->Loan.Principle);
        // Confirm is hidden, not just greyed out, when the money does not cover principal and
        // interest. PayMoney makes no such check itself.
        setButton(confirmBT, MoneyManager::CanBuy(s->Loan.Principle + s->Loan.Interest), true);
        return;
    }
    isLoan = true;
    setButton(confirmBT, true, true);
    setText(confirmLabel, TextManager::GetText("CONFIRM"));
    UpdateLoan(principleValue);
    CheckFameToLoanMoneyBT();
}

void BankManager::DueDate(const ProfileSlot& today, int& day, int& season, int& year) {
    // Day 15 still falls due on day 30 of the same season, while day 16 moves to day 1 of the
    // next. Past season 2 the count returns to 0 and the year goes up.
    if (today.Day > kDaysToRepay) {
        day = today.Day - kDaysToRepay;
        season = today.Season + 1;
        year = today.Year;
        if (season > 2) {
            season = 0;
            ++year;
        }
    } else {
        day = today.Day + kDaysToRepay;
        season = today.Season;
        year = today.Year;
    }
}

void BankManager::LoanMoney() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->Loan.Principle = principle;
    s->Loan.Interest = interest;
    // The slot is both the input and the owner of the outputs. That works because DueDate reads
    // only today's date and never the Loan fields it writes.
    DueDate(*s, s->Loan.Day, s->Loan.Season, s->Loan.Year);
    MoneyManager::AddMoney(s->Loan.Principle, false);
    DataManager::SaveProfile();
}

void BankManager::PayMoney() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    // The sum has to be taken before ResetLoan clears the loan.
    MoneyManager::RemoveMoney(s->Loan.Principle + s->Loan.Interest);
    s->Loan.ResetLoan();
    DataManager::SaveProfile();
}

void BankManager::LoanButton(engine::GameObject* pressed) {
    // An unresolved button reference is null too, so a null press would otherwise match it.
    if (!pressed) return;
    if (pressed == upPriceBT.Resolve(gameObject)) {
        UpdateLoan(principleValue);
        CheckFameToLoanMoneyBT();
    } else if (pressed == downPriceBT.Resolve(gameObject)) {
        UpdateLoan(-principleValue);
        CheckFameToLoanMoneyBT();
    } else if (pressed == confirmBT.Resolve(gameObject)) {
        ProfileSlot* s = DataManager::Slot();
        if (!s) return;
        std::string message;
        if (isLoan) {
            // Runs before the message is built, because the due date shown there is written by
            // this call.
            LoanMoney();
            message = TextManager::GetText("BankShop_Loan");
            message = TextManager::Replace(message, "[money]", std::to_string(principle));
            message = TextManager::Replace(message, "[day]", std::to_string(s->Loan.Day));
            message = TextManager::Replace(message, "[season]", std::to_string(TimeManager::SeasonInt(s->Loan.Season)));
            message = TextManager::Replace(message, "[year]", std::to_string(s->Loan.Year + 2011));
        } else {
            // Built before PayMoney, which resets the sums it quotes.
            message = TextManager::Replace(TextManager::GetText("BankShop_Pay"), "[money]",
                                           std::to_string(s->Loan.Principle + s->Loan.Interest));
            PayMoney();
        }
        if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->MoveOutPanel("Bank");
        if (WarningDialog* dialog = WarningDialog::Instance()) dialog->ShowDialogCloseBankShop(message);
    } else if (pressed == cancelBT.Resolve(gameObject)) {
        CloseBank();
    }
}

void BankManager::CloseBank() {
    // Comes before the HUD check, so game time returns to normal speed even without a HUD.
    engine::Time::timeScale = 1.0f;
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->ClosePanel("Bank");
        hud->ShowDefaultInterface();
    }
    TimeManager::SetSoundBGM();
}

// ---- the day-end check ----

bool BankManager::IsLoanOver(int days) {
    const ProfileSlot* s = DataManager::Slot();
    if (!s || !hasLoan(*s)) return false;
    const auto due = std::make_tuple(s->Loan.Year, s->Loan.Season, s->Loan.Day);
    // Tuples compare year, then season, then day. The test is strict: with one day passing, a loan
    // due on day 16 is not over on day 15, but is on day 16.
    return due < later(s->Year, s->Season, s->Day, days);
}

void BankManager::PayAndDeleteFame() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    MoneyManager::RemoveMoney(s->Loan.Principle + s->Loan.Interest);
    // Fame stops at zero: 150 fame less 200 interest leaves 0.
    s->Fame = std::max(0, s->Fame - s->Loan.Interest);
    s->Loan.ResetLoan();
    DataManager::SaveProfile();
}

void BankManager::SetupWarning(const std::string& dayEndState) {
    // Collects before looking for the notice, so the debt is settled whether or not the scene can
    // show it.
    PayAndDeleteFame();
    if (!instance) {
        // Without the notice the chain still goes on: the debt is collected either way.
        engine::Log::Warning("BankManager: the scene has no overdue notice; the loan was collected without it");
        OrderWarning::ShowDayEndWarnings(dayEndState);
        return;
    }
    instance->continueState = dayEndState;
    instance->setText(instance->warningLabel, TextManager::GetText("BankWarning"));
    engine::GameObject* notice = instance->warningPanel.Resolve(instance->gameObject);
    if (auto* r = notice ? engine::RectTransform::Of(notice) : nullptr) UIExtensions::SetAnchoredPositionY(*r, kShown);
}

void BankManager::CloseWarning() {
    engine::Log::Info("SetupWarning");
    engine::GameObject* notice = warningPanel.Resolve(gameObject);
    if (auto* r = notice ? engine::RectTransform::Of(notice) : nullptr) UIExtensions::SetAnchoredPositionY(*r, kParked);
    // Continues with the path SetupWarning stored, after the notice has been moved away.
    OrderWarning::ShowDayEndWarnings(continueState);
}

bool BankManager::IsWarningShown() const {
    engine::GameObject* notice = warningPanel.Resolve(gameObject);
    auto* r = notice ? engine::RectTransform::Of(notice) : nullptr;
    return r && r->anchoredPosition.y == kShown && notice->activeInHierarchy();
}

std::string BankManager::WarningText() const {
    engine::GameObject* o = warningLabel.Resolve(gameObject);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    // A missing label gives an empty string.
    return t ? t->text : "";
}

// The day's step (shell/DaySteps.h): a loan that falls due shows the bank's warning,
// which collects the debt; its close goes on with the late orders.
static const engine::FillHook dayEnd(DaySteps::Step("BankManager.SetupWarning"), [](const DayCall& c) {
    // Returning false reports that no loan was collected. True is returned even without a notice,
    // because SetupWarning then continues the chain itself.
    if (!BankManager::IsLoanOver(c.loanDays)) return false;
    BankManager::SetupWarning(c.state);
    return true;
});

}  // namespace Brindle

// The registered name leaves out the namespace and is a separate string, so renaming the class
// does not change it.
REGISTER_COMPONENT_AS(Brindle::BankManager, "BankManager")
