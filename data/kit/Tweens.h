#pragma once
// Four small tweens for interface elements: an image's colour, a rectangle's
// anchored position, rotation and scale. Begin attaches the tween to the
// object when it is missing (and reuses it afterwards) and starts it from
// step 0. They advance once a frame on real time by default, so they keep
// moving while the game is paused at time scale 0.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Brindle {

class TweenBase : public engine::Behaviour {
public:
    bool ignoreTimeScale = true;
    bool isPlaying = false;
    float step = 0.0f;
    float duration = 0.0f;
    FIELDS(ignoreTimeScale, isPlaying, step, duration)

    // The frame time ignoreTimeScale chooses.
    float deltatime() const;

protected:
    // Advances step; returns the clamped progress to apply.
    float advance();
};

class TweenImageColor : public TweenBase {
public:
    glm::vec4 startColor{1.0f};
    glm::vec4 targetColor{1.0f};
    engine::Event<> finishCallBack;
    FIELDS_WITH_BASE(TweenBase, startColor, targetColor)

    // After delay seconds of game time (none when 0), fades the image's colour
    // from start to target over duration seconds; callback (may be empty) runs once at the end.
    static TweenImageColor* Begin(engine::GameObject* go, float duration, glm::vec4 start, glm::vec4 target,
                                  std::function<void()> callback = nullptr, float delay = 0.0f);
    engine::Routine StartTween(float delay, float duration, glm::vec4 start, glm::vec4 target,
                               std::function<void()> callback);
    void Update() override;
};

class TweenRectPosition : public TweenBase {
public:
    glm::vec3 startPos{0.0f};
    glm::vec3 targetPos{0.0f};
    FIELDS_WITH_BASE(TweenBase, startPos, targetPos)

    // Moves the anchored position (x, y) from where it is now to target.
    static TweenRectPosition* Begin(engine::GameObject* go, float duration, glm::vec3 target);
    void StartTween(float duration, glm::vec3 target);
    void Update() override;
};

class TweenRectRotation : public TweenBase {
public:
    glm::vec3 startRotate{0.0f};
    glm::vec3 targetRotate{0.0f};
    FIELDS_WITH_BASE(TweenBase, startRotate, targetRotate)

    // Turns the local Euler angles from the current ones to target, each angle on its own.
    static TweenRectRotation* Begin(engine::GameObject* go, float duration, glm::vec3 target);
    void StartTween(float duration, glm::vec3 target);
    void Update() override;
};

class TweenRectScale : public TweenBase {
public:
    glm::vec3 startScale{1.0f};
    glm::vec3 targetScale{1.0f};
    std::function<void()> onFinishCallback;
    engine::RectTransform* rectTrf = nullptr;
    FIELDS_WITH_BASE(TweenBase, startScale, targetScale)

    static TweenRectScale* Begin(engine::GameObject* go, float duration, glm::vec3 start, glm::vec3 target);
    static TweenRectScale* Begin(engine::GameObject* go, float duration, glm::vec3 start, glm::vec3 target,
                                 std::function<void()> callback);
    void Update() override;
};

}  // namespace Brindle
