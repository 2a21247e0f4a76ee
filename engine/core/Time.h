#pragma once
// Frame time as the game reads it. Scaled values follow the global time scale;
// unscaled ones run on regardless (interface tweens, real-time waits).
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime;           // scaled frame time
    static float unscaledDeltaTime;   // real frame time
    static float timeScale;           // 0 stops game time
    static double time;               // scaled seconds since start
    static double unscaledTime;       // real seconds since start
    static double realtimeSinceStartup;
    static float fixedDeltaTime;      // physics step, scaled
    static int64_t frameCount;

    // Advances by one frame of the given real length. Called by the frame loop.
    static void Advance(float realDelta);
    static void Reset();
};

}  // namespace engine
