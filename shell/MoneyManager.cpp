/*
 * Reads and changes the balances in the current player's slot, fetching it anew on each call and
 * keeping no state of its own. Without a slot the tests fail, the balances read 0 and nothing is
 * changed. Gains and money removals go through capped, while RemoveDiamond subtracts directly
 * after its own test.
 */
#include "shell/MoneyManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/DataManager.h"
#include "data/SlotCaps.h"
#include "engine/base/Log.h"
#include "shell/SpecialItemManager.h"

namespace Brindle {

static_assert(MoneyManager::kMaxMoney == SlotCaps::kMoney && MoneyManager::kMaxDiamond == SlotCaps::kDiamond,
              "the wallet stops where the record is capped");

namespace {
// The balance after a change, counted in 64 bits so that a large product or
// sum stops at the cap instead of wrapping round.
int capped(int balance, int64_t change, int cap) {
    // Example: 99999990 plus 50 with a cap of 99999999 gives 99999999. The lower bound keeps a
    // deep debt within int.
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(balance) + change, INT32_MIN, cap));
}
}  // namespace

bool MoneyManager::CanBuy(int money) {
    auto* s = DataManager::Slot();
    return s && s->Money >= money;
}

void MoneyManager::AddMoney(int money, bool canGetBonus) {
    auto* s = DataManager::Slot();
    if (!s) {
        engine::Log::Error("MoneyManager: no player record; " + std::to_string(money) + " not added");
        return;
    }
    const int m = canGetBonus ? SpecialItemManager::GetSpecial(SpecialItemManager::coin) : 1;
    // The cast must come before the product: 2000000000 times 2 does not fit in 32 bits.
    s->Money = capped(s->Money, static_cast<int64_t>(money) * m, kMaxMoney);
}

void MoneyManager::RemoveMoney(int money) {
    auto* s = DataManager::Slot();
    if (!s) {
        engine::Log::Error("MoneyManager: no player record; " + std::to_string(money) + " not removed");
        return;
    }
    // With INT32_MAX as the cap, a removal does not also trim the balance to kMaxMoney. Nothing
    // stops it at zero: 100 less 250 leaves -150.
    s->Money = capped(s->Money, -static_cast<int64_t>(money), INT32_MAX);
}

bool MoneyManager::CanBuyByDiamond(int diamonds) {
    auto* s = DataManager::Slot();
    return s && s->Diamond >= diamonds;
}

void MoneyManager::AddDiamond(int diamonds) {
    auto* s = DataManager::Slot();
    if (!s) {
        engine::Log::Error("MoneyManager: no player record; " + std::to_string(diamonds) + " diamonds not added");
        return;
    }
    s->Diamond = capped(s->Diamond, diamonds, kMaxDiamond);
}

bool MoneyManager::RemoveDiamond(int diamonds) {
    auto* s = DataManager::Slot();
    // With 5 diamonds, a price of 8 returns false and the balance stays 5.
    if (!s || s->Diamond < diamonds) return false;
    s->Diamond -= diamonds;
    return true;
}

int MoneyManager::Money() {
    auto* s = DataManager::Slot();
    return s ? s->Money : 0;
}

int MoneyManager::Diamond() {
    auto* s = DataManager::Slot();
    return s ? s->Diamond : 0;
}

}  // namespace Brindle
