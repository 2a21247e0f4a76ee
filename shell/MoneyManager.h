#pragma once
// The wallet: the one place where the player's money and diamonds change, so
// the coin booster and the caps are applied in one place, with or without a
// HUD on screen (the HUD only shows the values). Works on the player's slot
// (DataManager::Slot) in memory; callers save.
namespace Brindle {

class MoneyManager {
public:
    // The upper limits of the two currencies; a gain never goes past them.
    static constexpr int kMaxMoney = 99999999;
    static constexpr int kMaxDiamond = 99999;

    // True when the player has at least that much money.
    static bool CanBuy(int money);
    // Adds money, multiplied by the running coin booster when canGetBonus is
    // set; the balance stops at kMaxMoney.
    static void AddMoney(int money, bool canGetBonus);
    // Takes money off without a test or a floor: callers check CanBuy first
    // (an overdue loan may drive the balance below zero).
    static void RemoveMoney(int money);

    // True when the player has at least that many diamonds.
    static bool CanBuyByDiamond(int diamonds);
    // Adds diamonds; the balance stops at kMaxDiamond.
    static void AddDiamond(int diamonds);
    // Takes diamonds off; false (and nothing taken) when there are too few.
    static bool RemoveDiamond(int diamonds);

    // The balances; 0 before the registry has a player.
    static int Money();
    static int Diamond();
};

}  // namespace Brindle
