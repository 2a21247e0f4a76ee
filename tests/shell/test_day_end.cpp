// The end of the day: its entries and dialog chain, the one- and two-day
// advances in their order, the calendar table, presses that must act once,
// and the cloud check after a day change.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/BankManager.h"
#include "engine/device/Device.h"
#include "shell/SpecialItemManager.h"
#include "online/Cloud.h"
#include "online/DatabaseReference.h"
#include "shell/PlayerController.h"
#include "shell/DaySteps.h"
#include "shell/SkipDayDialog.h"
#include "tests/shell/DayFixture.h"
#include "village/OrderManager.h"

using namespace Brindle;
using day_testing::DayTest;

namespace {

// Some of the day's steps write their name and the day they saw into the log.
class AdvanceTest : public DayTest {
protected:
    void SetUp() override {
        DayTest::SetUp();
        // Replaces a day step with one that appends name, optional day count, "@" and the value of
        // s->Day at the moment of the call. The order of entries then proves the order of steps,
        // and the number after "@" tells whether the calendar had already moved: "Animals2@3" is
        // the animal step, told of two days, running on day 3.
        auto note = [this](const char* step, const std::string& name, bool withDays = false) {
            DaySteps::Step(step).Set([this, name, withDays](const DayCall& c) {
                log.push_back(name + (withDays ? std::to_string(c.days) : "") + "@" + std::to_string(s->Day));
                return false;
            });
        };
        note("GiftOfTheDayInterfaceManager.ResetShowEndDay", "GiftReset");
        note("ElfManager.EndDay", "ElfEndDay");
        note("AnimalManager.AddGrowthPointByEndDay", "Animals", true);
        note("FishPondManager.CheckGrowthEndDay", "Pond", true);
        note("MineManager.GenerateNewMine", "Mine");
        note("HiddenObjectManager.GenerateNewHiddenObject", "Hidden");
        note("NpcManager.ResetGotItem", "NpcGifts");
        note("NpcManager.UpdateStandPoint", "NpcStand");
        note("ForestManager.SetNewForestProduct", "Forest");
        note("ForestManager.SetNewForest2Product", "Forest2");
        note("EventManager.OnHideTip", "OnHideTip");
        // A dated letter for every day of the first Summer, so the letter's frame shows; no stories.
        DataManager::dailyMail->mails.clear();
        // Letters count seasons from 1 and use the calendar year, while the player's state counts
        // seasons from 0 and years from 1. Season 1 of 2012 here is therefore s->Season 0 in
        // s->Year 1.
        for (int d = 1; d <= 30; ++d) DataManager::dailyMail->mails.emplace_back("Test", d, 1, 2012);
        DataManager::storyConfig->storys.clear();
        // The coin booster starts with 5 days left, so one day must leave 4 and a faint's two days
        // must leave 3.
        SpecialItemManager::CreateSpecialData("coin", 2, 5);
    }
    size_t letters() const { return DataManager::mailProfile->mails.size(); }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(AdvanceTest, OneDayStepsTheCalendarThenTheWorldThenSavesAndLoads) {
    house();
    // These fields start away from the values expected after the advance, so a reset that is
    // skipped shows up as a failure further down.
    s->Stamina = 3;
    s->FallingDown = 2;
    s->IsOpenChestToday = 1;
    s->IsGetFreeCard = 1;
    DataManager::Player()->specialAbilities.discount = 5;
    const size_t before = letters();
    TimeManager::EndingDay();
    // The first two steps still log day 1 and the rest log day 2, so the calendar must move
    // exactly between ElfEndDay and Animals. Moving either of the first two behind the calendar
    // would change its "@1".
    EXPECT_EQ(log, (std::vector<std::string>{"GiftReset@1", "ElfEndDay@1", "Animals1@2", "Pond1@2", "Mine@2",
                                             "Hidden@2"}))
        << "the world's steps see the new date";
    EXPECT_EQ(s->Day, 2);
    EXPECT_EQ(s->DayTime, 0.0f);
    EXPECT_EQ(s->Stamina, s->MaxStamina);
    EXPECT_EQ(s->FallingDown, 0);
    EXPECT_EQ(s->IsOpenChestToday, 0);
    EXPECT_EQ(s->IsGetFreeCard, 0);
    EXPECT_EQ(DataManager::Player()->specialAbilities.discount, 0);
    EXPECT_EQ(DataManager::specialProfile->specialList[0].day, 4) << "the boosters count one day down";
    EXPECT_EQ(s->CameForm, "EndOfDay");
    EXPECT_EQ(s->LastScene, "HomeScene");
    EXPECT_EQ(letters(), before) << "the new day's letter comes a frame later";
    frames(1);
    ASSERT_EQ(letters(), before + 1);
    // A letter's id joins day, season and year without separators, then the name: day 2, season 1,
    // 2012 and "Test" give "212012_Test".
    EXPECT_EQ(DataManager::mailProfile->mails.back().id, "212012_Test");
    // Emptied so that the next comparison holds just the steps that run while the scene changes,
    // apart from those of EndingDay.
    log.clear();
    EXPECT_EQ(nextScene(), "HomeScene");
    EXPECT_EQ(log, (std::vector<std::string>{"NpcGifts@2", "NpcStand@2", "Forest@2", "Forest2@2", "OnHideTip@2"}));
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerProfile").find("\"Day\":2") != std::string::npos, true)
        << "the new day is saved before the scene changes";
}

