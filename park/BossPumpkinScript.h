#pragma once
// The Halloween boss pumpkin: a pumpkin shared by the park room. Its hits
// count for this client (hitCnt): on the master they damage it at once, on
// any other client they go to the master as "DamageBoss". When it falls or a
// packet says it has fallen, this client is paid one event coin per point of
// damage it dealt.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "park/PumpkinData.h"
#include "park/PumpkinScript.h"

namespace Brindle {

class SpawnBossPumpkinManager;

class BossPumpkinScript : public PumpkinScript {
public:
    FIELDS_WITH_BASE(PumpkinScript)
    // The boss's script on an object; nullptr for any other.
    static BossPumpkinScript* Of(engine::GameObject* o) { return o ? o->GetComponent<BossPumpkinScript>() : nullptr; }
    int hitCnt = 0;
    int HitCnt() const { return hitCnt; }
    SpawnBossPumpkinManager* mainBoss = nullptr;

    BossPumpkinScript() { type = PumpkinType::BOSS; }
    void Active(SpawnBossPumpkinManager* manager, std::shared_ptr<PumpkinData> record);
    // The avatar's hit: counted for this client, then dealt (master) or sent.
    int BossOnDamage(int damage);
    int OnDamage(int damage) override;
    void InActive() override;
};

}  // namespace Brindle
