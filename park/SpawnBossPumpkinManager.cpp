/*
 * Runs the boss's cycle on the client that owns the network view: restore the stored record, then
 * count down to spawnDateTime and check whether a boss is needed. Start asks for the record on the
 * main server only, and the callback either applies it with its stored moment or makes a first
 * check. Until spawnDateTime is set, Update does nothing. The boss object is held weakly and
 * reused from one spawn to the next, while data is replaced by the record given at each spawn.
 */
#include "park/SpawnBossPumpkinManager.h"

#include "engine/base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceClock.h"
#include "park/BossCloudManager.h"
#include "park/BossPumpkinScript.h"
#include "park/BossPumpkinSyncScript.h"
#include "park/NetworkController.h"
#include "park/SpawnPumpkinController.h"
#include "park/UtcTicks.h"

namespace Brindle {

REGISTER_COMPONENT(SpawnBossPumpkinManager);

namespace {
int64_t nowTicks() { return UtcTicks::FromUnix(engine::DeviceClock::Now()); }
}  // namespace

double SpawnBossPumpkinManager::spawnCntTime() const {
    // The moments are subtracted as integers first, since doubles of this size are 128 ticks
    // apart. A moment 15,000,000 ticks ahead gives 1.5.
    return static_cast<double>(spawnDateTime - nowTicks()) / static_cast<double>(UtcTicks::kPerSecond);
}

BossPumpkinScript* SpawnBossPumpkinManager::Boss() const {
    auto c = boss_.lock();
    return c && c->alive() ? static_cast<BossPumpkinScript*>(c.get()) : nullptr;
}

bool SpawnBossPumpkinManager::IsActive() const {
    BossPumpkinScript* b = Boss();
    return b && b->IsActive();
}

BossPumpkinSyncScript* SpawnBossPumpkinManager::syncCtr() const {
    return gameObject->GetComponent<BossPumpkinSyncScript>();
}

void SpawnBossPumpkinManager::Start() {
    networkView();
    if (!NetworkController::IsMainServer()) return;
    // The load may finish after this object is gone, so the callback holds it weakly and then
    // drops the record.
    std::weak_ptr<engine::Component> self = weak_from_this();
    BossCloudManager::LoadBossData(BossCloudManager::bossPumpkinId, [self](std::shared_ptr<BossData> record) {
        if (auto c = self.lock(); c && c->alive()) static_cast<SpawnBossPumpkinManager*>(c.get())->LoadBossDataCallback(record);
    });
}

void SpawnBossPumpkinManager::Update() {
    engine::net::NetworkView* v = networkView();
    // The unset moment 0 would count as long past and spawn a boss at once, hence the IsSet test.
    if (!v || !v->IsMine() || !UtcTicks::IsSet(spawnDateTime)) return;
    debugSpawnCntTime = static_cast<float>(spawnCntTime());
    if (debugSpawnCntTime <= 0.0f) CheckForSpawn();
}

void SpawnBossPumpkinManager::LoadBossDataCallback(std::shared_ptr<BossData> record) {
    if (record) {
        data->hp = record->hp;
        data->position = record->position;
        CheckForSpawn(record->isActive, data);
        // The two-argument check draws no delay, so the stored moment stands. If it is set but
        // already past, the owner's next Update makes a check.
        spawnDateTime = record->delayTime;
    } else {
        CheckForSpawn();
    }
    // Comes last, so that saving starts from the loaded or newly drawn state and not from the
    // initial values.
    if (BossPumpkinSyncScript* sync = syncCtr()) sync->StartSaving();
}

void SpawnBossPumpkinManager::CheckForSpawn() {
    if (!IsActive()) SpawnPumpkin();
    // The delay is drawn even when a boss still stands; otherwise the moment would stay in the
    // past and Update would check again on every frame.
    SetSpawnDelay();
}

void SpawnBossPumpkinManager::CheckForSpawn(bool spawn, std::shared_ptr<PumpkinData> record) {
    if (spawn && !IsActive() && record) SpawnPumpkin(std::move(record));
    else if (!spawn && IsActive()) Boss()->InActive();
}

void SpawnBossPumpkinManager::SetSpawnDelay() {
    // The upper bound is exclusive: 1200 and 1500 give 1200 to 1499 seconds.
    const int seconds = engine::Random::Range(minSpawnTime, maxSpawnTime);
    spawnDateTime = UtcTicks::FromUnix(engine::DeviceClock::Now() + seconds);
}

void SpawnBossPumpkinManager::BossDamage(int damage) {
    if (IsActive()) Boss()->OnDamage(damage);
}

void SpawnBossPumpkinManager::SpawnPumpkin() { SpawnPumpkin(std::make_shared<PumpkinData>(RandomPos(), maxHp)); }

void SpawnBossPumpkinManager::SpawnPumpkin(std::shared_ptr<PumpkinData> record) {
    data = std::move(record);
    if (BossPumpkinScript* b = GetPumpkin()) b->Active(this, data);
}

glm::vec3 SpawnBossPumpkinManager::RandomPos() {
    const std::vector<SpawnPumpkinController*> groups = SpawnPumpkinController::All();
    if (groups.empty()) return transform().position();
    // The exclusive upper bound keeps the index valid: three groups give 0, 1 or 2.
    return groups[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(groups.size())))]->transform().position();
}

BossPumpkinScript* SpawnBossPumpkinManager::GetPumpkin() {
    // A boss that was destroyed reads as null here, so a new one is made in its place.
    if (BossPumpkinScript* b = Boss()) return b;
    engine::GameObject* o = engine::Instantiate(bossPrefab, &transform());
    BossPumpkinScript* b = o ? o->GetComponentInChildren<BossPumpkinScript>(true) : nullptr;
    if (!b) {
        engine::Log::Warning("SpawnBossPumpkinManager: the boss template '" + bossPrefab + "' has no BossPumpkinScript");
        return nullptr;
    }
    boss_ = b->weak_from_this();
    return b;
}

}  // namespace Brindle