TEST_F(AdvanceTest, AFaintPassesTwoDaysWithTheSkippedDaysLetter) {
    house();
    // The argument true selects the faint. The clock jumps to the end of the day inside the call,
    // but the day's steps wait for the next frame, which is why the log is compared after
    // frames(1).
    TimeManager::SkipDay(true);
    EXPECT_EQ(s->DayTime, TimeManager::DAYTIME);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"GiftReset@1", "ElfEndDay@1", "Animals2@3", "Pond2@3", "Mine@3",
                                             "Hidden@3"}));
    EXPECT_EQ(s->Day, 3);
    EXPECT_EQ(DataManager::specialProfile->specialList[0].day, 3);
    EXPECT_EQ(DataManager::mailProfile->mails.back().id, "212012_Test") << "the letter of the day that was skipped";
    // After a one-day advance the new day's letter comes one frame later. Two more frames give a
    // letter for day 3 ample time to arrive, so its absence means something.
    frames(2);
    EXPECT_NE(DataManager::mailProfile->mails.back().id, "312012_Test") << "none for the new day itself";
    EXPECT_EQ(nextScene(), "HomeScene");
}

namespace {

// One row of the calendar table: a starting date, the number of days to pass, and the date,
// year-end flag and letter expected afterwards. Seasons run from 0 to 2 and years start at 1, as
// in the player's state.
struct CalendarCase {
    const char* name;
    int day, season, year, days;
    int toDay, toSeason, toYear;
    bool endYear;
    const char* letter;  // the letter delivered by the advance ("" none)
};

}  // namespace

