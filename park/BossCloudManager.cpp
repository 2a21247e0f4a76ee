/*
 * Moves BossData records between the game and the cloud database. Both operations are static: they
 * build the path from the class name and the boss id, start the request and convert the result in
 * a continuation. The component holds no record, only the slot through which Instance finds it.
 */
#include "park/BossCloudManager.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/device/DeviceClock.h"
#include "online/Agents.h"
#include "online/Cloud.h"
#include "online/DatabaseReference.h"
#include "park/UtcTicks.h"

namespace Brindle {

REGISTER_COMPONENT(BossCloudManager);

BossCloudManager* BossCloudManager::Instance() {
    if (auto c = instance_.lock(); c && c->alive()) return static_cast<BossCloudManager*>(c.get());
    return engine::World::Get().CreateObject("BossCloudManager")->AddComponent<BossCloudManager>();
}

void BossCloudManager::Awake() {
    // The first manager keeps the slot; a later one does not replace it.
    if (!instance_.lock()) instance_ = weak_from_this();
}

void BossCloudManager::OnDestroy() {
    if (instance_.lock().get() == this) instance_.reset();
}

engine::Task<std::shared_ptr<BossData>> BossCloudManager::LoadBossData(const std::string& bossId, Callback callback) {
    Instance();
    // Every outcome of a load ends here, so the callback, if set, and the awaiting task receive
    // the same record.
    auto answer = [callback](std::shared_ptr<BossData> record) {
        if (callback) callback(record);
        return record;
    };
    std::shared_ptr<DatabaseReference> db = Cloud::Db();
    if (!db) {
        engine::Log::Info("BossCloudManager.LoadBossData: no cloud database; no record");
        // The callback still runs on the main loop, as after a read.
        return ThenTask<std::shared_ptr<BossData>>(ReadyTask(std::shared_ptr<BossData>()), answer);
    }
    const DatabaseReference at = db->Child(bossParseClass).Child(bossId);
    // bossId is captured by copy because the caller's string may be gone when the read completes.
    return ThenTask<std::shared_ptr<BossData>>(at.GetValueAsync(), [answer, bossId](const DataSnapshot& read) {
        // Callers get the same nullptr for a failed read as for an empty node; only the log tells
        // them apart.
        if (!read.ok) {
            engine::Log::Info("BossCloudManager.LoadBossData: " + bossId + " could not be read: " + read.error);
            return answer(nullptr);
        }
        // Taken when the read completes, not when it was requested, as the stand-by for an
        // unreadable delay.
        const int64_t now = UtcTicks::FromUnix(engine::DeviceClock::Now());
        return answer(BossData::FromCloud(read.value, now));
    });
}

engine::Task<bool> BossCloudManager::SaveBossData(const BossData& bossData) {
    Instance();
    // Checked before the database is touched, so without a signed-in player the task is already
    // finished with false.
    if (Cloud::UserId().empty()) return ReadyTask(false);
    std::shared_ptr<DatabaseReference> db = Cloud::Db();
    if (!db) return ReadyTask(false);
    const DatabaseReference at = db->Child(bossParseClass).Child(bossData.bossId);
    return ThenTask<bool>(at.SetValueAsync(bossData.ToCloud()), [](const DataSnapshot& wrote) { return wrote.ok; });
}

}  // namespace Brindle
