/*
 * Puts an optional fixed moment in front of the system clock; being optional rather than a
 * sentinel, it lets any value be set, including 0 and negative times.
 */
#include "engine/device/DeviceClock.h"

#include <chrono>
#include <optional>

#include "engine/core/ClassState.h"

namespace engine {

namespace {
std::optional<int64_t> fixedNow;
const ClassState resetClock("DeviceClock", [] { fixedNow.reset(); });
}  // namespace

int64_t DeviceClock::Now() {
    if (fixedNow) return *fixedNow;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void DeviceClock::Set(int64_t unixSeconds) { fixedNow = unixSeconds; }
void DeviceClock::Release() { fixedNow.reset(); }
bool DeviceClock::IsSet() { return fixedNow.has_value(); }

}  // namespace engine
