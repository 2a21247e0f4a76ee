#pragma once
// Boosters: timed multipliers of experience, money, friendship and animal
// growth, one saved row per kind in SpecialProfile.specialList, counted down
// by the day end. The rest of the game asks GetSpecial for the multiplier.
#include <string>

#include "engine/core/ClassState.h"

namespace Brindle {

class SpecialItemManager {
public:
    static constexpr const char* exp = "exp";
    static constexpr const char* coin = "coin";
    static constexpr const char* npc = "npc";
    static constexpr const char* growth = "growth";
    static constexpr const char* timemachine = "timemachine";

    // Applies the special item with that id (its `special` text in
    // SpecialItemsConfig, "kind:x2,d3,h1"); an unknown id or a malformed text
    // changes nothing and leaves TimeMachineTime 0. True when the item did
    // something; a caller keeps an item that did nothing.
    static bool UseItem(const std::string& id);
    // Sets the row of that kind to (day, multiply), appending one when missing.
    static void CreateSpecialData(const std::string& type, int multiply, int day);
    // The running booster's multiplier of that kind; 1 when none runs, and for
    // a row without a multiplier or with one of 0 or less ("growth:d2", "coin:x-2").
    static int GetSpecial(const std::string& type);
    // Lowers every running booster's remaining days, never below 0.
    static void RemoveDayToSpecial(int days);
    // The hours of the last special item used in this run.
    static int TimeMachineTime() { return timeMachineTime; }

private:
    static int timeMachineTime;
    static inline const engine::ClassState resetState{"SpecialItemManager", timeMachineTime};
};

}  // namespace Brindle
