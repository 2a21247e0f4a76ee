/*
 * Moves this pop-up to the target's canvas position and fires its trigger; if no position can be
 * computed, it still plays, where it last stood.
 */
#include "park/FadeupController.h"

#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "park/BalloonController.h"

namespace Brindle {

REGISTER_COMPONENT(FadeupController)

void FadeupController::Active(engine::GameObject* target) {
    if (!target) return;
    if (BalloonController::CanvasPosition(target->transform.position(), viewportPos, screenPos))
        engine::RectTransform::Of(gameObject)->anchoredPosition = screenPos;
    if (auto* anim = gameObject->GetComponent<engine::Animator>()) anim->SetTrigger("fadeup");
}

}  // namespace Brindle
