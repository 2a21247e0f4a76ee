/*
 * Keeps the freeze time and stamina id of the game's actions in one table and looks them up by
 * verb and hand. Cost picks the row, and StaminaId turns that row's stamina entry into the final
 * id. A verb that is not in the table gets a zero cost instead of an error.
 */
#include "shell/VerbCosts.h"

namespace Brindle {

// The rows are built on the first call and live until the program ends, so the references that
// Cost returns stay valid.
const std::vector<VerbCost>& VerbCosts() {
    // verb, hand, freeze seconds, stamina id.
    static const std::vector<VerbCost> rows = {
        // Field plots.
        {"ActionTiles", "Hoe", 1.1f, "Hoe"},
        {"ActionTiles", "Watering", 2.1f, "Hand"},
        {"ActionTiles", "Watering2", 1.5f, "Hand"},
        {"ActionTiles", "Shovel", 1.1f, "Shovel"},
        {"ActionTiles", "Sickle", 0.9f, "Sickle"},
        {"ActionTiles", "Hammer", 1.1f, "Hammer"},
        {"DestroyLog", "", 1.1f, "Axe"},
        {"ActionTiles", "Harvest", 0.7f, kHeldId},
        {"ActionTiles", "PickUp", 0.7f, kHeldId},
        {"ActionTiles", "PickUpTool", 0.7f, "Hand"},
        {"ActionTiles", "SetUpTool", 0.6f, "Hand"},
        {"InseminateSeed", "", 1.0f, "Inseminate"},
        {"Manure", "", 1.0f, "Inseminate"},
        {"RefuseWater", "", 1.15f, ""},
        {"ThrowAwayObject", "", 0.6f, ""},
        {"PutDownObjectToTile", "", 0.6f, ""},
        // Grain plots.
        {"GrainTileAction", "Hoe", 1.1f, "Hoe"},
        {"GrainTileAction", "Shovel", 1.1f, "Shovel"},
        {"GrainTileAction", "Watering", 2.1f, "Hand"},
        {"GrainTileAction", "Watering2", 1.5f, "Hand"},
        {"GrainTileAction", "Cereal", 1.0f, "Inseminate"},
        {"GrainTileAction", "Fertilizer", 1.0f, "Inseminate"},
        {"GrainTileAction", "Hand", 0.7f, "Hand"},
        // Rocks, dig spots, firewood, forests.
        {"ActionMine", "Find", 1.8f, "Hoe"},
        {"ActionMine", "", 1.1f, "Hoe"},
        {"ActionHiddenObject", "Find", 1.8f, "Hoe"},
        {"ActionHiddenObject", "", 1.1f, "Hoe"},
        {"ChopFirewood", "", 1.1f, "Axe"},
        {"PickForestProduct", "", 0.7f, kHeldId},
        {"CutForestProduct", "", 0.9f, "Sickle"},
        // Hand and bag.
        {"TakeObjectToBag", "", 0.3f, ""},
        {"EatFood", "", 0.6f, ""},
        {"UseSpecailItem", "", 0.6f, ""},
        {"GiveItemToNPC", "", 0.5f, ""},
        {"AnimalTalk", "", 0.0f, "AnimalTalk"},
        {"AnimalMedicine", "", 1.0f, "AnimalMedicine"},
        {"FeedStable", "", 0.6f, "FeedPet"},
        {"CollectAnimalProduct", "", 0.7f, "Hand"},
        {"ManageDiamondInHand", "", 1.0f, ""},
        {"ManageDiamondInHand", "Bag", 0.3f, ""},
        // Fishing: control is taken until the catch or the cancel, and 1.1 s after either.
        {"Fishing", "", 1.1f, ""},
        // The stamina reactions.
        {"Tired", "", 2.1f, ""},
        {"TiredFalling", "", 3.0f, ""},
        {"FallingDown", "", 3.0f, ""},
        {"FallingDown", "Faint", 3.5f, ""},
    };
    return rows;
}

const VerbCost& Cost(const std::string& verb, const std::string& hand) {
    // Static because it is returned by reference; a plain local would be gone when the caller
    // reads it.
    static const VerbCost none{"", "", 0.0f, ""};
    const VerbCost* any = nullptr;
    for (const auto& row : VerbCosts()) {
        if (verb != row.verb) continue;
        // An exact hand wins wherever its row stands, while an empty-hand row is only remembered
        // as the fallback. "ActionMine" with "Find" gives 1.8 s and with "Hoe" falls back to 1.1
        // s; "ActionTiles" with "Axe" has neither row and gets the zero cost.
        if (hand == row.hand) return row;
        if (!*row.hand && !any) any = &row;
    }
    return any ? *any : none;
}

std::string StaminaId(const VerbCost& cost, const std::string& held) {
    // A row marked kHeldId takes the caller's id, so "Harvest" returns `held` unchanged, while the
    // "Sickle" row returns "Sickle" whatever is held.
    return std::string(cost.stamina) == kHeldId ? held : cost.stamina;
}

}  // namespace Brindle
