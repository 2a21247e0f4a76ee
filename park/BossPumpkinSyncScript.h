#pragma once
// The boss pumpkin's wire, on the room object "HalloweenBossSpawnGroup".
//
// The owner (the master client) streams three fields at every serialisation
// tick: the boss record (PumpkinData's XML form), whether the boss stands, and
// the next spawn check as 64-bit UTC ticks; a packet that is not exactly that
// is dropped whole. Another player's hit reaches the master as the call
// "DamageBoss" (int32), which the master applies only from a room member, above
// 0 and at most maxDamageBoss a call. The owner saves the boss to the cloud
// once a second, one save at a time. A client that becomes the master takes
// the boss over, from the cloud's record or, without one, from what the stream
// gave it.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/Network.h"
#include "park/BossData.h"
#include "park/PumpkinData.h"

namespace Brindle {

class SpawnBossPumpkinManager;

class BossPumpkinSyncScript : public engine::net::NetworkBehaviour {
public:
    FIELDS()
    // The most one call may deal: an avatar's hit (its hitDamage).
    static constexpr int maxDamageBoss = 1;

    static BossPumpkinSyncScript* Instance();

    std::shared_ptr<PumpkinData> data;  // the record received (made once)
    bool isActive = false;
    std::shared_ptr<BossData> bossData;  // what is saved (made once)
    int ownerId = 0;
    float cntSaveTime = 0.0f;
    float delaySaveTime = 1.0f;
    bool isSaving = false;
    bool isStartCheckSaving = false;

    SpawnBossPumpkinManager* spawnBossManager() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Hands the room object to that player.
    void SetOwner(int actor);
    void StartSaving();
    void SaveBossData();
    // A hit of this client: to the master, when this client does not run the boss.
    void CheckAndSendDamage(int dmg);
    // "DamageBoss" from the room.
    void DamageBoss(int dmg, const engine::net::RpcInfo& info);
    void CheckSetBoss();
    void CheckBossDataBeforeSetOwnerId(int actor);
    void LoadBossDataCallback(std::shared_ptr<BossData> record);
    std::shared_ptr<PumpkinData> GetData() const { return data; }

    bool ObservesStream() const override { return true; }
    void OnNetworkStream(engine::net::NetworkStream& stream) override;
    void OnMasterClientSwitched(const engine::net::RoomPlayer& master) override;

    // Reads one packet's fields (the record into `into`); false, with `into`
    // untouched, when the packet is not exactly the three fields of their types.
    static bool ReadPacket(const std::vector<engine::net::RoomValue>& values, PumpkinData& into, bool& active,
                           int64_t& nextSpawn);

private:
    bool mine();
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
