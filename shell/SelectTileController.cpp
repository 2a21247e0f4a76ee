/*
 * Keeps only a weak reference to the chosen object, so it does not own it, and the getter returns
 * null once it is gone.
 */
#include "shell/SelectTileController.h"

#include "engine/core/ComponentRegistry.h"

namespace Brindle {

engine::GameObject* SelectTileController::TargetTileObj() const {
    auto o = targetTileObj_.lock();
    return o && o->alive() ? o.get() : nullptr;
}

void SelectTileController::SetSelectTarget(engine::GameObject* target) {
    targetTileObj_ = target ? target->weak() : std::weak_ptr<engine::GameObject>();
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::SelectTileController, "SelectTileController")
