#include "online/ServerClock.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/BackgroundRoutines.h"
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
        if (!std::isfinite(s) || std::fabs(s) > 9.0e15) return std::nullopt;
        return static_cast<int64_t>(s);
    }
    return std::nullopt;
}

engine::Routine ServerClock::ask(engine::Task<std::optional<int64_t>> out) {
    engine::Answer<std::optional<int64_t>> answer(out, std::nullopt);
    const engine::Task<HttpResponse> asked = CloudAuth::Send(
        [] { return FireRestCloud::GetWebRequest("/timestamp", "GET", std::nullopt, std::nullopt, true); });
    const HttpResponse r = co_await asked;
    std::optional<int64_t> now = ServerClock::Seconds(r);
    if (!now)
        engine::Log::Warning("server clock: no time read (" +
                             (r.ok ? std::string("the answer holds no \"timestamp\" in range") : r.error) + ")");
    // Kept for whoever reports the clock, whichever caller asked.
    last = now;
    answer.Set(now);
}

engine::Task<std::optional<int64_t>> ServerClock::Now() {
    engine::Task<std::optional<int64_t>> out;
    engine::BackgroundRoutines::Start(ask(out), "ServerClock.Now");
    return out;
}

}  // namespace Brindle
