// The bank: the panel's two modes and the fame ceiling, the due date, the
// overdue test and the collection.
#include <tuple>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "economy/BankManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "shell/GameInterfaceManager.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;

namespace {

// Boots the data, fixes the language to English because some labels are compared as literal text,
// and starts the calendar at day 10 of season 0, year 1. The date tests work on the slot alone;
// the tests that look at the panel or the warning call scene() first.
class BankTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        TextManager::Init();
        TextManager::SetLanguage("EN");
        s = DataManager::Slot();
        s->Day = 10;
        s->Season = 0;
        s->Year = 1;
    }
    // Has to run before button() or text(), which resolve their references from bank->gameObject;
    // until then bank is null.
    void scene() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("HomeScene"));
        frames(1);
        bank = BankManager::Instance();
        ASSERT_NE(bank, nullptr);
    }
    engine::Button* button(const engine::ObjectRef& ref) {
        return ref.Resolve(bank->gameObject)->GetComponent<engine::Button>();
    }
    std::string text(const engine::ObjectRef& ref) {
        return ref.Resolve(bank->gameObject)->GetComponent<engine::Text>()->text;
    }
    ProfileSlot* s = nullptr;
    BankManager* bank = nullptr;
};

}  // namespace

// One loan from offer to repayment. The offer starts at 1000 and one step up makes it 2000, with a
// tenth of it, 200, as interest.
TEST_F(BankTest, BorrowingUpToTheFameCeilingThenRepaying) {
    scene();
    s->Fame = 250;
    s->Money = 100;
    GameInterfaceManager::Instance()->OpenPanel("Bank");
    EXPECT_TRUE(bank->isLoan);
    EXPECT_EQ(text(bank->moneyLabel), "Loan : 1000");
    EXPECT_FALSE(button(bank->downPriceBT)->interactable) << "one step is the smallest loan";
    bank->LoanButton(bank->upPriceBT.Resolve(bank->gameObject));
    EXPECT_EQ(text(bank->interestLabel), "Interest : 200");
    EXPECT_FALSE(button(bank->upPriceBT)->interactable) << "fame 250 lends up to 2000";
    // The date moves while the panel is open, and the due date follows the day of confirming: 20 +
    // 15 = 35, which is day 5 one season on. Season 2 is the last, so it wraps to 0 and the year
    // goes up.
    s->Day = 20;
    s->Season = 2;
    bank->LoanButton(bank->confirmBT.Resolve(bank->gameObject));
    EXPECT_EQ(std::make_tuple(s->Loan.Principle, s->Loan.Interest, s->Loan.Day, s->Loan.Season, s->Loan.Year),
              std::make_tuple(2000, 200, 5, 0, 2))
        << "day 20 of Winter: due on day 5 of the next year's Summer";
    EXPECT_EQ(s->Money, 2100);

    GameInterfaceManager::Instance()->OpenPanel("Bank");
    EXPECT_FALSE(bank->isLoan);
    EXPECT_EQ(text(bank->confirmLabel), TextManager::GetText("PAY"));
    EXPECT_FALSE(bank->upPriceBT.Resolve(bank->gameObject)->activeSelf());
    EXPECT_FALSE(bank->confirmBT.Resolve(bank->gameObject)->activeSelf()) << "2100 cannot repay 2200";
    // Repaying takes principal and interest together, 2500 - 2200 = 300. The panel is opened again
    // so that it judges the new balance.
    s->Money = 2500;
    GameInterfaceManager::Instance()->OpenPanel("Bank");
    bank->LoanButton(bank->confirmBT.Resolve(bank->gameObject));
    EXPECT_TRUE(s->Loan.IsNone());
    EXPECT_EQ(s->Money, 300);
}

// The term is 15 days in seasons of 30: day 15 gives 30 and stays in the season, day 16 gives 31
// and becomes day 1 of the next.
TEST_F(BankTest, DueDatesAndTheOverdueTest) {
    struct Due {
        int day, season;
        int dueDay, dueSeason, dueYear;
    } dues[] = {{15, 0, 30, 0, 1}, {16, 0, 1, 1, 1}, {20, 2, 5, 0, 2}};
    for (const auto& d : dues) {
        s->Day = d.day;
        s->Season = d.season;
        int day, season, year;
        BankManager::DueDate(*s, day, season, year);
        EXPECT_EQ(std::make_tuple(day, season, year), std::make_tuple(d.dueDay, d.dueSeason, d.dueYear)) << d.day;
    }
    // A loan counts as over when today plus the days looked ahead passes the due day: 29 + 1 = 30
    // does not, 30 + 1 and 29 + 2 do.
    struct Over {
        int day, season, year, days;
        bool over;
    } overs[] = {
        {29, 0, 1, 1, false}, {30, 0, 1, 1, true}, {29, 0, 1, 2, true},  // due on day 30 of Summer
        {30, 2, 1, 1, true},  // a Summer loan seen in Winter: long overdue
    };
    for (const auto& o : overs) {
        s->Loan = Loan(1000, 100, 30, 0, 1);
        s->Day = o.day;
        s->Season = o.season;
        s->Year = o.year;
        EXPECT_EQ(BankManager::IsLoanOver(o.days), o.over) << o.day << " " << o.days;
    }
    s->Loan = Loan();
    EXPECT_FALSE(BankManager::IsLoanOver(2)) << "no loan";
}

// Collection takes 3000 + 300 even when the money falls short, so 1000 becomes -2300. Fame loses
// the 300 interest but stops at 0 instead of reaching -100.
TEST_F(BankTest, CollectingGoesIntoDebtAndTakesTheInterestOffFame) {
    scene();
    s->Money = 1000;
    s->Fame = 200;
    s->Loan = Loan(3000, 300, 5, 0, 1);
    BankManager::SetupWarning("Pass2Day");
    EXPECT_EQ(s->Money, -2300);
    EXPECT_EQ(s->Fame, 0);
    EXPECT_TRUE(s->Loan.IsNone());
    EXPECT_TRUE(bank->IsWarningShown());
    EXPECT_EQ(bank->WarningText(), TextManager::GetText("BankWarning"));
    // The state passed to SetupWarning is kept with the warning, so the interrupted flow can be
    // picked up by name.
    EXPECT_EQ(bank->continueState, "Pass2Day");
}
