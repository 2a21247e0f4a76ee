#pragma once
// The Halloween boss pumpkin's spawner, on the room object
// "HalloweenBossSpawnGroup". The client that runs the room object (the
// master) reads the boss's record when it starts, spawns a boss on a random
// pumpkin group when none stands at each spawn check (1200 to 1499 s apart, on
// the device clock in UTC) and applies the other players' hits; every other
// client shows the boss as the stream (BossPumpkinSyncScript) says.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/Network.h"
#include "park/BossData.h"
#include "park/PumpkinData.h"

namespace Brindle {

class BossPumpkinScript;
class BossPumpkinSyncScript;

class SpawnBossPumpkinManager : public engine::net::NetworkBehaviour {
public:
    std::string activeStatus = "active";
    std::string delayStatus = "delay";
    std::string bossPrefab = "Object/Park/BossPumpkin";
    int maxHp = 20;
    int minSpawnTime = 1200;
    int maxSpawnTime = 1500;
    FIELDS(bossPrefab, maxHp, minSpawnTime, maxSpawnTime)

    int64_t spawnDateTime = 0;  // UTC ticks (park/UtcTicks.h) of the next spawn check; 0 unset
    float debugSpawnCntTime = 0.0f;
    std::shared_ptr<PumpkinData> data = std::make_shared<PumpkinData>();

    // Seconds from now (UTC) to spawnDateTime; negative when past.
    double spawnCntTime() const;
    // A boss exists and stands.
    bool IsActive() const;
    BossPumpkinScript* Boss() const;
    BossPumpkinSyncScript* syncCtr() const;

    void Start() override;
    void Update() override;

    void LoadBossDataCallback(std::shared_ptr<BossData> record);
    // A new boss when none stands; then the next check's delay in every case.
    void CheckForSpawn();
    // Shows the given boss when `spawn` and none stands, hides a standing one when not.
    void CheckForSpawn(bool spawn, std::shared_ptr<PumpkinData> record);
    void SetSpawnDelay();
    // Another player's hit, on the master.
    void BossDamage(int damage);
    void SpawnPumpkin();
    void SpawnPumpkin(std::shared_ptr<PumpkinData> record);
    // The position of a random pumpkin group (none: the spawner's own).
    glm::vec3 RandomPos();
    // The boss object, made once from bossPrefab under the spawner.
    BossPumpkinScript* GetPumpkin();

private:
    std::weak_ptr<engine::Component> boss_;
};

}  // namespace Brindle
