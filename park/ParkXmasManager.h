#pragma once
// The Christmas park's spawner: the master client makes the room's Santa at
// the manager's place when the park scene starts; the room then shows him on
// every client.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class ParkXmasManager : public engine::Behaviour {
public:
    std::string santaPrefabName = "SantaPrefab";
    FIELDS(santaPrefabName)

    void Start() override;
};

}  // namespace Brindle
