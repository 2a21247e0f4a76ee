#pragma once
// The one place where the player's money changes, so the coin booster is
// applied in one place. Works on ProfileSlot.Money in memory; callers save.
namespace Brindle {

class MoneyManager {
public:
    // True when the player has at least that much money.
    static bool CanBuy(int money);
    // Adds money, multiplied by the running coin booster when canGetBonus is set.
    static void AddMoney(int money, bool canGetBonus);
    // Takes money off without a test or a floor: callers check CanBuy first.
    static void RemoveMoney(int money);
};

}  // namespace Brindle
