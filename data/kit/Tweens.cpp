/*
 * Drives timed changes of colour, anchored position, rotation and scale on interface objects. A
 * Begin call finds or adds the component, stores the start and end values and sets isPlaying;
 * Update then moves step towards 1 and writes the blended value until the end is reached. Since an
 * object's component is reused, starting the same kind of tween again overwrites the one in
 * progress. Colour goes through a coroutine to allow a delay, while the others start inside Begin.
 */
#include "data/kit/Tweens.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace Brindle {

using engine::GameObject;

REGISTER_COMPONENT(TweenImageColor)
REGISTER_COMPONENT(TweenRectPosition)
REGISTER_COMPONENT(TweenRectRotation)
REGISTER_COMPONENT(TweenRectScale)

namespace {
// Looks for the component before adding one, so repeated Begin calls do not pile up tweens that
// write the same value. A null object gives nullptr, which the callers test.
template <class T>
T* attach(GameObject* go) {
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
}
}  // namespace

float TweenBase::deltatime() const {
    return ignoreTimeScale ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime;
}

float TweenBase::advance() {
    // A tween without length ends in its first frame (and never divides by zero).
    if (duration <= 0.0f) step = 1.0f;
    else step += deltatime() / duration;
    // step itself stays unclamped. From 0.95, a frame of 0.1 s in a 1 s tween makes it 1.05: the
    // caller gets 1.0 and lands on the target, and its test for step >= 1 sees the end.
    return std::clamp(step, 0.0f, 1.0f);
}

// ---------------- colour ----------------

TweenImageColor* TweenImageColor::Begin(GameObject* go, float duration, glm::vec4 start, glm::vec4 target,
                                        std::function<void()> callback, float delay) {
    auto* t = attach<TweenImageColor>(go);
    if (!t) return nullptr;
    // A missing Image is reported but does not stop the tween: Update skips the colour and still
    // runs the callback at the end.
    if (!go->GetComponent<engine::Image>()) engine::Log::Error("TweenImageColor: " + go->name + " has no Image");
    // A new start replaces a start still waiting for its delay.
    t->StopCoroutine("StartTween");
    // On an inactive object no start is queued, though the component is still returned.
    if (go->activeInHierarchy()) {
        t->StartCoroutine(t->StartTween(delay, duration, start, target, std::move(callback)), "StartTween");
    }
    return t;
}

engine::Routine TweenImageColor::StartTween(float delay, float d, glm::vec4 start, glm::vec4 target,
                                            std::function<void()> callback) {
    // The fields are written after the wait, so a fade already running carries on with its old
    // values until the delay is over.
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    // Drops the callback of a fade that is replaced before its end; that callback does not run.
    finishCallBack.RemoveAllListeners();
    if (callback) finishCallBack.AddListener(callback);
    duration = d;
    startColor = start;
    targetColor = target;
    step = 0.0f;
    isPlaying = true;
}

void TweenImageColor::Update() {
    if (!isPlaying) return;
    float s = advance();
    if (auto* img = GetComponent<engine::Image>()) img->color = glm::mix(startColor, targetColor, s);
    if (step >= 1.0f) {
        isPlaying = false;
        step = 0.0f;
        // The listeners go before they run, so that one that starts a new fade keeps its own.
        engine::Event<> fire = finishCallBack;
        finishCallBack.RemoveAllListeners();
        fire.Invoke(gameObject);
    }
}

// ---------------- position ----------------

TweenRectPosition* TweenRectPosition::Begin(GameObject* go, float duration, glm::vec3 target) {
    auto* t = attach<TweenRectPosition>(go);
    if (t) t->StartTween(duration, target);
    return t;
}

void TweenRectPosition::StartTween(float d, glm::vec3 target) {
    // The start is read from the live position, so a restart halfway continues from there without
    // a jump. z is set to 0 and is not written back.
    glm::vec2 at = engine::RectTransform::Of(gameObject)->anchoredPosition;
    startPos = {at.x, at.y, 0.0f};
    duration = d;
    targetPos = target;
    step = 0.0f;
    isPlaying = true;
}

void TweenRectPosition::Update() {
    if (!isPlaying) return;
    float s = advance();
    glm::vec3 p = glm::mix(startPos, targetPos, s);
    engine::RectTransform::Of(gameObject)->anchoredPosition = {p.x, p.y};
    if (step >= 1.0f) {
        isPlaying = false;
        step = 0.0f;
    }
}

// ---------------- rotation ----------------

TweenRectRotation* TweenRectRotation::Begin(GameObject* go, float duration, glm::vec3 target) {
    auto* t = attach<TweenRectRotation>(go);
    if (t) t->StartTween(duration, target);
    return t;
}

void TweenRectRotation::StartTween(float d, glm::vec3 target) {
    startRotate = transform().localEulerAngles();
    duration = d;
    targetRotate = target;
    step = 0.0f;
    isPlaying = true;
}

void TweenRectRotation::Update() {
    if (!isPlaying) return;
    float s = advance();
    // The angles are blended as plain numbers, not along the shortest turn: from 350 to 10 the
    // halfway value is 180, not 0.
    transform().setLocalEulerAngles(glm::mix(startRotate, targetRotate, s));
    if (step >= 1.0f) {
        isPlaying = false;
        step = 0.0f;
    }
}

// ---------------- scale ----------------

TweenRectScale* TweenRectScale::Begin(GameObject* go, float duration, glm::vec3 start, glm::vec3 target) {
    // Passing nullptr also clears a callback left by an earlier unfinished scale tween.
    return Begin(go, duration, start, target, nullptr);
}

TweenRectScale* TweenRectScale::Begin(GameObject* go, float duration, glm::vec3 start, glm::vec3 target,
                                      std::function<void()> callback) {
    auto* t = attach<TweenRectScale>(go);
    if (!t) return nullptr;
    if (!t->rectTrf) t->rectTrf = engine::RectTransform::Of(go);
    t->duration = duration;
    t->startScale = start;
    t->targetScale = target;
    t->onFinishCallback = std::move(callback);
    t->step = 0.0f;
    t->isPlaying = true;
    return t;
}

void TweenRectScale::Update() {
    if (!isPlaying) return;
    float s = advance();
    transform().localScale = glm::mix(startScale, targetScale, s);
    if (step >= 1.0f) {
        isPlaying = false;
        step = 0.0f;
        // The callback is moved out and the playing state cleared before the call, so a callback
        // that calls Begin on this object keeps the new tween and its new callback.
        auto call = std::move(onFinishCallback);
        onFinishCallback = nullptr;
        if (call) call();
    }
}

}  // namespace Brindle
