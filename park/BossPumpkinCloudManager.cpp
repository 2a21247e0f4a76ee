/*
 * Gives the pumpkin boss its own manager object, while the reading itself is left to
 * BossCloudManager under the fixed bossPumpkinId.
 */
#include "park/BossPumpkinCloudManager.h"

#include "engine/core/World.h"

namespace Brindle {

REGISTER_COMPONENT(BossPumpkinCloudManager);

BossPumpkinCloudManager* BossPumpkinCloudManager::Instance() {
    if (auto c = instance_.lock(); c && c->alive()) return static_cast<BossPumpkinCloudManager*>(c.get());
    return engine::World::Get().CreateObject("BossPumpkinCloudManager")->AddComponent<BossPumpkinCloudManager>();
}

void BossPumpkinCloudManager::Awake() {
    if (!instance_.lock()) instance_ = weak_from_this();
}

void BossPumpkinCloudManager::OnDestroy() {
    // A duplicate that ends must not empty the slot held by the first manager.
    if (instance_.lock().get() == this) instance_.reset();
}

engine::Task<std::shared_ptr<BossData>> BossPumpkinCloudManager::LoadBossData(BossCloudManager::Callback callback) {
    Instance();
    return BossCloudManager::LoadBossData(bossPumpkinId, std::move(callback));
}

}  // namespace Brindle
