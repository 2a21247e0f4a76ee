#pragma once
// What eating a food does: an item's `special` text ("stamina:30",
// "discount:50p", ...) names one effect and its amount, a whole number,
// optionally a percent of the effect's base. Stamina is refilled up to the
// maximum; the other three are the day's food bonuses of
// PlayerProfile.specialAbilities, each up to its cap in FoodConfig, emptied
// at the day's end. The eating verb calls Eat with the item in hand.
//
// The rules keep no state; the HUD's "EatManager" object publishes the
// scene's instance for those who look for it.
#include <string>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"

namespace Brindle {

class EatManager : public engine::Behaviour {
public:
    FIELDS()
    static inline EatManager* Instance = nullptr;
    void Awake() override;
    void OnDestroy() override;

    // The effect of the catalogue item of that id; an id without a row, a
    // special that is not one kind and one amount, or a kind outside the four
    // does nothing.
    static void Eat(const std::string& id);
    // One effect by kind and amount text; the amount must be a whole number,
    // with "p" for a percent, else nothing happens.
    static void SetSpecial(const std::string& special, const std::string& amountStr);
    static void AddStamina(int amount, bool isPercent);
    static void AddOvercharge(int amount, bool isPercent);
    static void AddDiscount(int amount, bool isPercent);
    static void AddGrowingPoint(int amount, bool isPercent);
    // A percent of a base as the game figures it: (amount x 0.01) x base in
    // single precision, truncated toward zero.
    static int Percent(int amount, int base);
};

}  // namespace Brindle
