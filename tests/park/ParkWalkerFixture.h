#pragma once
// The park over the in-process room with walking paths the test lays out: the
// scene's path manager hands out only the test's path, so that the park's
// walkers (the ghosts, the Santa) take it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "park/PathScript.h"
#include "tests/park/ParkFixture.h"

namespace parktest {

class ParkWalkerTest : public ParkTest {
protected:
    // A path of those points under the scene's path manager, the only one it hands out
    // (no points: a path without any; nullptr for `none`: the manager has no path at all).
    Brindle::PathScript* onlyPath(const std::vector<glm::vec3>& points, bool none = false) {
        Brindle::ParkPathManager* manager = Brindle::ParkPathManager::Instance();
        EXPECT_NE(manager, nullptr);
        manager->pathList.clear();
        if (none) return nullptr;
        std::string name = "TestPath" + std::to_string(++paths_);
        engine::GameObject* p = engine::World::Get().CreateObject(name, &manager->gameObject->transform);
        auto* path = p->AddComponent<Brindle::PathScript>();
        for (size_t i = 0; i < points.size(); ++i) {
            std::string point = "P" + std::to_string(i);
            engine::World::Get().CreateObject(point, &p->transform)->transform.setPosition(points[i]);
            path->pointList.push_back(point);
        }
        manager->pathList.push_back(name);
        return path;
    }
    // The index of a point on the path, -1 for none.
    static int indexOf(Brindle::PathScript* path, const engine::Transform* point) {
        for (int i = 0; path && i < path->Count(); ++i)
            if (path->GetPoint(i) == point) return i;
        return -1;
    }

private:
    int paths_ = 0;
};

}  // namespace parktest
