#pragma once
// Fades a picture's alpha from `from` to `to` over `duration`, at once when
// its object starts (`isStartOnAwake`, after `delay`) or when asked
// (`StartAnimation`), and can switch its object off when the fade is done
// (`isHideWhenFinish`). With `isIgnoreTimeScale` it runs on real time, so a
// fade goes on over a paused game.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class FadeAlphaController : public engine::Behaviour {
public:
    bool isStartOnAwake = false;
    bool isHideWhenFinish = false;
    bool isIgnoreTimeScale = true;
    float from = 0.0f;
    float to = 1.0f;
    float duration = 1.0f;
    float delay = 0.0f;
    FIELDS(isStartOnAwake, isHideWhenFinish, isIgnoreTimeScale, from, to, duration, delay)

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartAnimation();
    // Switches the object off.
    void Hide();

    // The counts still to run (tests).
    bool CountingDelay() const { return needCountDelay; }
    bool CountingHide() const { return needCountHide; }

private:
    bool needCountDelay = false;
    float cntDelay = 0.0f;
    bool needCountHide = false;
    float cntHide = 0.0f;
};

}  // namespace Brindle
