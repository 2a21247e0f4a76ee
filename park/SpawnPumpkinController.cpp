/*
 * Keeps a group stocked with pumpkins: Start shows the group's stored records again, and whenever
 * the countdown runs out the shown pumpkins are topped up to a random target and a new delay is
 * drawn. Records and countdowns sit in static maps keyed by the object's name, so they outlast the
 * component, and groups of equal name share them. The two lists of weak pointers belong to the
 * component. InActive moves a finished pumpkin from the shown list to the spare one, and
 * GetPumpkin takes from the spares before it makes another.
 */
#include "park/SpawnPumpkinController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/device/DeviceClock.h"
#include "park/PumpkinScript.h"

namespace Brindle {

REGISTER_COMPONENT(GizmosScript)
REGISTER_COMPONENT(SpawnPumpkinController)

static const engine::ClassState resetGroups("SpawnPumpkinController", SpawnPumpkinController::lastPos,
                                            SpawnPumpkinController::groupNameToDataListDict,
                                            SpawnPumpkinController::groupNameToCntSpawnTimeDict);

namespace {
PumpkinScript* livePumpkin(const std::weak_ptr<engine::Component>& w) {
    auto c = w.lock();
    // The cast holds because both lists take in PumpkinScript objects only.
    return c && c->alive() ? static_cast<PumpkinScript*>(c.get()) : nullptr;
}

std::vector<PumpkinScript*> liveList(const std::vector<std::weak_ptr<engine::Component>>& list) {
    std::vector<PumpkinScript*> out;
    for (const auto& w : list)
        if (PumpkinScript* p = livePumpkin(w)) out.push_back(p);
    return out;
}

// A point inside the unit sphere, uniformly.
glm::vec3 insideUnitSphere() {
    // Points are drawn in the enclosing cube and those outside the sphere thrown away, which keeps
    // the density even. About 52 in 100 pass, so two draws are enough on average.
    while (true) {
        glm::vec3 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                    engine::Random::Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
}  // namespace

int64_t SpawnPumpkinController::spawnTime() {
    // An existing moment is kept. A group seen for the first time gets the present, so its
    // countdown reads 0 and it is due at once.
    auto [it, added] = groupNameToCntSpawnTimeDict.try_emplace(gameObject->name, engine::DeviceClock::Now());
    return it->second;
}

int64_t SpawnPumpkinController::spawnCntSec() { return spawnTime() - engine::DeviceClock::Now(); }

void SpawnPumpkinController::Start() {
    groupNameToDataListDict.try_emplace(gameObject->name);
    SetupForStartGame();
}

void SpawnPumpkinController::SetupForStartGame() {
    // A copy: showing a record never changes the list, but a list may be shown only once.
    const auto records = groupNameToDataListDict[gameObject->name];
    if (records.empty()) {
        CheckForSpawn();
        return;
    }
    for (const auto& record : records) SpawnPumpkin(record);
    // The restored pumpkins stand for this round, so a countdown that ran out meanwhile is drawn
    // anew and the first Update adds none. One still running goes on: 100 seconds left and 40
    // spent away leave 60.
    if (spawnCntSec() <= 0) SetSpawnDelay();
}

void SpawnPumpkinController::Update() {
    if (spawnCntSec() <= 0) CheckForSpawn();
}

void SpawnPumpkinController::CheckForSpawn() {
    // The upper bound is exclusive, so the default counts 1 and 2 give a target of 1.
    const int target = engine::Random::Range(minSpawnCount, maxSpawnCount);
    // Bounded by the target: a group without a template spawns nothing, and must not loop.
    for (int tries = 0; static_cast<int>(ActiveList().size()) < target && tries < target; ++tries) SpawnPumpkin();
    SetSpawnDelay();
}

void SpawnPumpkinController::SetSpawnDelay() {
    const float delay = engine::Random::Range(minSpawnTime, maxSpawnTime);
    // The cast drops the fraction: a draw of 412.7 sets the moment 412 seconds ahead.
    groupNameToCntSpawnTimeDict[gameObject->name] = engine::DeviceClock::Now() + static_cast<int64_t>(delay);
}

void SpawnPumpkinController::SpawnPumpkin() {
    auto record = std::make_shared<PumpkinData>(RandomPos(), maxHp);
    groupNameToDataListDict[gameObject->name].push_back(record);
    SpawnPumpkin(record);
}

void SpawnPumpkinController::SpawnPumpkin(std::shared_ptr<PumpkinData> record) {
    if (PumpkinScript* pumpkin = GetPumpkin()) pumpkin->Active(this, std::move(record));
}

glm::vec3 SpawnPumpkinController::RandomPos() {
    const glm::vec3 centre = transform().position();
    glm::vec3 point = centre;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        point = centre + insideUnitSphere() * radius;
        // Flattening puts the point at the group's own height, still within radius of the centre.
        // Points fall more densely towards the middle than at the rim.
        point.y = centre.y;
        // lastPos is shared by all groups, so the spacing is kept from the last point drawn in
        // whichever group, not from the pumpkins standing here.
        if (glm::distance(point, lastPos) >= kSpacing) break;
    }
    // After kMaxDraws the last point is taken: a tiny group cannot reach the spacing.
    lastPos = point;
    return point;
}

PumpkinScript* SpawnPumpkinController::GetPumpkin() {
    PumpkinScript* pumpkin = nullptr;
    // The longest-parked spare goes first, and spares destroyed in the meantime are dropped on the
    // way.
    while (!inActiveList_.empty() && !pumpkin) {
        pumpkin = livePumpkin(inActiveList_.front());
        inActiveList_.erase(inActiveList_.begin());
    }
    if (!pumpkin) {
        engine::GameObject* made = pumpkinPrefab.empty() ? nullptr : engine::Instantiate(pumpkinPrefab, &transform());
        pumpkin = made ? made->GetComponent<PumpkinScript>() : nullptr;
        if (!pumpkin) {
            if (made) engine::World::Get().Destroy(made);
            return nullptr;
        }
    }
    // Listed before the caller activates it, so the count that CheckForSpawn compares with its
    // target rises with each success.
    activeList_.push_back(pumpkin->weak_from_this());
    return pumpkin;
}

void SpawnPumpkinController::InActive(PumpkinScript* pumpkin) {
    auto it = std::find_if(activeList_.begin(), activeList_.end(),
                           [pumpkin](const auto& w) { return livePumpkin(w) == pumpkin; });
    // A null argument would match a dead entry in the search above, so it is refused here. A
    // pumpkin not in the shown list is ignored too, which makes a second call for the same one
    // harmless.
    if (!pumpkin || it == activeList_.end()) return;
    auto& records = groupNameToDataListDict[gameObject->name];
    // Records are compared by pointer, so another record with the same place and hit points stays.
    records.erase(std::remove(records.begin(), records.end(), pumpkin->data), records.end());
    activeList_.erase(it);
    inActiveList_.push_back(pumpkin->weak_from_this());
}

std::vector<PumpkinScript*> SpawnPumpkinController::ActiveList() const { return liveList(activeList_); }
std::vector<PumpkinScript*> SpawnPumpkinController::InActiveList() const { return liveList(inActiveList_); }

std::vector<SpawnPumpkinController*> SpawnPumpkinController::All() {
    return engine::FindObjectsOfType<SpawnPumpkinController>();
}


}  // namespace Brindle
