#pragma once
// The way out of a scene whose own screens are still to come (the mini-games,
// the active mine): its button fades the screen and, a second later, loads the
// return scene directly, as those scenes leave.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class ExitPlaceholder : public engine::Behaviour {
public:
    std::string scene;
    engine::ObjectRef fade;
    FIELDS(scene, fade)

    void Awake() override;
    engine::Routine Exit();
};

}  // namespace Brindle
