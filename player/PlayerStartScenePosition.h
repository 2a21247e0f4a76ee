#pragma once
// Puts the farmer where he enters a scene: at the spawn object of the scene he
// came from, at a fixed pose after some scenes, or at the exact pose saved when
// play left this scene. A scene without the spawn object keeps him where it
// placed him.
#include <string>

#include "engine/core/Object.h"

namespace Brindle {

class PlayerStartScenePosition : public engine::Behaviour {
public:
    void Start() override { SetPosition(); }
    void SetPosition();
    // The spawn object's name for a scene the player came from; "" when the
    // scene has a fixed pose or none.
    static std::string SpawnObjectFor(const std::string& cameFrom);
};

}  // namespace Brindle
