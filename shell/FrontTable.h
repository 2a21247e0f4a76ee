#pragma once
// What lies in front of the farmer, as data: the rows of the front table. The
// farmer's sensing casts a ray along his facing; the first row whose test
// matches the hit object decides what the action button acts on (the action
// string) and which icon button A shows. One function reads the table
// (PlayerController::CheckObjectInFront); the same rows tell which actions are
// given back when he turns away (PlayerController::ResetActionButton), so the
// two can never drift apart.
//
// A new thing the farmer can face is one more row in FrontRows()
// (shell/FrontTable.cpp), in the place of its priority.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Brindle {

class PlayerController;

enum class FrontTest {
    Name,      // the object's name is the key
    NameHas,   // the object's name contains the key
    Tag,       // the object's tag is the key
    Action,    // matches no object: an action set elsewhere that turning away gives back
};

enum class FrontGate {
    FromNormal,  // the row does nothing unless the action is "Normal"
    Once,        // the row does nothing when the action already has the row's value
    Changes,     // the action and icon change only when the action differs; the walk target is cleared always
};

// Which object the row keeps for the action button.
enum class FrontKeep {
    None,
    NpcAlways,  // ActionController::npc := the object, even when the gate stops the rest
    NpcOnAct,   // ActionController::npc := the object when the row acts
};

struct FrontRow {
    FrontTest test;
    const char* key;
    FrontGate gate;
    const char* action;  // the action it sets; "" the object's name; nullptr keeps the action
    const char* icon;    // the icon on button A; nullptr keeps the icon
    // false: turning away gives the icon back and the action "Normal" (ResetActionButton)
    bool sticky;
    FrontKeep keep = FrontKeep::None;
    // The hand the row needs (nullptr: any). A hand that does not fit makes the
    // row not match when handDecides is false, and do nothing when it is true.
    bool (*hand)(const std::string& inHand) = nullptr;
    bool handDecides = false;
    // The icon when it depends on the object or the hand (instead of `icon`).
    std::string (*iconFor)(engine::GameObject* hit) = nullptr;
    // The row's own work beyond the columns, run when it acts (`changed`: the action was set now).
    void (*also)(PlayerController& farmer, engine::GameObject* hit, bool changed) = nullptr;
};

// The rows in the order they are tried.
const std::vector<FrontRow>& FrontRows();
// Whether a row's test matches the object.
bool FrontMatches(const FrontRow& row, const engine::GameObject& hit);
// Whether turning away gives back the icon of that action.
bool FrontRestores(const std::string& action);

}  // namespace Brindle
