#pragma once
// The feature flags and their prices: field blocks, the animal area, stable
// slots, boards, villagers, warehouse capacity and map areas. Rows live in
// FeatureProfile.features; nothing here saves.
#include <string>

namespace Brindle {

class GameUnlockSystem {
public:
    // `available` of the first row with that id ("true", "false", or a level
    // number for "MaxWarehouseStock"); "false" when there is none.
    static std::string GetAvailable(const std::string& id);
    // Sets `available` on every row with that id, appending one (prices 0) when
    // none exists; a stable slot id also opens the slot in the animal records.
    static void SetAvailable(const std::string& id, const std::string& msg);
    // Prices of a classic feature from FeatureConfig; 10 diamonds and 1000 money
    // for an id the table lacks.
    static int GetRequireGem(const std::string& id);
    static int GetRequireMoney(const std::string& id);
    // "ChickenStable2" makes chicken slot 2 an empty open slot (level "0");
    // likewise "CowStableN" for the cows.
    static void SetAnimalStableIsAvailable(const std::string& id);
};

}  // namespace Brindle
