#pragma once
// What each verb of the action hub costs: the seconds of input freeze and the
// ActionConfig id its stamina is charged by, as data. The verbs (player/) and
// the stamina reactions of the hub (a tired farmer, the collapse) read them
// here by the verb's routine name.
#include <string>
#include <vector>

namespace Brindle {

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
