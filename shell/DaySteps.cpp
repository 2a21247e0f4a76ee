#include "shell/DaySteps.h"

#include <map>
#include <memory>

#include "engine/base/Log.h"

namespace Brindle {

const std::vector<DayStepRow>& DaySteps::Order() {
    using M = DayMoment;
    static const std::vector<DayStepRow> rows = {
        // The clock's frame: the gift of the day's button goes after noon, the elf's at its hour.
        {M::Frame, "GiftOfTheDayInterfaceManager.HideRewardBT"},
        {M::Frame, "ElfInterfaceManager.HideElfButton"},
        // The day's end: each frame at 24:00, the gift of the day's flags.
        {M::DayOver, "GiftOfTheDayInterfaceManager.ResetShowEndDay"},
        // The dialog chain: the accepted orders age; a loan that falls due shows the
        // bank's warning, else the late orders are shown one by one (then the tip).
        {M::Evening, "OrderManager.OrderPassDay"},
        {M::Evening, "BankManager.SetupWarning"},
        {M::Evening, "OrderWarning.ShowDayEndWarnings"},
        // The one-day advance's first step (the chest and the free card are the clock's).
        {M::OneDayBegins, "GiftOfTheDayInterfaceManager.ResetShowEndDay"},
        {M::OneDayBegins, "ElfManager.EndDay"},
        // The two-day advance's first step, after a faint.
        {M::TwoDaysBegin, "ElfManager.EndDay"},
        // The calendar step: a new season draws its event-letter day; the dated letter.
        {M::NewSeason, "MailBoxManager.RandomEventDay"},
        {M::Letter, "MailBoxManager.AddMailToBox"},
        // The world's day, with the new date set.
        {M::World, "FarmManager.EndOfday"},
        {M::World, "GrainFarmManager.EndOfday"},
        {M::World, "AnimalManager.AddGrowthPointByEndDay"},
        {M::World, "SpecialItemManager.RemoveDayToSpecial"},
        {M::World, "FishPondManager.CheckGrowthEndDay"},
        {M::World, "MineManager.GenerateNewMine"},
        {M::World, "HiddenObjectManager.GenerateNewHiddenObject"},
        // The next day's scene change, after the fade: before the save, and after it.
        {M::BeforeSave, "NpcManager.ResetGotItem"},
        {M::BeforeSave, "NpcManager.UpdateStandPoint"},
        {M::BeforeSave, "ForestManager.SetNewForestProduct"},
        {M::BeforeSave, "ForestManager.SetNewForest2Product"},
        {M::AfterSave, "EventManager.OnHideTip"},
        // The morning: the queued letters, the first day's achievement, the year
        // objective's alert (which ends the chain), the animals sold, the daily
        // reward, the dead animals, the crops lost to the season, the disaster.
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
    return rows;
}

namespace {

bool listed(const std::string& name) {
    for (const DayStepRow& row : DaySteps::Order())
        if (name == row.name) return true;
    return false;
}

// Made on first use, during start-up when the features fill them; never
// destroyed (the reset registry keeps the hooks' names and states).
std::map<std::string, std::unique_ptr<DaySteps::Body>>& bodies() {
    static auto* all = new std::map<std::string, std::unique_ptr<DaySteps::Body>>();
    return *all;
}

}  // namespace

DaySteps::Body& DaySteps::Step(const std::string& name) {
    auto& all = bodies();
    auto it = all.find(name);
    if (it == all.end()) {
        if (!listed(name)) engine::Log::Error("DaySteps: '" + name + "' is not a step of the day's list; it never runs");
        // The hook keeps the name's text; the map's key does not move.
        it = all.emplace(name, nullptr).first;
        it->second = std::make_unique<Body>(it->first.c_str());
    }
    return *it->second;
}

bool DaySteps::RunFrom(DayMoment moment, const std::string& from, const DayCall& call) {
    bool started = from.empty();
    for (const DayStepRow& row : Order()) {
        if (row.moment != moment) continue;
        if (!started && from != row.name) continue;
        started = true;
        if (Step(row.name)(call)) return true;
    }
    if (!started) engine::Log::Error("DaySteps: no step '" + from + "' in that moment of the day");
    return false;
}

bool DaySteps::Run(DayMoment moment, const DayCall& call) { return RunFrom(moment, "", call); }

std::vector<std::string> DaySteps::Missing(const std::vector<DayStepRow>& rows) {
    std::vector<std::string> missing;
    for (const DayStepRow& row : rows) {
        const std::string name = row.name;
        bool seen = false;
        for (const std::string& m : missing) seen = seen || m == name;
        const auto it = bodies().find(name);
        if (!seen && (it == bodies().end() || !it->second->Filled())) missing.push_back(name);
    }
    return missing;
}

int DaySteps::ReportMissing(const std::vector<DayStepRow>& rows) {
    const std::vector<std::string> missing = Missing(rows);
    for (const std::string& name : missing)
        engine::Log::Error("DaySteps: no feature gives the day's step '" + name + "'; the day runs without it");
    return static_cast<int>(missing.size());
}

}  // namespace Brindle
