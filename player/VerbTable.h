#pragma once
// What a press of the action button does, as data: the rows of the verb
// table, and the input freeze and stamina id of every verb.
//
// The dispatcher (ActionController::CommandAction) walks VerbRows() from the
// top: the first row whose action test matches and whose hand test takes the
// item in hand decides. A row may stop the press before that (`when`: the
// farmer must have arrived, a plot must be faced); once its hand test holds it
// checks the state its verb needs (`ready`, else nothing or the wrong-tool
// sound), sends a player without stamina into the collapse where it says so
// (`faint`), and runs its verb: `run` when the row has its own steps, else the
// verb's hook on ActionController::Hooks, which the feature fills.
//
// A later issue adds a verb by adding its row in the place of its priority
// (and its hook to ActionController::Hooks), or fills the hook of a row that is
// already here from its own source file; its freeze and stamina id go into
// VerbCosts(), read by the verb through ActionController-side Cost().
#include <string>
#include <vector>

#include "player/ActionController.h"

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
    // The verb: the row's own steps, else the hook (nullptr with neither: the row does nothing).
    void (*run)(ActionController&) = nullptr;
    ActionController::Verb* verb = nullptr;
};

// The rows in the order they are tried.
const std::vector<VerbRow>& VerbRows();
// Whether the row's action test matches the action.
bool VerbMatches(const VerbRow& row, const std::string& action);
// The row that decides a press with that action and hand; nullptr: none.
const VerbRow* VerbFor(const std::string& action, const std::string& inHand);

// The freeze and the stamina id of one verb.
struct VerbCost {
    const char* verb;     // the verb's routine ("ActionTiles", "ActionMine", ...)
    const char* hand;     // the hand or case that row is for ("Hoe"; "" for every hand)
    float freeze;         // seconds of input freeze; 0: none
    const char* stamina;  // the ActionConfig id charged after the work; "" none; kHeldId the item concerned
};
// Stands for the id of the item the verb handles (the crop harvested, the product picked).
inline constexpr const char* kHeldId = "<held>";

const std::vector<VerbCost>& VerbCosts();
// The row for that verb and hand (an exact hand before a row for every hand);
// a verb without a row freezes nothing and charges nothing.
const VerbCost& Cost(const std::string& verb, const std::string& hand = "");
// The id to charge for a row: its stamina id, or `held` for kHeldId.
std::string StaminaId(const VerbCost& cost, const std::string& held);

}  // namespace Brindle