TEST_F(AdvanceTest, CalendarTable) {
    house();
    DataManager::dailyMail->mails.clear();
    // Letters exist for just the dates the table cares about. "NewYear" and "Rainy" also match the
    // landing dates of the one-day rows, which still expect no letter, because StepCalendar by
    // itself delivers none.
    for (int d : {29, 30})
        for (int season : {1, 2, 3}) DataManager::dailyMail->mails.emplace_back("Late", d, season, 2012);
    DataManager::dailyMail->mails.emplace_back("NewYear", 1, 1, 2013);
    DataManager::dailyMail->mails.emplace_back("Rainy", 1, 2, 2012);
    const std::vector<CalendarCase> cases = {
        {"a day", 5, 0, 1, 1, 6, 0, 1, false, ""},
        {"a new season", 30, 0, 1, 1, 1, 1, 1, false, ""},
        {"a new year", 30, 2, 1, 1, 1, 0, 2, true, ""},
        {"fainting on day 28", 28, 0, 1, 2, 30, 0, 1, false, "2912012_Late"},
        {"fainting on day 29 of Summer", 29, 0, 1, 2, 1, 1, 1, false, "3012012_Late"},
        {"fainting on day 29 of Winter", 29, 2, 1, 2, 1, 0, 2, true, "3032012_Late"},
        {"fainting on day 30 of Summer", 30, 0, 1, 2, 2, 1, 1, false, "122012_Rainy"},
        {"fainting on day 30 of Winter", 30, 2, 1, 2, 2, 0, 2, true, "112013_NewYear"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one TimeManager and one player state, so whatever an earlier row may have
        // changed is put back before the next date is tried.
        TimeManager::instance->isEndYear = false;
        s->Day = c.day;
        s->Season = c.season;
        s->Year = c.year;
        s->HaveAcceptFactoryOrder = "true";
        // -1 lies outside the range of 10 to 28 checked below, so a new season that fails to draw
        // an event day is noticed.
        DataManager::eventMailProfile->eventDay = -1;
        DataManager::mailProfile->mails.clear();
        if (c.days == 1) TimeManager::StepCalendar();
        else TimeManager::PassedTwoDays();
        EXPECT_EQ(s->Day, c.toDay);
        EXPECT_EQ(s->Season, c.toSeason);
        EXPECT_EQ(s->Year, c.toYear);
        EXPECT_EQ(TimeManager::instance->isEndYear, c.endYear);
        // Comparing for inequality also covers the turn of the year, where the season goes from 2
        // back to 0.
        const bool newSeason = c.toSeason != c.season;
        EXPECT_EQ(s->HaveAcceptFactoryOrder, newSeason ? "false" : "true");
        if (newSeason) {
            EXPECT_GE(DataManager::eventMailProfile->eventDay, 10);
            EXPECT_LE(DataManager::eventMailProfile->eventDay, 28);
        }
        const auto& mails = DataManager::mailProfile->mails;
        EXPECT_EQ(mails.empty() ? "" : mails.back().id, c.letter);
    }
}

// The dates in the table are those before the step: day 4 becomes day 5, which has the story, and
// day 5 becomes day 6, which has none and falls back to HomeScene. Fame equal to the objective
// counts as good, 99 against 100 does not, and the end of year 4 ends the game instead of the
// year.
TEST_F(AdvanceTest, TheNextSceneByYearEndFameAndStory) {
    house();
    DataManager::storyConfig->storys = {Story(5, 1, 2012, "StoryMeetTida")};
    struct Case {
        int day, season, year, fame;
        const char* scene;
    } cases[] = {
        {4, 0, 1, 0, "StoryMeetTida"},       // day 5 of Summer 2012 has a story
        {5, 0, 1, 0, "HomeScene"},
        {30, 2, 1, 100, "StoryEndYearGood"}, // 2012's objective is 100 fame
        {30, 2, 1, 99, "StoryEndYearBad"},
        {30, 2, 4, 1500, "StoryEndGameGood"},
        {30, 2, 4, 10, "StoryEndGameBad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        TimeManager::instance->isEndYear = false;
        s->Day = c.day;
        s->Season = c.season;
        s->Year = c.year;
        s->Fame = c.fame;
        TimeManager::StepCalendar();
        EXPECT_EQ(TimeManager::instance->NextScene(), c.scene);
    }
    // A year end comes before a story of the same day.
    DataManager::storyConfig->storys = {Story(1, 1, 2013, "StoryMeetTida")};
    // Fame was last set to 10 by the table's final row, short of the 100 needed for 2012, hence
    // the bad ending. The story dated day 1 of 2013 matches the new date too, so the result shows
    // which of the two wins.
    s->Day = 30;
    s->Season = 2;
    s->Year = 1;
    TimeManager::StepCalendar();
    EXPECT_EQ(TimeManager::instance->NextScene(), "StoryEndYearBad");
}

// ---- the dialog chain ----

namespace {

// Drives the day-end messages as a player would, from the clock, the bed or a faint up to the tip.
// The order in the store serves as a day counter, since its passDay grows with the days the chain
// passes.
class ChainTest : public DayTest {
protected:
    void SetUp() override {
        DayTest::SetUp();
        // With 9 as its seventh value this order stays in the store through these tests, so no
        // order message joins the chain. The late-order test uses 0 there to make its orders fail.
        DataManager::orderProfile->stores = {OrderStore("Cooperative", "Corn", 5, 10, 20, 15, 9, 0)};
    }
    int passDay() const { return DataManager::orderProfile->stores.at(0).passDay; }
    // Presses OK on every message until the tip is up; the states seen on the way.
    std::vector<std::string> throughTheChain() {
        std::vector<std::string> seen;
        // The bound of ten rounds ends the loop even when a broken chain keeps showing messages
        // and does not reach the tip.
        for (int guard = 0; guard < 10; ++guard) {
            engine::harness::StepUntil([this] { return dialog()->IsShown() || bank() || (tip() && tip()->IsShown()); },
                                       5.0f);
            // The tip is the end of the chain, so it is looked for before any message is closed
            // and is not itself recorded.
            if (tip()->IsShown()) break;
            // The loan warning belongs to BankManager and not to the shared dialog. It gets a
            // label of its own in the list so that its place among the other messages can be
            // compared.
            if (bank()) {
                seen.push_back("BankWarning");
                BankManager::Instance()->CloseWarning();
            } else {
                // The state is read before closing, because CloseDialog may move the chain on and
                // put another state in its place.
                seen.push_back(dialog()->shopText);
                dialog()->CloseDialog();
            }
            frames(1);
        }
        return seen;
    }
    bool bank() const { return BankManager::Instance() && BankManager::Instance()->IsWarningShown(); }
    // The bed needs two presses: the first swaps the question for the "EndDay" text, the second
    // confirms and starts the chain. A failed ASSERT_NE leaves just this helper, so the calling
    // test still runs on.
    void bed() {
        SkipDayDialog::ShowDialog();
        frames(1);
        SkipDayDialog* b = SkipDayDialog::Instance();
        ASSERT_NE(b, nullptr);
        b->SkipDay();
        EXPECT_EQ(b->ShownText(), TextManager::GetText("EndDay"));
        b->SkipDay();
    }
};

}  // namespace

TEST_F(ChainTest, TheClockAtMidnight) {
    // Close enough to the end of the day for 1.5 seconds of play to reach it, so the clock itself
    // has to start the chain.
    s->DayTime = 539.0f;
    house();
    seconds(1.5f);
    EXPECT_TRUE(TimeManager::stopTime);
    EXPECT_EQ(message(), "EndDay: The day is over. Time to rest.");
    EXPECT_EQ(hud->slideIn(), 0);
    EXPECT_EQ(throughTheChain(), std::vector<std::string>{"EndDay"});
    EXPECT_EQ(passDay(), 1);
    EXPECT_EQ(tip()->state, "EndDay");
    // The tip's OK is not available the moment the tip appears, so the press has to wait until the
    // tip is ready.
    ASSERT_TRUE(tipReady());
    tip()->CloseTip();
    EXPECT_EQ(s->Day, 2) << "the clock's tip advances at once";
    EXPECT_EQ(nextScene(), "HomeScene");
}

TEST_F(ChainTest, TheBedAndAFaint) {
    house();
    bed();
    EXPECT_TRUE(TimeManager::stopTime);
    // Going to bed shows no "EndDay" message, because the player has already confirmed. On an
    // ordinary day the chain goes straight to the tip.
    EXPECT_EQ(throughTheChain(), std::vector<std::string>{});
    EXPECT_EQ(passDay(), 1);
    EXPECT_EQ(tip()->state, "SkipDay");
    ASSERT_TRUE(tipReady());
    tip()->CloseTip();
    EXPECT_EQ(s->Day, 1) << "the bed's day ends at the next frame";
    frames(1);
    EXPECT_EQ(s->Day, 2);
    EXPECT_EQ(nextScene(), "HomeScene");

    // The third collapse of a day shows the fainting message; two days pass.
    dialog()->ShowDialogFallingDown();
    EXPECT_EQ(throughTheChain(), std::vector<std::string>{"FallingDown"});
    // The same order is still counting: 1 from the night in bed plus 2 from the faint.
    EXPECT_EQ(passDay(), 3);
    EXPECT_EQ(tip()->state, "Falling");
    ASSERT_TRUE(tipReady());
    tip()->CloseTip();
    frames(1);
    EXPECT_EQ(s->Day, 4);
}

TEST_F(ChainTest, TheYearEndVerdictByClockAndByBed) {
    // Both entries run in one test on the same state, so the date, fame, money and the order's
    // passDay are set again for each pass. Otherwise the second pass would start from the first
    // one's reward and aged order.
    for (bool byBed : {false, true}) {
        SCOPED_TRACE(byBed ? "bed" : "clock");
        s->Day = 30;
        s->Season = 2;
        s->Year = 1;
        s->Fame = 100;
        s->Money = 1000;
        s->DayTime = byBed ? 100.0f : 539.5f;
        DataManager::orderProfile->stores.at(0).passDay = 0;
        house();
        if (byBed) bed();
        else seconds(1.0f);
        EXPECT_EQ(throughTheChain(),
                  byBed ? (std::vector<std::string>{"ObjectiveAlertEndYear", "ShowEndYearReward"})
                        : (std::vector<std::string>{"EndDay", "ObjectiveAlertEndYear", "ShowEndYearReward"}));
        EXPECT_EQ(s->Money, 1000 + 5000) << "2012's reward for its 100 fame";
        EXPECT_EQ(passDay(), 2) << "the verdict ages the orders by two days";
        EXPECT_EQ(tip()->state, byBed ? "SkipDay" : "EndDay");
    }
}

// A loan is collected when its day falls within the days that pass. On day 10 a faint passes two
// days and reaches a loan due on day 11, while the clock passes one day and does not. The bank's
// warning comes last before the tip, even after a year-end verdict.
TEST_F(ChainTest, AnOverdueLoanIsCollectedAndTheChainKeepsItsPath) {
    struct Case {
        const char* entry;
        int day, season, loanDay;
        std::vector<std::string> seen;
        const char* tipState;
    } cases[] = {
        {"faint", 10, 0, 11, {"FallingDown", "BankWarning"}, "Falling"},  // due tomorrow: two days pass
        {"clock", 10, 0, 10, {"EndDay", "BankWarning"}, "EndDay"},
        {"clock", 10, 0, 11, {"EndDay"}, "EndDay"},                        // not yet
        {"bed", 30, 2, 30, {"ObjectiveAlertEndYear", "ShowEndYearReward", "BankWarning"}, "SkipDay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.loanDay));
        s->Day = c.day;
        s->Season = c.season;
        s->Year = 1;
        s->Money = 500;
        s->Fame = 50;  // short of 2012's 100: no reward
        // Principal 1000 and interest 100 against 500 coins leave 500 - 1100 = -600. Fame of 50
        // loses the 100 interest and stops at 0.
        s->Loan = Loan(1000, 100, c.loanDay, c.season, 1);
        s->DayTime = std::string(c.entry) == "clock" ? 539.5f : 100.0f;
        house();
        if (std::string(c.entry) == "faint") dialog()->ShowDialogFallingDown();
        else if (std::string(c.entry) == "bed") bed();
        else seconds(1.0f);
        EXPECT_EQ(throughTheChain(), c.seen);
        EXPECT_EQ(tip()->state, c.tipState);
        // Collection is read off the expected messages: a row whose chain ends in the bank's
        // warning must clear the loan, the others must leave all 1000 standing.
        const bool collected = c.seen.back() == "BankWarning";
        EXPECT_EQ(s->Loan.Principle, collected ? 0 : 1000);
        if (collected) {
            EXPECT_EQ(s->Money, -600) << "collected even into debt";
            EXPECT_EQ(s->Fame, 0) << "fame loses the interest, not below 0";
        }
    }
}

TEST_F(ChainTest, LateOrdersOneByOneThenTheTip) {
    DataManager::orderProfile->stores = {OrderStore("Cooperative", "Corn", 5, 10, 20, 15, 0, 0),
                                         OrderStore("Factory", "Egg", 5, 4, 30, 25, 0, 0)};
    s->Fame = 30;
    s->DayTime = 539.5f;
    house();
    seconds(1.0f);
    // Closed by hand, since throughTheChain knows nothing of the order panel that follows this
    // message.
    dialog()->CloseDialog();
    frames(1);
    ASSERT_TRUE(orders()->IsShown());
    EXPECT_EQ(orders()->status, "failed");
    EXPECT_EQ(orders()->ShownText(), TextManager::Replace(TextManager::GetText("CooperativeOrderFailed"), "[penalty]", "15"));
    // Both orders are settled before the first message is dismissed: the store is empty and both
    // penalties are already taken from fame. The second message just reports what has happened.
    EXPECT_TRUE(DataManager::orderProfile->stores.empty());
    EXPECT_EQ(s->Fame, 0) << "30 - 15 - 25, not below 0";
    EXPECT_EQ(s->HaveAcceptCoopOrder, "true");
    EXPECT_EQ(s->HaveAcceptFactoryOrder, "true");
    press(orders()->closeButton.Resolve(orders()->gameObject));
    seconds(0.3f);
    ASSERT_TRUE(orders()->IsShown()) << "the second text 0.2 s after the first closed";
    EXPECT_EQ(orders()->ShownText(), TextManager::Replace(TextManager::GetText("FactoryOrderFailed"), "[penalty]", "25"));
    press(orders()->closeButton.Resolve(orders()->gameObject));
    // One second is still inside the 1.5 second hold and two seconds are past it, so the two
    // checks enclose the moment the tip appears.
    seconds(1.0f);
    EXPECT_FALSE(tip()->IsShown()) << "the pre-fade holds 1.5 s";
    seconds(1.0f);
    EXPECT_TRUE(tip()->IsShown());
    EXPECT_EQ(tip()->state, "EndDay");
}

// ---- presses that act once ----

TEST_F(ChainTest, SecondPressesDuringTheFadeChangeNothing) {
    house();
    bed();
    // bed() has already confirmed, so these two are extra presses while the chain is on its way to
    // the tip. Each one that counted would age the order again.
    SkipDayDialog::Instance()->SkipDay();
    SkipDayDialog::Instance()->SkipDay();
    EXPECT_EQ(passDay(), 1) << "the bed's second confirm acts once";
    ASSERT_TRUE(tipReady());
    tip()->CloseTip();
    // One extra press comes before the frame that ends the day and another after it, so both
    // moments are covered.
    tip()->CloseTip();
    frames(1);
    tip()->CloseTip();
    frames(2);
    EXPECT_EQ(s->Day, 2) << "the tip's OK acts once";
}

TEST_F(ChainTest, AnEmptyTipTableGivesAnEmptyTipWhoseOkStillComes) {
    DataManager::tipConfig->tips.clear();
    house();
    // Enters the chain at its last step, without bed or clock, to look at the tip alone.
    hud->EndDayInterface("SkipDay");
    EXPECT_TRUE(tip()->IsShown());
    EXPECT_EQ(tip()->ShownText(), "");
    EXPECT_FALSE(tip()->CanPressOk());
    seconds(3.1f);
    EXPECT_TRUE(tip()->CanPressOk());
    hud->EndDayInterface("Tomorrow");
    EXPECT_EQ(tip()->state, "SkipDay") << "an unknown day-end state does nothing";
}

// ---- the cloud copy ----

namespace {

// A cloud agent on a table of cloud saves; it counts its uploads.
class FakeDb : public DatabaseReference {
public:
    // Answers at once with the prepared snapshot and notes the path, so a test can tell a check
    // that read nothing from one that read and decided against uploading.
    engine::Task<DataSnapshot> GetValue(const std::string& path) override {
        ++reads;
        lastPath = path;
        return ReadyTask(answer);
    }
    DataSnapshot answer;
    int reads = 0;
    std::string lastPath;
};

// Stands in for the online service. SaveProfile counts its calls, which is how the tests see an
// upload; the other operations return fixed answers that the cloud check's tests do not look at.
class FakeCloud : public ICloud {
public:
    std::string UserId() const override { return uid; }
    std::shared_ptr<DatabaseReference> Db() const override { return db; }
    engine::Task<bool> LoadProfile() override { return ReadyTask(false); }
    engine::Task<bool> SaveProfile() override {
        ++uploads;
        return ReadyTask(true);
    }
    engine::Task<AgentResponse> SubmitUser(const ServiceData&) override { return ReadyTask(AgentResponse()); }
    engine::Task<AgentResponse> SubmitScore(const ServiceData&) override { return ReadyTask(AgentResponse()); }
    engine::Task<AgentResponse> GetTopPlayers(const std::string&, int) override { return ReadyTask(AgentResponse()); }
    engine::Task<AgentResponse> GetTopFriends(const std::string&, int) override { return ReadyTask(AgentResponse()); }
    engine::Task<AgentResponse> SendGift(const std::string&, const std::string&, const std::string&) override {
        return ReadyTask(AgentResponse());
    }
    engine::Task<bool> GetGift() override { return ReadyTask(false); }
    engine::Task<bool> UpdateGift(bool, const std::string&) override { return ReadyTask(false); }

    std::string uid = "u1";
    std::shared_ptr<FakeDb> db = std::make_shared<FakeDb>();
    int uploads = 0;
};

class CloudCheckTest : public DayTest {
protected:
    void SetUp() override {
        DayTest::SetUp();
        Cloud::Init(cloud);
        engine::Device::SetReachable(true);
        // The local side of the comparisons below: level 4, experience 50, 1000 coins and 10
        // diamonds.
        s->Level = 4;
        s->Exp = 50;
        s->Money = 1000;
        s->Diamond = 10;
    }
    void TearDown() override {
        // Cloud holds the agent beyond a single test, so it is cleared here to keep this fake out
        // of the tests that follow.
        Cloud::Init(nullptr);
        DayTest::TearDown();
    }
    // A cloud save whose player slot has these values.
    static engine::Json save(int level, int exp, int money, int diamond) {
        engine::Json slot = {{"Level", level}, {"Exp", exp}, {"Money", money}, {"Diamond", diamond}};
        // The player record is JSON stored as text inside the outer JSON, hence the dump(). A
        // reader has to parse twice to reach the slot.
        return {{"PlayerProfile", engine::Json{{"profile", engine::Json::array({slot})}}.dump()}};
    }
    std::shared_ptr<FakeCloud> cloud = std::make_shared<FakeCloud>();
};

}  // namespace

// Level decides first, then experience: a cloud copy at level 5 with 0 experience is ahead of
// level 4 with 50. With both equal, any difference in money or diamonds uploads, even when the
// cloud has more, as the row with 11 diamonds against 10 shows.
TEST_F(CloudCheckTest, UploadsOnlyWhenTheCloudCopyIsMissingOrBehind) {
    struct Case {
        const char* name;
        engine::Json node;
        bool upload;
    } cases[] = {
        {"no cloud save", engine::Json(), true},
        {"a record without slots", engine::Json{{"PlayerProfile", "{\"profile\":[]}"}}, true},
        {"lower level", save(3, 900, 0, 0), true},
        {"higher level, less experience", save(5, 0, 1000, 10), false},
        {"same level, less experience", save(4, 49, 1000, 10), true},
        {"same level, more experience", save(4, 51, 0, 0), false},
        {"same level and experience, other diamonds", save(4, 50, 1000, 11), true},
        {"same level and experience, other money", save(4, 50, 999, 10), true},
        {"all four equal", save(4, 50, 1000, 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cloud->uploads = 0;
        cloud->db->answer = DataSnapshot{.ok = true, .value = c.node};
        // Loads the house again for each row, because one TimeManager makes a single check and
        // would ignore the later rows.
        house();
        TimeManager::instance->CheckAndSaveToCloud();
        frames(2);
        EXPECT_EQ(cloud->db->lastPath, "Save/u1");
        EXPECT_EQ(cloud->uploads, c.upload ? 1 : 0);
    }
}

TEST_F(CloudCheckTest, StopsWithoutANetworkAUserOrAReadableAnswer) {
    house();
    engine::Device::SetReachable(false);
    TimeManager::instance->CheckAndSaveToCloud();
    engine::Device::SetReachable(true);
    // The network is back on by now, so the missing user id alone has to stop this second call.
    cloud->uid = "";
    TimeManager::instance->CheckAndSaveToCloud();
    frames(2);
    EXPECT_EQ(cloud->db->reads, 0) << "no network or no sign-in: nothing is read";
    EXPECT_FALSE(TimeManager::instance->isSavingOnCloud);

    cloud->uid = "u1";
    cloud->db->answer = DataSnapshot{.ok = false, .error = "timed out"};
    TimeManager::instance->CheckAndSaveToCloud();
    // Follows at once on the same TimeManager, so the read count must stay at 1.
    TimeManager::instance->CheckAndSaveToCloud();
    frames(2);
    EXPECT_EQ(cloud->db->reads, 1) << "one check per clock";
    EXPECT_EQ(cloud->uploads, 0) << "a failed read uploads nothing";

    house();
    // The outer value is well formed and the inner text is not, so this read succeeds and the
    // failure comes from parsing the record.
    cloud->db->answer = DataSnapshot{.ok = true, .value = engine::Json{{"PlayerProfile", "{not json"}}};
    TimeManager::instance->CheckAndSaveToCloud();
    frames(2);
    EXPECT_EQ(cloud->uploads, 0) << "an unreadable record counts as a failed read";

    house();
    // The slashes would turn the id into several path segments instead of one key below "Save".
    // The count stays at the 2 reads made by the two earlier answers.
    cloud->uid = "u1/../UserInfo";
    TimeManager::instance->CheckAndSaveToCloud();
    frames(2);
    EXPECT_EQ(cloud->db->reads, 2) << "an id that is not a database key reads nothing";
    EXPECT_EQ(cloud->uploads, 0);
    EXPECT_FALSE(TimeManager::FinishLoadOtherProfile("u1", -1, nullptr)) << "index -1 stops";
}
