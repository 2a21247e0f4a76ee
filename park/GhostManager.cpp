/*
 * Hands out ghost paths at random without repeating one until the cycle is used up. GetRandomPath
 * draws from toRandomPathList, a working copy that shrinks with each draw, while Instance finds
 * the manager in the scene if Awake has not recorded it yet.
 */
#include "park/GhostManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "park/PathScript.h"

namespace Brindle {

REGISTER_COMPONENT(GhostManager)

GhostManager* GhostManager::Instance() {
    auto c = instance_.lock();
    if (c && c->alive() && c->gameObject->alive() && !c->gameObject->destroyPending())
        return static_cast<GhostManager*>(c.get());
    GhostManager* found = engine::FindObjectOfType<GhostManager>();
    if (found) instance_ = found->weak_from_this();
    return found;
}

void GhostManager::Awake() { instance_ = weak_from_this(); }

void GhostManager::OnDestroy() {
    if (instance_.lock().get() == this) instance_.reset();
}

PathScript* GhostManager::GetRandomPath() {
    // The references are resolved anew on each call; the raw pointers kept from earlier calls are
    // only compared with these, and used if still among them.
    std::vector<PathScript*> paths;
    for (const auto& ref : pathList)
        if (auto* p = ref.Get<PathScript>(gameObject)) paths.push_back(p);
    if (paths.empty()) return nullptr;
    // Paths gone from the scene leave the cycle.
    std::erase_if(toRandomPathList,
                  [&](PathScript* p) { return std::find(paths.begin(), paths.end(), p) == paths.end(); });
    // With three paths, three draws empty the list and the fourth refills it, so the last path of
    // one cycle can also open the next.
    if (toRandomPathList.empty()) toRandomPathList = paths;
    int index = engine::Random::Range(0, static_cast<int>(toRandomPathList.size()));
    PathScript* picked = toRandomPathList[index];
    toRandomPathList.erase(toRandomPathList.begin() + index);
    return picked;
}

}  // namespace Brindle
