#pragma once
// The fish pond's rules over FishPondProfile: which carried things it takes,
// whether it is full, releasing a fish and its nightly growth. A fish grows for
// 15 nights (a golden one 20) into a fat fish and stays until it is taken out
// through the pond panel (FishPondUIController). The rules live as long as the
// run: they are class-wide and work on the record from any scene.
#include <string>

namespace Brindle {

class FishPondManager {
public:
    static constexpr int finishNormalFishTime = 15;
    static constexpr int finishGoldenFishTime = 20;
    static inline const std::string fishFatId = "FishFat";
    static inline const std::string fishFatGoldenId = "FishFatGolden";

    // A fish: "Fish" in the id, not the salted one, no "fishing" in any letter case (the rods).
    static bool IsFish(const std::string& id);
    // The pond holds maxSlot fish or more (true without a record: nothing goes in).
    static bool IsMax();
    // Puts the carried fish in (a fat one is grown at once); the pond's verb then throws it into the water.
    static void AddFish(const std::string& id);
    // The night: every growing fish loses that many days; at 0 or less it is grown.
    static void CheckGrowthEndDay(int days);
    // What a fish grows into.
    static std::string GetGrowthFish(const std::string& id);
};

}  // namespace Brindle
