/*
 * Carries the boss's state between the spawner on the same object, the room and the cloud. On the
 * owner the spawner's values go out through the stream and into the periodic save; on the other
 * clients a packet fills data and isActive, which CheckSetBoss hands to the spawner. A takeover
 * keeps an order: the record is loaded and copied in, ownership is taken, the boss is set, and
 * saving starts. The cloud's answers may outlive the script, so their callbacks hold it weakly and
 * check that it is alive.
 */
#include "park/BossPumpkinSyncScript.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "online/Agents.h"
#include "park/BossCloudManager.h"
#include "park/NetworkController.h"
#include "park/SpawnBossPumpkinManager.h"
#include "park/UtcTicks.h"

namespace Brindle {

REGISTER_COMPONENT(BossPumpkinSyncScript);

using engine::net::Network;
using engine::net::RoomValue;
using engine::net::RpcArgs;
using engine::net::RpcInfo;

BossPumpkinSyncScript* BossPumpkinSyncScript::Instance() {
    auto c = instance_.lock();
    return c && c->alive() ? static_cast<BossPumpkinSyncScript*>(c.get()) : nullptr;
}

SpawnBossPumpkinManager* BossPumpkinSyncScript::spawnBossManager() const {
    return gameObject->GetComponent<SpawnBossPumpkinManager>();
}

bool BossPumpkinSyncScript::mine() {
    engine::net::NetworkView* v = networkView();
    return v && v->IsMine();
}

void BossPumpkinSyncScript::Awake() {
    if (engine::net::NetworkView* v = networkView())
        v->RegisterRpc("DamageBoss", [this](const RpcArgs& a, const RpcInfo& info) {
            // The size is tested before a[0] is touched, and get_if gives nullptr for another
            // type, so a call that is not one int32 is ignored.
            const int32_t* dmg = a.size() == 1 ? std::get_if<int32_t>(&a[0]) : nullptr;
            if (dmg) DamageBoss(*dmg, info);
        });
}

void BossPumpkinSyncScript::Start() {
    // Set in Start, not in Awake: Instance() does not give this script before then.
    instance_ = weak_from_this();
    if (NetworkController::IsMainServer() && Network::HasClient()) SetOwner(Network::Client().LocalActor());
}

void BossPumpkinSyncScript::OnDestroy() {
    // A later script may have taken the place; only the one registered clears it.
    if (instance_.lock().get() == this) instance_.reset();
}

void BossPumpkinSyncScript::SetOwner(int actor) {
    engine::net::NetworkView* v = networkView();
    // Actor 0 means that the view has no owner, so it is not a player to hand the object to.
    if (!v || !Network::HasClient() || actor == 0) return;
    if (v->Owner() != actor) Network::Client().SetOwner(v->viewID(), actor);
}

void BossPumpkinSyncScript::Update() {
    if (!isStartCheckSaving || !mine()) return;
    cntSaveTime += engine::Time::deltaTime;
    if (cntSaveTime < delaySaveTime) return;
    // Subtracting keeps the overshoot: at 1.02 s with a delay of 1 s, 0.02 s already counts
    // towards the next save.
    cntSaveTime -= delaySaveTime;
    SaveBossData();
}

void BossPumpkinSyncScript::StartSaving() {
    cntSaveTime = 0.0f;
    isStartCheckSaving = true;
}

void BossPumpkinSyncScript::SaveBossData() {
    SpawnBossPumpkinManager* spawner = spawnBossManager();
    // A save that falls due while another is under way is skipped, not queued; a later one writes
    // the state of its own moment.
    if (isSaving || !spawner) return;
    if (!bossData) bossData = std::make_shared<BossData>();
    bossData->bossId = BossCloudManager::bossPumpkinId;
    bossData->delayTime = spawner->spawnDateTime;
    // With no record in the spawner, the save holds hp 0 and the origin as the position.
    bossData->hp = spawner->data ? spawner->data->hp : 0;
    bossData->position = spawner->data ? spawner->data->position : glm::vec3(0.0f);
    bossData->isActive = spawner->IsActive();
    isSaving = true;
    std::weak_ptr<engine::Component> self = weak_from_this();
    // The answer comes on the main loop, successful or not; a gone script hears nothing.
    ThenTask<bool>(BossCloudManager::SaveBossData(*bossData), [self](bool saved) {
        // Cleared after a failed save too, or no later save would start.
        if (auto c = self.lock(); c && c->alive()) static_cast<BossPumpkinSyncScript*>(c.get())->isSaving = false;
        return saved;
    });
}

void BossPumpkinSyncScript::CheckAndSendDamage(int dmg) {
    engine::net::NetworkView* v = networkView();
    if (dmg <= 0 || !v || v->IsMine()) return;
    v->RPC("DamageBoss", engine::net::RpcTarget::MasterClient, {static_cast<int32_t>(dmg)});
}

void BossPumpkinSyncScript::DamageBoss(int dmg, const RpcInfo& info) {
    if (!Network::HasClient() || !Network::Client().IsMasterClient()) return;
    const auto& players = Network::Client().Players();
    // The sender has to be in the current player list. With maxDamageBoss at 1, the test below
    // lets through a damage of exactly 1.
    const bool member = std::any_of(players.begin(), players.end(), [&](const auto& p) { return p.actor == info.sender; });
    if (!member || dmg <= 0 || dmg > maxDamageBoss) {
        engine::Log::Warning("BossPumpkinSyncScript: a DamageBoss of " + std::to_string(dmg) + " from actor " +
                             std::to_string(info.sender) + " was refused");
        return;
    }
    if (SpawnBossPumpkinManager* spawner = spawnBossManager()) spawner->BossDamage(dmg);
}

void BossPumpkinSyncScript::CheckSetBoss() {
    if (SpawnBossPumpkinManager* spawner = spawnBossManager()) spawner->CheckForSpawn(isActive, data);
}

void BossPumpkinSyncScript::CheckBossDataBeforeSetOwnerId(int actor) {
    // Kept until the record arrives: ownership is requested in LoadBossDataCallback, after the
    // loaded values are in place, so the new owner does not begin from older ones.
    ownerId = actor;
    std::weak_ptr<engine::Component> self = weak_from_this();
    BossCloudManager::LoadBossData(BossCloudManager::bossPumpkinId, [self](std::shared_ptr<BossData> record) {
        if (auto c = self.lock(); c && c->alive()) static_cast<BossPumpkinSyncScript*>(c.get())->LoadBossDataCallback(record);
    });
}

void BossPumpkinSyncScript::LoadBossDataCallback(std::shared_ptr<BossData> record) {
    SpawnBossPumpkinManager* spawner = spawnBossManager();
    if (!spawner) return;
    if (!data) data = std::make_shared<PumpkinData>();
    if (record) {
        bossData = record;
        data->hp = record->hp;
        data->position = record->position;
        isActive = record->isActive;
        spawner->spawnDateTime = record->delayTime;
    }
    // Without a record the boss goes on from what the stream last said.
    SetOwner(ownerId);
    CheckSetBoss();
    // The timer restarts from zero, so the first save comes a full delaySaveTime later, and Update
    // still saves only while the view is this client's.
    StartSaving();
}

void BossPumpkinSyncScript::OnMasterClientSwitched(const engine::net::RoomPlayer& master) {
    if (Network::HasClient() && master.actor == Network::Client().LocalActor()) CheckBossDataBeforeSetOwnerId(master.actor);
}

bool BossPumpkinSyncScript::ReadPacket(const std::vector<RoomValue>& values, PumpkinData& into, bool& active,
                                       int64_t& nextSpawn) {
    if (values.size() != 3) return false;
    const std::string* xml = std::get_if<std::string>(&values[0]);
    const bool* a = std::get_if<bool>(&values[1]);
    const int64_t* ticks = std::get_if<int64_t>(&values[2]);
    if (!xml || !a || !ticks || *ticks < 0 || *ticks > UtcTicks::kMax) return false;
    // Parsed into a copy, so a record that Init refuses partway leaves the caller's data as it
    // was. The outputs are written only once all three fields have passed.
    PumpkinData read = into;
    if (!read.Init(*xml)) return false;
    into = read;
    active = *a;
    nextSpawn = *ticks;
    return true;
}

void BossPumpkinSyncScript::OnNetworkStream(engine::net::NetworkStream& stream) {
    SpawnBossPumpkinManager* spawner = spawnBossManager();
    if (!spawner) return;
    if (stream.isWriting) {
        // A default record stands in when the spawner has none, because ReadPacket needs three
        // values in this order.
        const std::string xml = spawner->data ? spawner->data->GetXML() : PumpkinData().GetXML();
        stream.SendNext(xml);
        stream.SendNext(spawner->IsActive());
        // The cast fixes the type that ReadPacket asks for with get_if; another integer type would
        // make the packet fail.
        stream.SendNext(static_cast<int64_t>(spawner->spawnDateTime));
        return;
    }
    // Only the client that runs the room object speaks for the boss.
    engine::net::NetworkView* v = networkView();
    if (!v || !Network::HasClient()) return;
    // An unowned view is run by the master. With owner 0 and master 3, only packets from actor 3
    // count, and client 3 itself takes none.
    const int controller = v->Owner() != 0 ? v->Owner() : Network::Client().MasterActor();
    if (stream.sender() != controller || controller == Network::Client().LocalActor()) return;
    if (!data) data = std::make_shared<PumpkinData>();
    bool active = false;
    int64_t nextSpawn = 0;
    // The flags are read into locals, so a refused packet changes neither isActive nor the
    // spawner's time.
    if (!ReadPacket(stream.values(), *data, active, nextSpawn)) {
        engine::Log::Warning("BossPumpkinSyncScript: a boss packet that is not the boss's was dropped");
        return;
    }
    isActive = active;
    spawner->spawnDateTime = nextSpawn;
    CheckSetBoss();
}

}  // namespace Brindle
