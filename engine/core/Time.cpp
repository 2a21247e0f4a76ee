/*
 * Moves a scaled and a real clock on together, once per Advance, and puts both back to zero on
 * Reset.
 */
#include "engine/core/Time.h"

namespace engine {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::timeScale = 1.0f;
double Time::time = 0.0;
double Time::unscaledTime = 0.0;
double Time::realtimeSinceStartup = 0.0;
float Time::fixedDeltaTime = 0.02f;
int64_t Time::frameCount = 0;

void Time::Advance(float realDelta) {
    if (timeScale < 0.0f) timeScale = 0.0f;
    unscaledDeltaTime = realDelta;
    // With timeScale 0.5 a real frame of 0.02 s counts as 0.01 here, while unscaledTime still
    // grows by 0.02.
    deltaTime = realDelta * timeScale;
    time += deltaTime;
    unscaledTime += realDelta;
    realtimeSinceStartup = unscaledTime;
    ++frameCount;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    time = unscaledTime = realtimeSinceStartup = 0.0;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
}

}  // namespace engine
