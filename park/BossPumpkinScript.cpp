/*
 * Keeps this client's share of the damage beside the shared boss's health. A hit is added to the
 * share first, then applied here or sent on, and taking the boss down turns the share into coins.
 */
#include "park/BossPumpkinScript.h"

#include "data/DataManager.h"
#include "engine/core/Hook.h"
#include "park/BossPumpkinSyncScript.h"
#include "park/NetworkController.h"
#include "park/ParkDataManager.h"
#include "park/ParkHalloweenPlayerEventController.h"
#include "park/SpawnBossPumpkinManager.h"

namespace Brindle {

REGISTER_COMPONENT(BossPumpkinScript)

void BossPumpkinScript::Active(SpawnBossPumpkinManager* manager, std::shared_ptr<PumpkinData> record) {
    mainBoss = manager;
    hitCnt = 0;
    PumpkinScript::Active(nullptr, std::move(record));
}

int BossPumpkinScript::BossOnDamage(int damage) {
    hitCnt += damage;
    // Off the master the returned hp is the local record's, which this hit has not lowered.
    if (NetworkController::IsMainServer()) return OnDamage(damage);
    if (BossPumpkinSyncScript* sync = BossPumpkinSyncScript::Instance()) sync->CheckAndSendDamage(damage);
    return data->hp;
}

int BossPumpkinScript::OnDamage(int damage) { return PumpkinScript::OnDamage(damage); }

void BossPumpkinScript::InActive() {
    PumpkinScript::InActive();
    if (hitCnt >= 1) {
        ParkDataManager::AddCoin(hitCnt);
        DataManager::SaveProfile();
    }
    // Zeroed after the payment, so a second InActive pays nothing.
    hitCnt = 0;
}

}  // namespace Brindle
