#pragma once
// The cloud project's clock: the cloud function "/timestamp" (the setting
// "cloudFunctionsUrl"), answering {"timestamp": Unix seconds}. Features that
// must not trust the device's clock (cool-downs, idle mini-games) ask it here,
// so there is one request and one reading of its answer.
#include <cstdint>
#include <optional>

#include "engine/core/ClassState.h"
#include "engine/core/Routine.h"
#include "engine/net/Http.h"

namespace Brindle {

class ServerClock {
public:
    // The seconds of a "/timestamp" answer: a whole number, or a fraction cut
    // to its whole seconds; nothing for a failed request, an answer without
    // the number, or a number out of the 64-bit range.
    static std::optional<int64_t> Seconds(const engine::net::HttpResponse& answer);
    // Asks the server (with the signed-in player's ID token when there is
    // one; the function needs none); the answer comes on the main loop:
    //     const auto asked = ServerClock::Ask();
    //     const std::optional<int64_t> now = ServerClock::Read(co_await asked);
    static engine::Task<engine::net::HttpResponse> Ask();
    // Seconds, kept as the run's last reading (logged when there is none).
    static std::optional<int64_t> Read(const engine::net::HttpResponse& answer);
    // The last reading this run (nothing before the first or after a failure).
    static std::optional<int64_t> Last() { return last; }

private:
    static inline std::optional<int64_t> last;
    static inline const engine::ClassState resetState{"ServerClock", last};
};

}  // namespace Brindle
