#pragma once
// How the village Santa shows: there or not, the vanishing effect when he
// leaves after paying, his walk animation, and his patrol, which stops while
// the farmer stands within `_playerDistance` and goes on once he walks away.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class NavMeshAgent;
}

namespace Brindle {

class AIMovement;
class SantaVillage;

class SantaVillageView : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> _animList;  // objects whose animators get "velocity"
    float _playerDistance = 10.0f;
    engine::ObjectRef _particle;  // the vanishing effect, outside his object (it stays when he goes)
    FIELDS(_animList, _playerDistance, _particle)

    AIMovement* _movement = nullptr;
    engine::NavMeshAgent* _agent = nullptr;
    SantaVillage* _santa = nullptr;
    bool _moving = false;
    int effectsPlayed = 0;  // times the vanishing effect played (harness, tests)

    // Subscribes while the object is still there to be woken: the scene's
    // controller sends him away in its first frames.
    void Awake() override;
    void Update() override;
    void Active();
    void Inactive(bool showParticle);
    void Move();
    void Pause();
};

}  // namespace Brindle
