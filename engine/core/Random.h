#pragma once
// One generator for the whole run, so that a seeded run replays exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform integer in [min, max); min when the range is empty.
    static int Range(int min, int max);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform float in [0, 1].
    static float value();
    static std::mt19937_64& generator();
};

}  // namespace engine
