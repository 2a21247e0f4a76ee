/*
 * Hands out walking paths and points on them at random. ParkPathManager draws paths from a bag
 * that is refilled once empty, and PathScript picks a point other than the one the caller
 * excludes. References are resolved on each call, so entries that no longer resolve are skipped.
 */
#include "park/PathScript.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace Brindle {

REGISTER_COMPONENT(PathScript)
REGISTER_COMPONENT(ParkPathManager)

engine::Transform* PathScript::GetPoint(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    engine::GameObject* o = pointList[index].Resolve(gameObject);
    return o ? &o->transform : nullptr;
}

engine::Transform* PathScript::GetRandomPoint(const engine::Transform* except) {
    randomList.clear();
    engine::Transform* only = nullptr;
    for (int i = 0; i < Count(); ++i) {
        engine::Transform* p = GetPoint(i);
        if (!p) continue;
        only = p;
        if (p != except) randomList.push_back(p);
    }
    // With points A, B, C and B excepted, the choice is between A and C. The list is empty when
    // the excepted point is the only one, which is then returned, or when no point resolves, which
    // gives nullptr.
    if (randomList.empty()) return only;
    return randomList[engine::Random::Range(0, static_cast<int>(randomList.size()))];
}

ParkPathManager* ParkPathManager::Instance() {
    auto c = instance_.lock();
    if (c && c->alive() && c->gameObject->alive() && !c->gameObject->destroyPending())
        return static_cast<ParkPathManager*>(c.get());
    // Covers callers that come before the manager's Awake; the result is kept for later calls.
    ParkPathManager* found = engine::FindObjectOfType<ParkPathManager>();
    if (found) instance_ = found->weak_from_this();
    return found;
}

void ParkPathManager::Awake() { instance_ = weak_from_this(); }

void ParkPathManager::OnDestroy() {
    if (instance_.lock().get() == this) instance_.reset();
}

PathScript* ParkPathManager::GetRandomPath() {
    std::vector<PathScript*> paths;
    for (const auto& ref : pathList)
        if (auto* p = ref.Get<PathScript>(gameObject)) paths.push_back(p);
    if (paths.empty()) return nullptr;
    // Paths gone from the scene leave the cycle.
    toRandomPathList.erase(std::remove_if(toRandomPathList.begin(), toRandomPathList.end(),
                                          [&](PathScript* p) {
                                              // The bag holds raw pointers between calls, so they
                                              // are compared with the paths just resolved before
                                              // one is handed out.
                                              return std::find(paths.begin(), paths.end(), p) == paths.end();
                                          }),
                           toRandomPathList.end());
    // With paths A, B, C, drawing B leaves A and C; the fourth draw starts a new cycle and may
    // repeat the third.
    if (toRandomPathList.empty()) toRandomPathList = paths;
    int index = engine::Random::Range(0, static_cast<int>(toRandomPathList.size()));
    PathScript* picked = toRandomPathList[index];
    toRandomPathList.erase(toRandomPathList.begin() + index);
    return picked;
}

}  // namespace Brindle
