#pragma once
// The seasonal creatures' records in the cloud database, "BossData/<bossId>":
// the master client reads a record when its creature's room object starts (or
// when it becomes the master) and its owner saves it every second. A record
// is saved whole where it is read, so each creature keeps one record of its
// own. Both operations are tasks whose continuations run on the main loop.
//
// The manager's object "BossCloudManager" is made on first use.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "park/BossData.h"

namespace Brindle {

class BossCloudManager : public engine::Behaviour {
public:
    FIELDS()
    static constexpr const char* bossPumpkinId = "b_pumpkin01";
    static constexpr const char* santaId = "santa01";
    static constexpr const char* bossParseClass = "BossData";

    using Callback = std::function<void(std::shared_ptr<BossData>)>;

    // The live manager, made when missing.
    static BossCloudManager* Instance();

    // Reads BossData/<bossId> once and hands the record to the callback: none
    // for a node without members, for a failed read and without a cloud.
    static engine::Task<std::shared_ptr<BossData>> LoadBossData(const std::string& bossId, Callback callback);
    // Writes the record at BossData/<its bossId>: false without a signed-in
    // cloud player (nothing sent) or when the write fails.
    static engine::Task<bool> SaveBossData(const BossData& bossData);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
