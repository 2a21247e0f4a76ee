/*
 * Reads and changes the Money of the player's first profile entry. With no entry, CanBuy answers
 * false and the two changes log an error and do nothing.
 */
#include "economy/MoneyManager.h"

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "events/SpecialItemManager.h"

namespace Brindle {

namespace {
// Looked up on each call, so no pointer into the profile list outlives an operation.
ProfileSlot* slot() {
    auto* player = DataManager::Player();
    if (!player || player->profile.empty()) return nullptr;
    return &player->profile[0];
}
}  // namespace

bool MoneyManager::CanBuy(int money) {
    auto* s = slot();
    return s && s->Money >= money;
}

void MoneyManager::AddMoney(int money, bool canGetBonus) {
    auto* s = slot();
    if (!s) {
        engine::Log::Error("MoneyManager: no player record; " + std::to_string(money) + " not added");
        return;
    }
    // With a booster value of 2, 50 coins add 100; without the bonus flag the factor is 1.
    const int m = canGetBonus ? SpecialItemManager::GetSpecial(SpecialItemManager::coin) : 1;
    s->Money += money * m;
}

void MoneyManager::RemoveMoney(int money) {
    auto* s = slot();
    if (!s) {
        engine::Log::Error("MoneyManager: no player record; " + std::to_string(money) + " not removed");
        return;
    }
    s->Money -= money;
}

}  // namespace Brindle
