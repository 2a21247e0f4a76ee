#pragma once
// The factory's board in the village: away until the factory is unlocked.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class FactoryBilboard : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace Brindle
