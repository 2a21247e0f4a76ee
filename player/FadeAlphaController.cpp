/*
 * Times a fade with two countdowns and leaves the fading itself to the image's CrossFadeAlpha.
 * Start arms the delay count or starts the fade directly; StartAnimation arms the hide count with
 * the fade's duration, so the object goes off at about the time the fade ends. Update runs one
 * count at a time, the delay first.
 */
#include "player/FadeAlphaController.h"

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace Brindle {

REGISTER_COMPONENT(FadeAlphaController)

void FadeAlphaController::Awake() {
    RegisterMethod("StartAnimation", [this] { StartAnimation(); });
    RegisterMethod("Hide", [this] { Hide(); });
}

void FadeAlphaController::Start() {
    if (!isStartOnAwake) return;
    if (delay > 0.0f) {
        needCountDelay = true;
        cntDelay = delay;
    } else {
        StartAnimation();
    }
}

void FadeAlphaController::StartAnimation() {
    engine::Log::Info("StartAnimation");
    auto* picture = GetComponent<engine::Image>();
    // Without an Image nothing starts, the hide count included.
    if (!picture) return;
    // Set first, so that a repeated fade begins at `from` and not where the last one stopped.
    picture->SetAlpha(from);
    picture->CrossFadeAlpha(to, duration, isIgnoreTimeScale);
    if (isHideWhenFinish) {
        needCountHide = true;
        cntHide = duration;
    }
}

void FadeAlphaController::Hide() { gameObject->SetActive(false); }

void FadeAlphaController::Update() {
    // Scaled time stands still while the game is paused; a fade that ignores the pause counts real time then.
    const float dt = isIgnoreTimeScale && engine::Time::timeScale == 0.0f ? engine::Time::unscaledDeltaTime
                                                                         : engine::Time::deltaTime;
    if (needCountDelay) {
        cntDelay -= dt;
        if (cntDelay <= 0.0f) {
            needCountDelay = false;
            StartAnimation();
        }
    } else if (needCountHide) {
        cntHide -= dt;
        if (cntHide <= 0.0f) {
            needCountHide = false;
            Hide();
        }
    }
}

}  // namespace Brindle
