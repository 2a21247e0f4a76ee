#pragma once
// The rules of the farm's chickens and cows, on the saved barn record
// (AnimalDataProfile) and the design table (AnimalConfig): buying into a stable
// slot, the daily step of feed, growth, hunger and sickness, the products with
// the rare top-level one, death and the payment for animals sold. Class-wide
// only: the barn scene (AnimalFarmManager and its controls) and the day cycle
// change the same records through these operations.
//
// Kinds are matched in any case ("chicken", "Cow"); level, product and action
// ids exactly. Missing design rows fall back to fixed values: 999999 for a
// threshold, 0 points, "none" for a product, 6000 for a sale price.
#include <string>
#include <vector>

#include "data/records/FarmWorldProfiles.h"
#include "engine/core/ClassState.h"

namespace Brindle {

class AnimalManager {
public:
    static inline const std::string chickenType = "Chicken";
    static inline const std::string cowType = "Cow";
    static constexpr int kMissingThreshold = 999999;
    static constexpr int kDefaultPrice = 6000;
    // The death messages of the last death check, in order.
    static inline std::vector<std::string> listWarning;

    // The slots of a kind ("chicken" or "cow", any case); nullptr for another
    // kind or without the barn record.
    static std::vector<Animal>* Slots(const std::string& kind);
    static Animal* Slot(const std::string& kind, int index);
    // The record an empty slot holds ("ChickenMedicine" or "CowMedicine").
    static Animal EmptySlot(const std::string& medicine);

    // A new level-1 animal in the first empty slot of the kind; false for
    // another kind or a full barn.
    static bool AddAnimalToFarm(const std::string& kind);
    // Every slot of the kind the player can fill holds an animal: no open
    // slot is left empty. Locked slots do not count (the barn offers no way
    // to open them); false for another kind or a barn without open slots.
    static bool IsStableFull(const std::string& kind);
    // The points needed to reach that level (or "max": what a level-5 animal holds).
    static int GetNextLevel(const std::string& kind, const std::string& level);
    static int GetActionPoint(const std::string& action);

    // The day end (days 2 after a faint): every chicken, then every cow, then the products.
    static void AddGrowthPointByEndDay(int days);
    static void AddGrowthPointByEndDay(int days, Animal& animal, const std::string& kind);
    // The level-up test of a fed day end: at most one level, points past the threshold lost.
    static void SetAnimalGrowth(Animal& animal, const std::string& kind);
    // Rolls today's product and its place (0 to 2) for every opened slot of the kind.
    static void SetProduct(const std::string& kind);
    // The product of a level id; "max" draws the rare product against its rate.
    static std::string GetAnimalProduct(const std::string& kind, const std::string& level);
    static std::string GetAnimalProduct(const std::string& kind, int level);

    // A care action's points (booster times action points plus the growing skill).
    static void AddGrowthPointByAction(const std::string& action, const std::string& kind, int index);
    // Empties the slots of animals sick for more than 3 days; fills listWarning.
    static void CheckAnimalDied();
    // Empties the slots marked for sale and answers their price (overcharge included).
    static int CheckAnimalWasSell();

    static bool IsChicken(const std::string& kind);
    static bool IsCow(const std::string& kind);
    // A level text as a number; 0 for one that is not.
    static int LevelNumber(const std::string& level);

private:
    static inline const engine::ClassState resetState{"AnimalManager", listWarning};
};

}  // namespace Brindle
