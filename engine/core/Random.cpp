/*
 * Draws ints and floats from one shared generator, seeded from the system on first use, so the
 * order of calls decides which value a caller gets.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}
}  // namespace

void Random::InitState(uint64_t seed) { gen().seed(seed); }
std::mt19937_64& Random::generator() { return gen(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Closed interval: draw on [0, 1] with both ends reachable.
    uint64_t raw = gen()() >> 11;  // 53 bits
    // Dividing by 2^53 - 1, the largest draw, makes exactly 1 reachable.
    double unit = static_cast<double>(raw) / static_cast<double>((uint64_t{1} << 53) - 1);
    return static_cast<float>(min + (max - min) * unit);
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
