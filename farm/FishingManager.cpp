/*
 * Turns a scene's fishing table into a flat list in which an id's number of entries is its weight,
 * so that one index picks a catch. Start waits a frame, then Build stores the active scene's list
 * for GetFishingItem to read.
 */
#include "farm/FishingManager.h"

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace Brindle {

void FishingManager::Start() { StartCoroutine(BuildAfterAFrame(), "BuildAfterAFrame"); }

engine::Routine FishingManager::BuildAfterAFrame() {
    co_await engine::NextFrame();
    Build(engine::SceneManager::GetActiveScene().name);
}

std::vector<std::string> FishingManager::ListFor(const std::string& scene) {
    std::vector<std::string> out;
    const FishingConfig* table = DataManager::fishing;
    if (!table) return out;
    for (const SceneFishing& row : table->scenes) {
        if (row.id != scene) continue;
        // Weights of 60, 30 and 10 fill the indexes 0 to 59, 60 to 89 and 90 to 99.
        for (const FishingItem& item : row.items)
            // A weight beyond the list's length cannot be drawn anyway; it would only grow the list.
            for (int i = 0; i < item.percent && out.size() < static_cast<size_t>(kEntries) * 2; ++i)
                out.push_back(item.id);
    }
    // The list is used whatever its length; in a longer one, a draw of 0 to 99 does not reach the
    // entries from 100 on.
    if (out.size() != static_cast<size_t>(kEntries))
        engine::Log::Warning("FishingManager: the catch list of " + scene + " has " + std::to_string(out.size()) +
                             " entries, not " + std::to_string(kEntries) + "; a draw past its end lands nothing");
    return out;
}

std::string FishingManager::GetFishingItem(int index) const {
    // Also covers the first frame, when the list is still empty.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return "";
    return list[static_cast<size_t>(index)];
}

FishingManager* FishingManager::Find() {
    engine::GameObject* o = engine::GameObject::Find("FishingManager");
    return o ? o->GetComponent<FishingManager>() : nullptr;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::FishingManager, "FishingManager")
