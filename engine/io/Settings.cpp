/*
 * Answers setting lookups from three layers: overrides set in code, environment variables and the
 * flattened packaged JSON. Get asks them in that order under the mutex of one process-wide State,
 * and reads the packaged file only when the first two have no answer. The file is then kept until
 * the resources path changes or Reload clears the loaded flag.
 */
#include "engine/io/Settings.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/io/JsonFields.h"
#include "engine/io/JsonText.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    bool loaded = false;
    std::string loadedFrom;
    std::map<std::string, std::string> packaged;
    std::map<std::string, std::string> overrides;
};
State& state() {
    static State s;
    return s;
}

// Nested objects are reachable by dotted keys ("services.admob.adUnit"); an
// object's own key gives its JSON text.
void flatten(const Json& j, const std::string& prefix, std::map<std::string, std::string>& out) {
    // {"a": {"b": 1}} gives "a" with the object's text and "a.b" with "1". Arrays are stored as
    // text but not descended into, and null members leave no key.
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_string()) out[key] = it->get<std::string>();
        else if (!it->is_null()) out[key] = DumpJson(*it);
        if (it->is_object()) flatten(*it, key, out);
    }
}

void loadLocked(State& s) {
    if (s.loaded && s.loadedFrom == Application::resourcesPath) return;
    // Set before the read, so a missing or malformed file is not tried again on every lookup.
    s.loaded = true;
    s.loadedFrom = Application::resourcesPath;
    s.packaged.clear();
    auto text = Resources::LoadText("Settings");
    if (!text) return;
    Json j = ParseJson(*text).value_or(Json());
    if (!j.is_object()) {
        Log::Error("Settings: the packaged settings are not a JSON object");
        return;
    }
    flatten(j, "", s.packaged);
}
}  // namespace

std::string Settings::EnvironmentName(const std::string& key) {
    std::string name = "FARM_SETTING_";
    // "a.bC" gives FARM_SETTING_A_BC, so keys that differ only in case or punctuation share one
    // variable. The unsigned char keeps isalnum and toupper defined for bytes above 127.
    for (unsigned char c : key) name += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    return name;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    // An empty variable counts as unset, whereas an empty override above is returned as it is.
    if (const char* env = std::getenv(EnvironmentName(key).c_str()); env && *env) return env;
    loadLocked(s);
    if (auto it = s.packaged.find(key); it != s.packaged.end()) return it->second;
    return fallback;
}

bool Settings::Has(const std::string& key) {
    // A marker instead of "" as the fallback, so a setting whose value is empty still counts as
    // present.
    const std::string none = "\x01";
    return Get(key, none) != none;
}

void Settings::Set(const std::string& key, const std::string& value) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.overrides[key] = value;
}

void Settings::ClearOverrides() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.overrides.clear();
}

void Settings::Reload() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Only marks the data stale; the next Get that reaches the packaged layer does the reading.
    s.loaded = false;
}

}  // namespace engine
