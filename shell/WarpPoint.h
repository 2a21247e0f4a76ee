#pragma once
// A gate: a trigger volume tagged "WarpPoint" (a plain scene change) or
// "WarpPointMiniGame" (a mini-game, with entry conditions) that leads to
// `scene`. Its child "Point" is the gate point the farmer walks to on his way
// out. An "NPCWarp" object (entered with the action button) carries one too.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class WarpPoint : public engine::Behaviour {
public:
    static constexpr const char* kPlainTag = "WarpPoint";
    static constexpr const char* kMiniGameTag = "WarpPointMiniGame";

    std::string scene;
    int levelRequire = 0;
    FIELDS(scene, levelRequire)

    void Start() override { GetWarpPoint(); }
    // The gate point: the child "Point", else the gate itself.
    engine::Transform* GetWarpPoint();
    const std::string& GetScene() const { return scene; }

private:
    engine::Transform* point_ = nullptr;
};

}  // namespace Brindle
