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

namespace {
BossPumpkinScript* bossOf(engine::GameObject* o) { return o ? o->GetComponent<BossPumpkinScript>() : nullptr; }

const engine::FillHook fillIs(ParkHalloweenPlayerEventController::Hooks::BossPumpkinScript_Is,
                              [](engine::GameObject* o) { return bossOf(o) != nullptr; });
const engine::FillHook fillHit(ParkHalloweenPlayerEventController::Hooks::BossPumpkinScript_BossOnDamage,
                               [](engine::GameObject* o, int damage) {
                                   BossPumpkinScript* b = bossOf(o);
                                   return b ? b->BossOnDamage(damage) : 0;
                               });
}  // namespace

void BossPumpkinScript::Active(SpawnBossPumpkinManager* manager, std::shared_ptr<PumpkinData> record) {
    mainBoss = manager;
    hitCnt = 0;
    PumpkinScript::Active(nullptr, std::move(record));
}

int BossPumpkinScript::BossOnDamage(int damage) {
    hitCnt += damage;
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
    hitCnt = 0;
}

}  // namespace Brindle
