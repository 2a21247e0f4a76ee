#pragma once
// The Halloween park's starter: the master client puts the boss's room object
// "HalloweenBossSpawnGroup" in the room (which makes it on every client,
// later joiners included), unless the room has one already.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class ParkHalloweenManager : public engine::Behaviour {
public:
    std::string bossSpawnPrefabName = "HalloweenBossSpawnGroup";
    FIELDS(bossSpawnPrefabName)

    void Start() override;
};

}  // namespace Brindle
