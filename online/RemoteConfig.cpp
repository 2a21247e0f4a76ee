/*
 * Keeps configuration values as text in layers: defaults set by the program, entries fetched but
 * not yet in use, and active entries. Fetch reads a web or file source and passes the result to
 * finish, which stores it and completes the task. The getters do not see fetched entries until
 * Activate is called, so values change only at a moment the caller picks. The state is shared by
 * all users of the class.
 */
#include "online/RemoteConfig.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"

namespace Brindle {

using engine::Json;

namespace {
// Strings are taken without JSON quotes; other values become their JSON text, so 5 is kept as "5"
// and the getters convert it back.
std::string textOf(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return engine::DumpJson(v);
}
}  // namespace

void RemoteConfig::SetDefaults(const Json& values) {
    if (!values.is_object()) return;
    // Merges key by key: a repeated key is replaced, and defaults set earlier under other keys
    // stay.
    for (const auto& [k, v] : values.items()) defaults[k] = textOf(v);
}

bool RemoteConfig::ReadAnswer(const std::string& body, std::map<std::string, std::string>& entries) {
    std::optional<Json> j = engine::ParseJson(body);
    if (!j || !j->is_object() || !j->contains("entries") || !(*j)["entries"].is_object()) return false;
    // Cleared only once the shape has been checked, so the caller's map is untouched when this
    // returns false.
    entries.clear();
    for (const auto& [k, v] : (*j)["entries"].items()) entries[k] = textOf(v);
    return true;
}

void RemoteConfig::finish(engine::Task<bool> task, bool ok, std::map<std::string, std::string> entries) {
    if (ok) {
        fetched = std::move(entries);
        hasFetched = true;
        fetchedAt = engine::Time::unscaledTime;
        status = FetchStatus::Ok;
    } else {
        status = FetchStatus::Failed;
    }
    // Completed last, so code that was waiting finds the entries stored and can call Activate at
    // once. A failure leaves earlier fetched entries in place.
    task.set(ok);
}

engine::Task<bool> RemoteConfig::Fetch(double cacheAgeSeconds) {
    engine::Task<bool> task;
    // Only a successful last fetch counts as fresh. One made at 100 s answers a call at 160 s with
    // a cache age of 300, while an age of 0 always fetches anew.
    if (status == FetchStatus::Ok && fetchedAt >= 0 && engine::Time::unscaledTime - fetchedAt < cacheAgeSeconds) {
        task.set(true);
        return task;
    }
    status = FetchStatus::Pending;
    const std::string url = engine::Settings::Get(kUrlSetting);
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) {
        engine::net::Http::Send(engine::net::HttpRequest{"GET", url, {}, "", 5.0f},
                                [task](const engine::net::HttpResponse& r) {
                                    std::map<std::string, std::string> entries;
                                    const bool ok = r.ok && ReadAnswer(r.body, entries);
                                    finish(task, ok, std::move(entries));
                                });
        return task;
    }
    std::map<std::string, std::string> entries;
    bool ok = false;
    if (url.rfind("file://", 0) == 0) {
        std::filesystem::path path = url.substr(7);
        if (path.is_relative()) path = std::filesystem::path(engine::Application::persistentDataPath) / path;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        ok = in && ReadAnswer(text.str(), entries);
    } else {
        engine::Log::Warning("RemoteConfig: no source set (" + std::string(kUrlSetting) + ")");
    }
    // Like an answer from afar, it lands on the main loop after this frame.
    engine::World::Get().Post([task, ok, entries] { finish(task, ok, entries); });
    return task;
}

bool RemoteConfig::Activate() {
    if (!hasFetched) return false;
    // Replaces the whole set, so a key absent from the new answer falls back to its default.
    // Clearing the flag makes a second call return false until another fetch succeeds.
    active = fetched;
    hasFetched = false;
    return true;
}

std::string RemoteConfig::valueOf(const std::string& key) {
    // An active entry wins even when its text is empty; a key found in neither map also reads as
    // empty text.
    if (auto it = active.find(key); it != active.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return "";
}

bool RemoteConfig::GetBool(const std::string& key) {
    std::string v = valueOf(key);
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v == "true" || v == "1" || v == "yes" || v == "on";
}

double RemoteConfig::GetDouble(const std::string& key) {
    const std::string v = valueOf(key);
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    // The whole text must be a finite number: "1.5" gives 1.5, while "1.5x", "inf" and an unknown
    // key give 0.
    return !v.empty() && end && *end == '\0' && std::isfinite(d) ? d : 0.0;
}

std::string RemoteConfig::GetString(const std::string& key) { return valueOf(key); }

std::map<std::string, std::string> RemoteConfig::Values() {
    std::map<std::string, std::string> all = defaults;
    for (const auto& [k, v] : active) all[k] = v;
    return all;
}

}  // namespace Brindle
