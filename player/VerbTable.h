#pragma once
// What a press of the action button does, as data: the rows of the verb
// table (the cost of each verb is shell/VerbCosts.h).
//
// The dispatcher (ActionController::CommandAction, player/ActionDispatch.cpp)
// walks VerbRows() from the top: the first row whose action test matches and
// whose hand test takes the item in hand decides. A row may stop the press
// before that (`when`: the farmer must have arrived, a plot must be faced);
// once its hand test holds it checks the state its verb needs (`ready`, else
// nothing or the wrong-tool sound), sends a player without stamina into the
// collapse where it says so (`faint`), and runs its verb (`run`).
//
// A new verb is one more row in the place of its priority, its routine on
// ActionController (in the verb file of its kind), its freeze and stamina id
// in VerbCosts().
#include <string>
#include <vector>

#include "shell/ActionController.h"
#include "shell/VerbCosts.h"

namespace Brindle {

enum class VerbMatch {
    Is,      // the action is one of `actions`
    Has,     // the action contains `actions[0]`
    Any,     // every action (the last rows)
};

// Where a row sends a player without stamina into the collapse routine.
enum class VerbFaint {
    No,
    AfterReady,   // after the row's state test (the rock must still be whole)
    BeforeReady,  // before it (the forest and the fishing water)
};

// What a failed state test does.
enum class VerbElse { Nothing, WrongTool };

struct VerbRow {
    const char* id;  // "9a": the row's place in the table, for logs and tests
    VerbMatch match;
    std::vector<std::string> actions;
    // The row's precondition; false: the press does nothing (nullptr: always).
    bool (*when)(ActionController&) = nullptr;
    // The hand the row takes; false: the next row is tried (nullptr: any).
    bool (*hand)(const std::string& inHand) = nullptr;
    // What the verb needs besides the hand; false: `otherwise` (nullptr: always).
    bool (*ready)(ActionController&) = nullptr;
    VerbElse otherwise = VerbElse::Nothing;
    VerbFaint faint = VerbFaint::No;
    // The verb (nullptr: the row does nothing).
    void (*run)(ActionController&) = nullptr;
};

// The rows in the order they are tried.
const std::vector<VerbRow>& VerbRows();
// Whether the row's action test matches the action.
bool VerbMatches(const VerbRow& row, const std::string& action);
// The row that decides a press with that action and hand; nullptr: none.
const VerbRow* VerbFor(const std::string& action, const std::string& inHand);
// A press of the action button with the hub's action and the hand: the row
// whose verb is to run, after its precondition, its state test and the
// stamina test; nullptr when the press ends before (the collapse started or
// the wrong-tool sound played where the row says so). A row without a verb
// may decide (its `run` is then nullptr).
const VerbRow* VerbToRun(ActionController& hub);

}  // namespace Brindle
