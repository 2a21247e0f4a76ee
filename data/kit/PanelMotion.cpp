/*
 * Each state, on entry, starts a tween of the animated object's anchored position and keeps its x.
 * An object without a RectTransform is left alone.
 */
#include "data/kit/PanelMotion.h"

#include "data/kit/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Brindle {

REGISTER_STATE_BEHAVIOUR(MoveCenterIn)
REGISTER_STATE_BEHAVIOUR(MoveCenterOut)

void MoveCenterIn::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    auto* r = engine::RectTransform::Of(animator.gameObject);
    if (!r) return;
    // Placed below first, so the slide in starts there even if the panel was already showing; the
    // slide out sets no start of its own.
    r->anchoredPosition.y = PanelMotion::kBelow;
    TweenRectPosition::Begin(animator.gameObject, PanelMotion::kSlide, {r->anchoredPosition.x, 0.0f, 0.0f});
}

void MoveCenterOut::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    auto* r = engine::RectTransform::Of(animator.gameObject);
    if (!r) return;
    TweenRectPosition::Begin(animator.gameObject, PanelMotion::kSlide,
                             {r->anchoredPosition.x, PanelMotion::kBelow, 0.0f});
}

}  // namespace Brindle
