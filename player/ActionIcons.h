#pragma once
// The sprites of the two action buttons as the farmer asks for them. The HUD
// draws button A and B from these names; every icon change of the farmer goes
// through here, so what the action button will show is readable headless.
#include <string>

namespace Brindle {

class ActionIcons {
public:
    static inline std::string buttonA = "Hand";   // sprite now on A
    static inline std::string buttonB = "Help";   // sprite now on B
    static inline std::string mButtonA = "Hand";  // remembered, restored by RechangeIconAction
    static inline std::string mButtonB = "Help";

    // Remembers the sprites now on A and B, then shows the new ones.
    static void ChangeIconAction(const std::string& a, const std::string& b);
    static void ChangeIconActionDontRemember(const std::string& a, const std::string& b);
    // A only, nothing remembered; nothing when A already shows it.
    static void ChangeIconAction(const std::string& a);
    static void ChangeIconActionDontRemember(const std::string& a);
    static void ChangeIconDetail(const std::string& b);
    // Puts back A's remembered sprite and the action "Normal" (with the rod in
    // hand and nothing faced, A offers to cancel the cast instead).
    static void RechangeIconAction();
    static void SetDefualtIconAction();
    // A "Hand", B "GetItem" while the bag has room, else "FullBasket".
    static void CheckToShowBasket();
    static void Reset();
};

}  // namespace Brindle
