#pragma once
// One walking path of the park: its points, in order.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class PathScript : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> pointList;
    FIELDS(pointList)

    int Count() const { return static_cast<int>(pointList.size()); }
    // The point at that index, nullptr outside the list.
    engine::Transform* GetPoint(int index) const;
    // A random point of the path; with except given, one of the others. A path
    // of one point gives that point (the walker stays on it), an empty one nullptr.
    engine::Transform* GetRandomPoint(const engine::Transform* except = nullptr);

private:
    std::vector<engine::Transform*> randomList;
};

// The park scene's walking paths, handed out to the walking event characters
// each once per cycle, in random order.
class ParkPathManager : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> pathList;
    FIELDS(pathList)

    // The scene's manager, found when not known yet.
    static ParkPathManager* Instance();
    void Awake() override;
    void OnDestroy() override;
    // nullptr when the scene has no path.
    PathScript* GetRandomPath();

private:
    std::vector<PathScript*> toRandomPathList;
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
