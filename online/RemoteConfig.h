#pragma once
// The remote configuration of the cloud project: values the game asks for by
// key, with defaults registered beforehand. A fetch brings fresh values; they
// take effect only when activated, so what a screen already shows never
// changes under it. A failed fetch changes nothing.
//
// Where the values come from is the setting services.remoteConfig.url: an
// http:// address answering {"entries": {KEY: TEXT}, "state": "UPDATE"}, or a
// file:// path holding the same JSON (relative to the data folder).
#include <map>
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Routine.h"
#include "engine/io/JsonFields.h"

namespace Brindle {

class RemoteConfig {
public:
    static constexpr const char* kUrlSetting = "services.remoteConfig.url";
    enum class FetchStatus { None, Pending, Ok, Failed };

    // Defaults by key: booleans, numbers and texts (kept as their text).
    static void SetDefaults(const engine::Json& defaults);
    // Fresh values unless the last good fetch is younger than cacheAgeSeconds;
    // the task ends on the main loop with whether the fetch succeeded.
    static engine::Task<bool> Fetch(double cacheAgeSeconds);
    static bool LastFetchSucceeded() { return status == FetchStatus::Ok; }
    static FetchStatus Status() { return status; }
    // The fetched values become the active ones; false when nothing new was fetched.
    static bool Activate();

    static bool GetBool(const std::string& key);
    static double GetDouble(const std::string& key);
    static std::string GetString(const std::string& key);
    // Every key with its value as the game reads it now (defaults under the active values).
    static std::map<std::string, std::string> Values();

    // An answer's entries, or false when it is not one (exposed for tests).
    static bool ReadAnswer(const std::string& body, std::map<std::string, std::string>& entries);

private:
    static void finish(engine::Task<bool> task, bool ok, std::map<std::string, std::string> entries);
    static std::string valueOf(const std::string& key);

    static inline std::map<std::string, std::string> defaults, active, fetched;
    static inline bool hasFetched = false;
    static inline double fetchedAt = -1.0;  // unscaled seconds of the last good fetch
    static inline FetchStatus status = FetchStatus::None;
    static inline const engine::ClassState resetState{"RemoteConfig", defaults, active, fetched, hasFetched,
                                                      fetchedAt, status};
};

}  // namespace Brindle
