// The day's list of steps: its order is the day's (the clock's frame, the
// day's end and its dialog chain, the one- and two-day advances, the scene
// change, the morning), every step has its feature's body, and the runner
// stops at a step that waits.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "shell/DaySteps.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;

namespace {

using M = DayMoment;

// The list is compared whole as pairs of moment and name, so adding, dropping, renaming or moving
// a row of DaySteps::Order() needs the same edit here. A name alone does not mark a row:
// ElfManager.EndDay stands under both OneDayBegins and TwoDaysBegin.
TEST(DaySteps, TheListRunsInTheDaysOrder) {
    const std::vector<std::pair<DayMoment, std::string>> expected = {
        {M::Frame, "GiftOfTheDayInterfaceManager.HideRewardBT"},
        {M::Frame, "ElfInterfaceManager.HideElfButton"},
        {M::DayOver, "GiftOfTheDayInterfaceManager.ResetShowEndDay"},
        {M::Evening, "OrderManager.OrderPassDay"},
        {M::Evening, "BankManager.SetupWarning"},
        {M::Evening, "OrderWarning.ShowDayEndWarnings"},
        {M::OneDayBegins, "GiftOfTheDayInterfaceManager.ResetShowEndDay"},
        {M::OneDayBegins, "ElfManager.EndDay"},
        {M::TwoDaysBegin, "ElfManager.EndDay"},
        {M::NewSeason, "MailBoxManager.RandomEventDay"},
        {M::Letter, "MailBoxManager.AddMailToBox"},
        {M::World, "FarmManager.EndOfday"},
        {M::World, "GrainFarmManager.EndOfday"},
        {M::World, "AnimalManager.AddGrowthPointByEndDay"},
        {M::World, "SpecialItemManager.RemoveDayToSpecial"},
        {M::World, "FishPondManager.CheckGrowthEndDay"},
        {M::World, "MineManager.GenerateNewMine"},
        {M::World, "HiddenObjectManager.GenerateNewHiddenObject"},
        {M::BeforeSave, "NpcManager.ResetGotItem"},
        {M::BeforeSave, "NpcManager.UpdateStandPoint"},
        {M::BeforeSave, "ForestManager.SetNewForestProduct"},
        {M::BeforeSave, "ForestManager.SetNewForest2Product"},
        {M::AfterSave, "EventManager.OnHideTip"},
        {M::Morning, "MailBoxManager.AddPreMail"},
        {M::Morning, "AchievementChecker.FirstDay"},
        {M::Morning, "RewardManager.ObjectiveAlert"},
        {M::Morning, "AnimalManager.CheckAnimalWasSell"},
        {M::Morning, "DailyRewardInterfaceManager.StartInterface"},
        {M::Morning, "AnimalManager.CheckAnimalDied"},
        {M::Morning, "FarmManager.PlantWrongSeason"},
        {M::Morning, "TimeManager.CheckDisaster"},
        {M::MorningShown, "EventManager.OnStartDay"},
    };
    std::vector<std::pair<DayMoment, std::string>> listed;
    for (const DayStepRow& row : DaySteps::Order()) listed.emplace_back(row.moment, row.name);
    EXPECT_EQ(listed, expected);
    // The moments come in the day's order too.
    for (size_t i = 1; i < listed.size(); ++i) EXPECT_LE(listed[i - 1].first, listed[i].first) << listed[i].second;
}

TEST(DaySteps, EveryStepHasItsFeaturesBodyAndAMissingOneIsReported) {
    EXPECT_TRUE(DaySteps::Missing().empty());
    // One row has a body and two rows share a name without one, under different moments, to tell
    // counting names from counting rows.
    const std::vector<DayStepRow> withAGap = {{M::World, "FarmManager.EndOfday"},
                                              {M::World, "Nobody.GivesThis"},
                                              {M::Morning, "Nobody.GivesThis"}};
    // The name that has a body is left out, and the one that has none comes back once although two
    // rows carry it.
    EXPECT_EQ(DaySteps::Missing(withAGap), std::vector<std::string>{"Nobody.GivesThis"});
    engine::LogCapture log;
    // The result counts names and not rows, so it is 1 here and not 2. The capture above has to
    // exist before this call, or the logged name would be missed.
    EXPECT_EQ(DaySteps::ReportMissing(withAGap), 1);
    EXPECT_TRUE(log.contains("Nobody.GivesThis"));
    // A body given under a name the list lacks would never run: said at once.
    DaySteps::Step("Nobody.IsListed");
    EXPECT_TRUE(log.contains("'Nobody.IsListed' is not a step of the day's list"));
}

class DayStepsRun : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        // The morning's steps stand in: each notes itself; one waits.
        for (const DayStepRow& row : DaySteps::Order()) {
            // Only the eight morning rows get a noting body. The other moments keep the bodies
            // their features gave, so running one of them on this fixture would do the real work.
            if (row.moment != M::Morning) continue;
            const std::string name = row.name;
            DaySteps::Step(name).Set([this, name](const DayCall& c) {
                ran.push_back(name + (c.fromDialog ? "+dialog" : ""));
                // True means that the step waits. The field is read at each call, so a test can
                // change it between runs, and an empty value matches no step, so then nothing
                // waits.
                return name == waits;
            });
        }
    }
    std::vector<std::string> ran;
    std::string waits;
};

TEST_F(DayStepsRun, AMomentRunsUntilAStepWaitsAndGoesOnFromANamedStep) {
    waits = "AnimalManager.CheckAnimalWasSell";
    // True tells the caller that a step is waiting. Four of the eight names are noted: the waiting
    // step itself has run, and the four after it have not.
    EXPECT_TRUE(DaySteps::Run(M::Morning));
    EXPECT_EQ(ran, (std::vector<std::string>{"MailBoxManager.AddPreMail", "AchievementChecker.FirstDay",
                                             "RewardManager.ObjectiveAlert", "AnimalManager.CheckAnimalWasSell"}));
    ran.clear();
    waits.clear();
    DayCall closing;
    closing.fromDialog = true;
    // The named step is run too, and the ones before it, such as
    // DailyRewardInterfaceManager.StartInterface, are passed over. Each step gets the same
    // DayCall, so each name ends in "+dialog".
    EXPECT_FALSE(DaySteps::RunFrom(M::Morning, "AnimalManager.CheckAnimalDied", closing));
    EXPECT_EQ(ran, (std::vector<std::string>{"AnimalManager.CheckAnimalDied+dialog", "FarmManager.PlantWrongSeason+dialog",
                                             "TimeManager.CheckDisaster+dialog"}));
    // A step of another moment is not found there.
    engine::LogCapture log;
    ran.clear();
    // The name is in the list, but under OneDayBegins and TwoDaysBegin. False is also the result
    // of a run that ended without waiting, so the empty list and the log line are what show that
    // nothing was found.
    EXPECT_FALSE(DaySteps::RunFrom(M::Morning, "ElfManager.EndDay"));
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(log.contains("no step 'ElfManager.EndDay'"));
}

}  // namespace
