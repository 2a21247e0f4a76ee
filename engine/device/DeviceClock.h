#pragma once
// The device's wall clock: Unix seconds (UTC), 64-bit. Features that count in
// real days (the daily reward) read it here so that a test or a harness script
// can put the device at any moment: once set, the clock reads that value and
// stands still until it is set again or released.
#include <cstdint>

namespace engine {

class DeviceClock {
public:
    // The set moment, else the system clock.
    static int64_t Now();
    // Reads unixSeconds from now on, standing still.
    static void Set(int64_t unixSeconds);
    // Back to the system clock.
    static void Release();
    static bool IsSet();
};

}  // namespace engine
