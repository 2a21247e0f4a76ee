/*
 * Fades a full-screen image by changing its alpha over time, and hides it by moving it far off in
 * y instead of disabling it. FadeInScreen and FadeOutScreen both run the one fade coroutine under
 * the name "Fade", which Hide stops as well.
 */
#include "park/FadeScreenController.h"

#include "engine/core/Hook.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "park/ParkPlayerController.h"

namespace Brindle {

REGISTER_COMPONENT(FadeScreenController)

FadeScreenController* FadeScreenController::Instance() {
    auto c = instance_.lock();
    // An overlay already marked for destruction counts as gone.
    if (!c || !c->alive() || !c->gameObject->alive() || c->gameObject->destroyPending()) return nullptr;
    return static_cast<FadeScreenController*>(c.get());
}

void FadeScreenController::Awake() { instance_ = weak_from_this(); }

void FadeScreenController::OnDestroy() {
    if (instance_.lock().get() == this) instance_.reset();
}

engine::Image* FadeScreenController::img() { return gameObject->GetComponent<engine::Image>(); }
engine::RectTransform* FadeScreenController::rectTrf() { return gameObject->GetComponent<engine::RectTransform>(); }

float FadeScreenController::alpha() {
    engine::Image* i = img();
    return i ? i->color.a : 0.0f;
}

void FadeScreenController::FadeInScreen() {
    // A fade still running is stopped first, or two coroutines would write the same alpha.
    StopCoroutine("Fade");
    StartCoroutine(fade(1.0f, 0.0f, kInSeconds, true), "Fade");
}

void FadeScreenController::FadeOutScreen() {
    StopCoroutine("Fade");
    StartCoroutine(fade(0.0f, 1.0f, kOutSeconds, false), "Fade");
}

void FadeScreenController::Hide() {
    StopCoroutine("Fade");
    if (auto* r = rectTrf()) r->anchoredPosition.y = kParked;
}

engine::Routine FadeScreenController::fade(float from, float to, float seconds, bool parkAfter) {
    if (auto* r = rectTrf()) r->anchoredPosition.y = 0.0f;
    float t = 0.0f;
    for (;;) {
        // The alpha is written before the end test and the ratio is capped at 1, so the last write
        // is exactly the target. Fading out, 0.25 s of 0.5 s gives 0.5.
        if (engine::Image* i = img()) i->color.a = from + (to - from) * std::min(1.0f, t / seconds);
        if (t >= seconds) break;
        co_await engine::NextFrame();
        t += engine::Time::unscaledDeltaTime;
    }
    if (parkAfter)
        if (auto* r = rectTrf()) r->anchoredPosition.y = kParked;
}

}  // namespace Brindle
