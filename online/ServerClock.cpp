/*
 * Turns an HTTP answer from the cloud function into a number of seconds and remembers the latest
 * reading. Ask sends the request, and the caller awaits it and hands the answer to Read, which
 * parses it through Seconds and stores the outcome for Last. Both steps are also registered as
 * DataManager hooks, so code below this layer can use the clock.
 */
#include "online/ServerClock.h"

#include <cmath>
#include <limits>
#include <string>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/io/JsonText.h"
#include "online/CloudAuth.h"
#include "online/agents/FireRestCloud.h"

namespace Brindle {

using engine::net::HttpResponse;

std::optional<int64_t> ServerClock::Seconds(const HttpResponse& answer) {
    if (!answer.ok) return std::nullopt;
    const std::optional<engine::Json> j = engine::ParseJson(answer.body);
    if (!j || !j->is_object() || !j->contains("timestamp")) return std::nullopt;
    const engine::Json& t = (*j)["timestamp"];
    // Unsigned is tested first because is_number_integer also holds for unsigned values:
    // 9223372036854775808 would otherwise wrap to a negative time.
    if (t.is_number_unsigned()) {
        const uint64_t u = t.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (t.is_number_integer()) return t.get<int64_t>();
    if (t.is_number_float()) {
        // Fractions of a second are dropped; a number beyond what a double
        // holds exactly is no time.
        const double s = std::trunc(t.get<double>());
        // The limit lies just under 2^53, so the cast below is exact; 1700000000.9 has become
        // 1700000000 by here.
        if (!std::isfinite(s) || std::fabs(s) > 9.0e15) return std::nullopt;
        return static_cast<int64_t>(s);
    }
    return std::nullopt;
}

engine::Task<HttpResponse> ServerClock::Ask() {
    return CloudAuth::Send(
        [] { return FireRestCloud::GetWebRequest("/timestamp", "GET", std::nullopt, std::nullopt, true); });
}

std::optional<int64_t> ServerClock::Read(const HttpResponse& answer) {
    // A failed reading overwrites an earlier good one with nothing.
    last = Seconds(answer);
    if (!last)
        engine::Log::Warning("server clock: no time read (" +
                             (answer.ok ? std::string("the answer holds no \"timestamp\" in range") : answer.error) +
                             ")");
    return last;
}

// The registry, below the services, asks the clock for the village Santa's cool-down.
static const engine::FillHook fillAsk(DataManager::Hooks::ServerClock_Ask, [] { return ServerClock::Ask(); });
static const engine::FillHook fillRead(DataManager::Hooks::ServerClock_Read,
                                       [](const HttpResponse& answer) { return ServerClock::Read(answer); });

}  // namespace Brindle
