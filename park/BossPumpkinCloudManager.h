#pragma once
// An older reader of the boss pumpkin's record, kept for its object
// "BossPumpkinCloudManager" (made on first use); the game reads the record
// through BossCloudManager.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "park/BossCloudManager.h"

namespace Brindle {

class BossPumpkinCloudManager : public engine::Behaviour {
public:
    FIELDS()
    static constexpr const char* bossPumpkinId = "b_pumpkin01";
    static constexpr const char* bossParseClass = "BossData";

    static BossPumpkinCloudManager* Instance();
    // Reads BossData/b_pumpkin01 as BossCloudManager::LoadBossData does.
    static engine::Task<std::shared_ptr<BossData>> LoadBossData(BossCloudManager::Callback callback = {});

    void Awake() override;
    void OnDestroy() override;

private:
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
