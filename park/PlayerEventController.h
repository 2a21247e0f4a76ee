#pragma once
// An avatar's seasonal event hook: which tapped objects are event targets,
// what a hit does, and how a hit looks. The base accepts no target and does
// nothing; each event derives its own.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class PlayerEventController : public engine::Behaviour {
public:
    FIELDS()
    virtual bool IsClickOnEventTagForAttack(engine::GameObject* /*target*/) { return false; }
    virtual void Hit(engine::GameObject* /*target*/, engine::GameObject* /*model*/) {}
    virtual void ShowHitAnimation(engine::GameObject* /*model*/) {}
};

}  // namespace Brindle
