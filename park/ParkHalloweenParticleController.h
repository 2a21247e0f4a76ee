#pragma once
// The pumpkins' destroy bursts: five of each kind made when it starts, parked
// out of sight, and handed out in turn (the oldest goes again when all are in
// use).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/kit/Singleton.h"
#include "engine/core/ComponentRegistry.h"
#include "park/PumpkinScript.h"

namespace engine {
class ParticleSystem;
}

namespace Brindle {

class ParkHalloweenParticleController : public Singleton<ParkHalloweenParticleController> {
public:
    static constexpr int kPoolSize = 5;
    static constexpr float kParkedHeight = 10000.0f;
    static constexpr float kBurstSeconds = 0.25f;  // how long a burst gives off particles

    std::string normalPumpkinPrefab, bossPumpkinPrefab;  // the effects' templates
    FIELDS(normalPumpkinPrefab, bossPumpkinPrefab)

    std::map<PumpkinType, std::vector<std::weak_ptr<engine::GameObject>>> pumpkinTypeToParticleListDict;

    void Start() override;
    // A burst of the type 0.5 above the position.
    void ShowPumpkinHit(PumpkinType type, const glm::vec3& position);
    // The effects of a type, next to be used first.
    std::vector<engine::GameObject*> Effects(PumpkinType type) const;

    // Plays an effect's particles for a short burst; the runner times its end.
    static void Burst(engine::ParticleSystem* effect, engine::Behaviour* runner);

private:
    void makePool(PumpkinType type, const std::string& prefab);
};

}  // namespace Brindle
