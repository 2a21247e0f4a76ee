/*
 * Runs the mini-game requests as coroutines on one live component and turns their answers into
 * Reply values. The static operations choose a record type and status, then start a routine on
 * instance; without an instance, those that take a callback report failure at once. Checks ask the
 * server clock first and the record second, then subtract, so the device clock plays no part.
 * Requests that carry a player id go through send, and readable separates a failed exchange from
 * an empty record. The inFlight count is shared by all the routines.
 */
#include "online/MiniGameAPI.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/io/JsonText.h"
#include "online/CloudAuth.h"
#include "online/ServerClock.h"
#include "online/Social.h"
#include "online/agents/FireRestCloud.h"

namespace Brindle {

REGISTER_COMPONENT(MiniGameAPI)

using engine::Json;
using engine::net::HttpResponse;

MiniGameAPI* MiniGameAPI::instance = nullptr;

namespace {
int inFlight = 0;
const engine::ClassState resetInFlight("MiniGameAPI", inFlight);

MiniGameAPI::Reply failed() { return MiniGameAPI::Reply{}; }

MiniGameAPI::Reply outcome(MiniGameAPI::Outcome o) {
    MiniGameAPI::Reply r;
    r.outcome = o;
    return r;
}

// The answer's JSON; nothing when the exchange failed or the text is not JSON
// (an empty answer reads as null: no record).
std::optional<Json> readable(const HttpResponse& answer) {
    if (!answer.ok) return std::nullopt;
    // A blank body becomes JSON null, which the checks take as "no record"; nullopt is kept for
    // failure. Blank text is not valid JSON, so parsing it would blur the two.
    if (answer.body.find_first_not_of(" \t\r\n") == std::string::npos) return Json();
    return engine::ParseJson(answer.body);
}

void call(const std::function<void(const MiniGameAPI::Reply&)>& f, const MiniGameAPI::Reply& r) {
    // Calling an empty std::function throws, so this test is what lets a caller pass no handler.
    if (f) f(r);
}
}  // namespace

void MiniGameAPI::Awake() {
    if (instance && instance != this) {
        SetEnabled(false);
        return;
    }
    instance = this;
}

void MiniGameAPI::OnDestroy() {
    // Only the registered copy clears the pointer; destroying a switched-off duplicate must leave
    // the live one in place.
    if (instance == this) instance = nullptr;
}

int MiniGameAPI::InFlight() { return inFlight; }

// Seconds are truncated toward zero: 1999 gives 1 and -1999 gives -1. Integers never pass through
// a double, so large values lose no digits.
std::optional<int64_t> MiniGameAPI::MillisToSeconds(const Json& value) {
    if (value.is_number_integer()) {
        // Whole milliseconds: exact, past 2038 too.
        if (value.is_number_unsigned()) {
            const auto ms = value.get<uint64_t>();
            if (ms > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
            return static_cast<int64_t>(ms / 1000);
        }
        return value.get<int64_t>() / 1000;
    }
    double ms = 0;
    if (value.is_number_float()) {
        ms = value.get<double>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        ms = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "1500" gives 1 second while
        // "1500ms" or a blank text is refused.
        if (text.empty() || *end) return std::nullopt;
    } else {
        return std::nullopt;
    }
    const double s = std::trunc(ms / 1000.0);
    // Checked before the cast, since converting a NaN, an infinity or an out-of-range double to
    // int64_t is undefined. Text can bring these in, as strtod accepts "nan" and "inf". The bound
    // lies just under 2^53, below which doubles hold every whole number exactly.
    if (!std::isfinite(s) || std::fabs(s) > 9.0e15) return std::nullopt;
    return static_cast<int64_t>(s);
}

std::optional<int64_t> MiniGameAPI::ServerSeconds(const HttpResponse& answer) {
    return ServerClock::Seconds(answer);
}

engine::Task<HttpResponse> MiniGameAPI::send(const std::string& path, const std::string& method,
                                             std::optional<std::string> query, std::optional<std::string> body) {
    // The request is built inside the lambda, when CloudAuth::Send calls it. Everything is
    // captured by value, because references to the path and method could be gone by then.
    return CloudAuth::Send([path, method, query, body] {
        return FireRestCloud::GetWebRequest(path, method, query, body, true);
    });
}

// The operations test instance themselves before coming here: they need it to create the routine,
// and they must answer the callback when it is null.
bool MiniGameAPI::start(engine::Routine routine) {
    if (!instance) return false;
    instance->StartCoroutine(std::move(routine));
    return true;
}

// ---- the operations ----

void MiniGameAPI::CheckMushroom(CheckHandler callback) {
    if (!instance) return call(callback, failed());
    start(instance->Check("mushroom", std::move(callback)));
}

void MiniGameAPI::CheckMine(CheckHandler callback, int slot) {
    if (!instance) return call(callback, failed());
    // Slot 1 becomes the type "mine1". StartMining and StopMining build the name the same way, so
    // the same slot reaches the same record.
    start(instance->Check("mine" + std::to_string(slot), std::move(callback)));
}

void MiniGameAPI::StoreMushroom(SimpleHandler callback) {
    if (!instance) return call(callback, failed());
    start(instance->Create("mushroom", std::move(callback)));
}

void MiniGameAPI::StartMining(SimpleHandler callback, int slot) {
    if (!instance) return call(callback, failed());
    start(instance->Create("mine" + std::to_string(slot), std::move(callback)));
}

void MiniGameAPI::GetMushroom(SimpleHandler callback) {
    if (!instance) return call(callback, failed());
    start(instance->SetStatus("mushroom", "Y", std::move(callback)));
}

void MiniGameAPI::DiscardMushroom(SimpleHandler callback) {
    if (!instance) return call(callback, failed());
    start(instance->SetStatus("mushroom", "I", std::move(callback)));
}

void MiniGameAPI::StopMining(SimpleHandler callback, int slot) {
    if (!instance) return call(callback, failed());
    start(instance->SetStatus("mine" + std::to_string(slot), "Y", std::move(callback)));
}

void MiniGameAPI::CheckRareOre(CheckOfflineHandler callback) {
    if (!instance) return call(callback, failed());
    start(instance->CheckOfflineTime(std::move(callback)));
}

void MiniGameAPI::UpdateExitTime() {
    // There is no callback to answer here, so without an instance nothing is sent and nothing is
    // reported.
    if (instance) start(instance->UpdateOffLineTime());
}

// ---- the routines ----

namespace {
// One request of a routine, counted while it is out.
struct Counted {
    // The destructor lowers the count on every way out of the scope, also when a waiting
    // coroutine's frame is destroyed. Copying is deleted because a copy would lower it twice for
    // one raise.
    Counted() { ++inFlight; }
    ~Counted() { --inFlight; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
};
}  // namespace

// The strings and the handler are taken by value so that they live in the coroutine frame across
// each co_await; a reference to a caller's temporary would dangle after the first wait.
engine::Routine MiniGameAPI::Check(std::string type, CheckHandler callback) {
    // Copied before the first wait, so the query names the player who was signed in when the check
    // began.
    const std::string uid = Social::Info.userId;
    if (uid.empty()) {
        engine::Log::Warning("MiniGameAPI: nobody is signed in; " + type + " not checked");
        call(callback, failed());
        co_return;
    }
    std::optional<int64_t> now;
    {
        // The block ends before a callback runs, so a handler that reads InFlight no longer sees
        // this request counted.
        Counted c;
        const auto asked = ServerClock::Ask();
        now = ServerClock::Read(co_await asked);
    }
    // Without the clock no elapsed time can be worked out, so the record is not asked for.
    if (!now) {
        call(callback, failed());
        co_return;
    }
    HttpResponse answer;
    {
        Counted c;
        const auto asked = send("/minigameread", "GET", FireRestCloud::Query({{"uid", uid}, {"type", type}}), std::nullopt);
        answer = co_await asked;
    }
    auto record = readable(answer);
    if (!record) {
        call(callback, failed());
        co_return;
    }
    if (record->is_null()) {
        Reply r = outcome(Outcome::None);
        call(callback, r);
        co_return;
    }
    std::optional<int64_t> created;
    if (record->is_object() && record->contains("createdAt")) created = MillisToSeconds((*record)["createdAt"]);
    // A record whose createdAt is absent or unreadable is a failure, not None: a record exists,
    // but its age is unknown.
    if (!created) {
        call(callback, failed());
        co_return;
    }
    Reply r = outcome(Outcome::Found);
    // With the clock at 1000060 and a createdAt of 1000000500, the record dates from second
    // 1000000 and the result is 60. The clock was read before the record, so the time spent on the
    // second request is not included.
    r.seconds = *now - *created;
    call(callback, r);
}

engine::Routine MiniGameAPI::Create(std::string type, SimpleHandler callback) {
    const std::string uid = Social::Info.userId;
    if (uid.empty()) {
        call(callback, failed());
        co_return;
    }
    HttpResponse answer;
    {
        Counted c;
        const auto asked = send("/minigamecreate", "POST", std::nullopt, engine::DumpJson(Json{{"uid", uid}, {"type", type}}));
        answer = co_await asked;
    }
    // The exchange's success alone decides between Done and failure; the body is not read.
    call(callback, answer.ok ? outcome(Outcome::Done) : failed());
}

engine::Routine MiniGameAPI::SetStatus(std::string type, std::string status, SimpleHandler callback) {
    const std::string uid = Social::Info.userId;
    if (uid.empty()) {
        call(callback, failed());
        co_return;
    }
    HttpResponse answer;
    {
        Counted c;
        // The query picks the record by player and type, and only the new status travels in the
        // body.
        const auto asked = send("/minigameupdate", "PUT", FireRestCloud::Query({{"uid", uid}, {"type", type}}),
                                engine::DumpJson(Json{{"status", status}}));
        answer = co_await asked;
    }
    if (!answer.ok) engine::Log::Info("MiniGameAPI: " + type + " status not stored: " + answer.error);
    call(callback, answer.ok ? outcome(Outcome::Done) : failed());
}

engine::Routine MiniGameAPI::CheckOfflineTime(CheckOfflineHandler callback) {
    const std::string uid = Social::Info.userId;
    if (uid.empty()) {
        call(callback, failed());
        co_return;
    }
    std::optional<int64_t> now;
    {
        Counted c;
        const auto asked = ServerClock::Ask();
        now = ServerClock::Read(co_await asked);
    }
    if (!now) {
        call(callback, failed());
        co_return;
    }
    HttpResponse answer;
    {
        Counted c;
        const auto asked = send("/getminigameore", "GET", FireRestCloud::Query({{"uid", uid}}), std::nullopt);
        answer = co_await asked;
    }
    auto record = readable(answer);
    if (!record) {
        call(callback, failed());
        co_return;
    }
    // No exit time stored: no rare ores, and no callback.
    if (record->is_null()) co_return;
    std::optional<int64_t> exited;
    if (record->is_object() && record->contains("exitedTime")) exited = MillisToSeconds((*record)["exitedTime"]);
    if (!exited) {
        call(callback, failed());
        co_return;
    }
    Reply r = outcome(Outcome::Minutes);
    // Whole minutes, truncated: 119 seconds since the exit give 1.
    r.minutes = (*now - *exited) / 60;
    call(callback, r);
}

engine::Routine MiniGameAPI::UpdateOffLineTime() {
    const std::string uid = Social::Info.userId;
    if (uid.empty()) co_return;
    const std::string query = FireRestCloud::Query({{"uid", uid}});
    // This count is held until the routine ends, which comes right after the answer, so it needs
    // no block of its own.
    Counted c;
    // The body's member holds the query's own text, "uid=" included: the server reads it so.
    const auto asked = send("/updateexitedtimeore", "PUT", query, engine::DumpJson(Json{{"uid", query}}));
    co_await asked;
}

}  // namespace Brindle
