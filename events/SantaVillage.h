#pragma once
// The village Santa's state: present or away, and what he pays. His talk
// panel's "Claim" opens the reward popup, whose OK is AddMoney: he pays (with
// the money booster), starts his cool-down on the server clock and vanishes.
// The view and the patrol on the same object follow his two events.
#include <functional>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class SantaVillage : public engine::Behaviour {
public:
    // Raised when he shows up.
    std::vector<std::function<void()>> OnActive;
    // Raised when he leaves; true asks for the vanishing effect.
    std::vector<std::function<void(bool)>> OnInactive;
    int reward = 100;         // money paid (the remote value "santa_money" replaces it)
    int _cooldownSec = 3600;  // seconds until he returns after paying
    FIELDS(reward, _cooldownSec)

    static SantaVillage* Of(engine::GameObject* o) { return o ? o->GetComponent<SantaVillage>() : nullptr; }

    bool active() const { return active_; }
    // He starts away, without the effect.
    void Init() { Inactive(false); }
    void Active();
    void Inactive(bool showParticle);
    // The reward popup's OK: pays, stamps the cool-down (not saved here) and vanishes.
    void AddMoney();

private:
    bool active_ = false;
};

}  // namespace Brindle
