#include "park/ParkHalloweenManager.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/net/Network.h"
#include "park/NetworkController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkHalloweenManager);

void ParkHalloweenManager::Start() {
    if (!NetworkController::IsMainServer()) return;
    // A master that comes back to the park scene finds the room's object still there.
    for (engine::net::NetworkView* v : engine::net::Network::Views())
        if (v->prefab() == bossSpawnPrefabName) return;
    engine::net::Network::InstantiateRoomObject(bossSpawnPrefabName, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 0);
}

}  // namespace Brindle
