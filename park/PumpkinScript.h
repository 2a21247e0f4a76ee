#pragma once
// A pumpkin of the Halloween park: tagged "Halloween", it takes the bat's hits
// and falls at 0 hit points with its sound and burst. A small one (NORMAL)
// belongs to a group of this client only and pays its coin, saved at once; the
// boss derives from it.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"
#include "park/PumpkinData.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace Brindle {

enum class PumpkinType { NORMAL = 0, BOSS = 1 };

class SpawnPumpkinController;

class PumpkinScript : public engine::Behaviour {
public:
    PumpkinType type = PumpkinType::NORMAL;
    int rewardCoin = 1;
    engine::ObjectRef hitParticle;  // played on every hit
    FIELDS(rewardCoin, hitParticle)

    // The record, shared with the group's class-wide list (or the boss's
    // stream), so that its hit points outlive the object.
    std::shared_ptr<PumpkinData> data = std::make_shared<PumpkinData>();
    bool isActive = false;
    bool IsActive() const { return isActive; }

    // Shown at the record's place as a pumpkin of the group (none for the boss).
    void Active(SpawnPumpkinController* group, std::shared_ptr<PumpkinData> record);
    // The hit points left after the damage.
    virtual int OnDamage(int damage);
    virtual void InActive();

    SpawnPumpkinController* main() const;

protected:
    engine::Animator* anim();

private:
    std::weak_ptr<engine::Component> main_, anim_;
};

}  // namespace Brindle
