#pragma once
// The Halloween park's ghost paths, handed out each once per cycle in random
// order. The ghosts themselves take their paths from the park's path manager;
// this list is the scene's own for the ghosts' area.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class PathScript;

class GhostManager : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> pathList;
    FIELDS(pathList)

    // The scene's manager, found when not known yet.
    static GhostManager* Instance();
    void Awake() override;
    void OnDestroy() override;
    // nullptr when the list is empty.
    PathScript* GetRandomPath();

private:
    std::vector<PathScript*> toRandomPathList;
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
