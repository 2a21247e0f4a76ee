#pragma once
// A group of small Halloween pumpkins, on this client only: its object's name
// names the group. The records of every group's pumpkins and each group's next
// spawn moment (device clock, Unix seconds) are kept class-wide for the whole
// run, so a group comes back with its pumpkins, their hit points and its
// countdown when the park is entered again.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "park/PumpkinData.h"

namespace Brindle {

class PumpkinScript;

// A group's area, drawn in the editor as a wire sphere.
class GizmosScript : public engine::Behaviour {
public:
    float radius = 30.0f;
    glm::vec4 color{1.0f, 0.92f, 0.016f, 1.0f};
    FIELDS(radius, color)
};

class SpawnPumpkinController : public GizmosScript {
public:
    // Draws before a point closer than kSpacing to the last one is taken anyway.
    static constexpr int kMaxDraws = 30;
    static constexpr float kSpacing = 3.0f;

    std::string pumpkinPrefab;
    int maxHp = 5;
    float minSpawnTime = 300.0f, maxSpawnTime = 480.0f;
    int minSpawnCount = 1, maxSpawnCount = 2;
    FIELDS_WITH_BASE(GizmosScript, pumpkinPrefab, maxHp, minSpawnTime, maxSpawnTime, minSpawnCount, maxSpawnCount)

    static inline glm::vec3 lastPos{0.0f};
    static inline std::map<std::string, std::vector<std::shared_ptr<PumpkinData>>> groupNameToDataListDict;
    static inline std::map<std::string, int64_t> groupNameToCntSpawnTimeDict;

    // The group's next spawn moment; a group without one gets "now".
    int64_t spawnTime();
    // Seconds from now to it, negative when past.
    int64_t spawnCntSec();

    void Start() override;
    void Update() override;

    void SetupForStartGame();
    void CheckForSpawn();
    // A new pumpkin at a drawn place, with a new record.
    void SpawnPumpkin();
    void SpawnPumpkin(std::shared_ptr<PumpkinData> record);
    void SetSpawnDelay();
    glm::vec3 RandomPos();
    PumpkinScript* GetPumpkin();
    // A destroyed pumpkin leaves the shown ones and its record leaves the group.
    void InActive(PumpkinScript* pumpkin);

    std::vector<PumpkinScript*> ActiveList() const;
    std::vector<PumpkinScript*> InActiveList() const;
    // Every group of the scene, in creation order.
    static std::vector<SpawnPumpkinController*> All();


private:
    std::vector<std::weak_ptr<engine::Component>> activeList_, inActiveList_;
};

}  // namespace Brindle
