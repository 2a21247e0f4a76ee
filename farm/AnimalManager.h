#pragma once
// The rules of the farm's chickens and cows, class-wide, on the barn record
// (AnimalDataProfile) and the animal table (AnimalConfig). So far the
// purchase: a bought animal into the first empty stable slot of its kind;
// the daily step, products, sickness and sales join it with the barn.
#include <string>

namespace Brindle {

class AnimalManager {
public:
    static constexpr const char* chickenType = "Chicken";
    static constexpr const char* cowType = "Cow";

    // The points of the level row with that id in the kind's table row; 999999 when either is missing.
    static int GetNextLevel(const std::string& kind, const std::string& level);
    // A new animal of level 1 into the first empty slot ("0") of the kind
    // (chicken or cow, in any case), the kind's stable counter up by one.
    // False, changing nothing, for another kind or without an empty slot.
    static bool AddAnimalToFarm(const std::string& kind);
};

}  // namespace Brindle
