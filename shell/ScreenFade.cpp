/*
 * Restarts the fade on each enable, setting the image to `from` at once so that colour shows
 * during the delay.
 */
#include "shell/ScreenFade.h"

#include "data/kit/Tweens.h"

namespace Brindle {

void ScreenFade::OnEnable() {
    if (auto* img = GetComponent<engine::Image>()) img->color = from;
    TweenImageColor::Begin(gameObject, duration, from, to, [this] { onFinished.Invoke(gameObject); }, delay);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::ScreenFade, "ScreenFade")
