#pragma once
// The game clock's class-wide calendar readers that the farm needs. The clock
// itself (the per-frame step, the day end, music) lives with the day cycle;
// these readers only look at the saved calendar of the player's slot.
#include <string>

namespace Brindle {

class TimeManager {
public:
    // "Summer", "Rainy", "Winter" for ProfileSlot.Season 0, 1, 2; "Snow" for any
    // other value (and before the registry has started).
    static std::string Season();
    // True while the loaded scene is "HomeScene".
    static bool IsIndoor();
};

}  // namespace Brindle
