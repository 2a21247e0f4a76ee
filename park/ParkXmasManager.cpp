#include "park/ParkXmasManager.h"

#include "engine/net/Network.h"
#include "park/NetworkController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkXmasManager)

void ParkXmasManager::Start() {
    if (!NetworkController::IsMainServer()) return;
    // The room keeps its Santa while anyone is in it: a master coming back to
    // the park scene finds him there and makes no second one.
    for (const auto& o : engine::net::Network::Client().Objects())
        if (o.prefab == santaPrefabName) return;
    engine::net::Network::InstantiateRoomObject(santaPrefabName, transform().position(),
                                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0);
}

}  // namespace Brindle
