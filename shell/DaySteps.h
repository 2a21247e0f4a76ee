#pragma once
// The day's steps: everything the features do at the day's end and at the
// next morning, as one ordered list. The list (Order(), shell/DaySteps.cpp)
// names every step in the order the day runs them, each under the moment of
// the day it belongs to; the feature gives its step's body from its own
// source file, under the step's name:
//
//     // farm/GrainFarmManager.cpp
//     static const engine::FillHook night(DaySteps::Step("GrainFarmManager.EndOfday"),
//                                         [](const DayCall&) { GrainFarmManager::EndOfday(); return false; });
//
// The clock (TimeManager) and the day-end dialogs run the steps of a moment in
// the list's order and name no feature; a new nightly rule is one row of the
// list and one body in its feature. A body answers true when it shows a
// message and the moment waits for it (the evening's and the morning's steps);
// the others answer false. A step of the list that no feature fills is
// reported when the clock starts, and the day goes on without it.
#include <string>
#include <vector>

#include "engine/core/Hook.h"

namespace Brindle {

// The moments of the day, in the order they come.
enum class DayMoment {
    Frame,         // each frame of the day, the clock below 24:00
    DayOver,       // each frame once the clock reached 24:00, until the day changes
    Evening,       // the day-end dialogs' orders and loan (a step that shows a message waits)
    OneDayBegins,  // the one-day advance, before the calendar steps
    TwoDaysBegin,  // the two-day advance after a faint, before the calendar steps
    NewSeason,     // inside the calendar step: the day turned to the first of a season
    Letter,        // the dated letter: a frame after a one-day calendar step, the skipped day's in a two-day one
    World,         // the world's nightly steps, with the new date set
    BeforeSave,    // the next day's scene change: after the fade, before the save
    AfterSave,     // after the save, before the cloud check and the scene load
    Morning,       // the first scene of a day: one message at a time (a step that shows one waits)
    MorningShown,  // once, right after the morning's first pass has run
};

// What a step is told.
struct DayCall {
    int days = 1;        // Evening, Letter, World: the days that pass (2 after a faint)
    int loanDays = 1;    // Evening: the days within which a loan falls due
    std::string state;   // Evening: the day-end state ("EndDay", "SkipDay", "Pass2Day")
    // Letter of a two-day advance: the skipped day (season from 1, calendar year).
    int letterDay = 0, letterSeason = 0, letterYear = 0;
    bool fromDialog = false;  // Morning: a closing message led here; the warning dialog is still up
    bool again = false;       // Morning: this step's own message was just closed
};

struct DayStepRow {
    DayMoment moment;
    const char* name;  // "Class.Operation" of the body; one body may serve several rows
};

class DaySteps {
public:
    using Body = engine::Hook<bool(const DayCall&)>;

    // The list, in the order the day runs it.
    static const std::vector<DayStepRow>& Order();
    // The body of a step of the list (filled by its feature). A name that is
    // not in the list is reported: its body would never run.
    static Body& Step(const std::string& name);

    // Runs the steps of a moment from the first one (or from the one named
    // `from`) in the list's order; stops at the first that answers true and
    // answers whether one did.
    static bool Run(DayMoment moment, const DayCall& call = {});
    static bool RunFrom(DayMoment moment, const std::string& from, const DayCall& call = {});

    // The steps of a list that nothing fills, in the list's order.
    static std::vector<std::string> Missing(const std::vector<DayStepRow>& rows = Order());
    // Logs an error for each of them; answers how many there were.
    static int ReportMissing(const std::vector<DayStepRow>& rows = Order());
};

}  // namespace Brindle
