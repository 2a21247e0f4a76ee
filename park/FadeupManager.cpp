/*
 * Forwards the target to the referenced pop-up controller, and does nothing without one.
 */
#include "park/FadeupManager.h"

#include "park/FadeupController.h"

namespace Brindle {

REGISTER_COMPONENT(FadeupManager)

void FadeupManager::Active(engine::GameObject* target) {
    if (auto* c = fadeupCtrl.Get<FadeupController>(gameObject)) c->Active(target);
}

}  // namespace Brindle
