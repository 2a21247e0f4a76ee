#pragma once
// Moments in UTC as the park events' records and streams carry them: ticks of
// 100 nanoseconds since 0001-01-01 00:00 (0: unset), and their ISO 8601 text.
#include <cstdint>
#include <optional>
#include <string>

namespace Brindle::UtcTicks {

constexpr int64_t kPerSecond = 10'000'000;
constexpr int64_t kUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01 00:00
constexpr int64_t kMax = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
constexpr int64_t kYearTwo = 365LL * 86400 * kPerSecond; // 0002-01-01: before it counts as unset

int64_t FromUnix(int64_t seconds);
// Whole Unix seconds (rounded down).
int64_t ToUnix(int64_t ticks);
// The moment is set (its year above 1) and a real date.
inline bool IsSet(int64_t ticks) { return ticks >= kYearTwo && ticks <= kMax; }
// "YYYY-MM-DDTHH:MM:SSZ" (whole seconds).
std::string ToIso(int64_t ticks);
// Reads "YYYY-MM-DDTHH:MM:SS", an optional fraction, and "Z", "+HH:MM" or
// "-HH:MM" (none: UTC); nothing when the text is not such a moment.
std::optional<int64_t> FromIso(const std::string& text);

}  // namespace Brindle::UtcTicks
