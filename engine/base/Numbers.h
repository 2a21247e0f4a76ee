#pragma once
// Floats to integers without undefined behaviour. A float from a save or a
// scene can hold anything its type can (1e30, NaN); casting such a value to an
// integer is undefined, so every conversion of a value that did not come from
// the game's own arithmetic goes through these: NaN gives 0, a value beyond
// the integer's range gives the nearest end of it.
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {

// Whether a cast of v to I is defined: v is not NaN and its whole part fits.
template <class I>
bool FitsInteger(double v) {
    static_assert(std::is_integral_v<I>);
    // min is a power of two, exact as a double; so is max + 1 (max itself may not be).
    const double lo = static_cast<double>(std::numeric_limits<I>::min());
    const double hiExclusive = (static_cast<double>(std::numeric_limits<I>::max() / 2) + 1.0) * 2.0;
    // Below lo, a fraction still truncates to lo; NaN fails both tests.
    return v >= lo ? v < hiExclusive : v > lo - 1.0;
}

template <class I = int>
I SaturatingCast(double v) {
    if (std::isnan(v)) return 0;
    if (FitsInteger<I>(v)) return static_cast<I>(v);
    return v < 0 ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

inline int FloorToInt(double v) { return SaturatingCast<int>(std::floor(v)); }
inline int CeilToInt(double v) { return SaturatingCast<int>(std::ceil(v)); }
inline int RoundToInt(double v) { return SaturatingCast<int>(std::round(v)); }

}  // namespace engine
