/*
 * Asks the cloud for the newest build number, compares it with the running build's number and
 * keeps the verdict in isNewVersion. CheckVersion only starts the coroutine; the request, the
 * parsing by WholeNumber and the comparison happen inside it, so the field still holds its former
 * value when CheckVersion returns. A caller that needs the result waits for the returned coroutine
 * or passes a callback.
 */
#include "online/VersionManager.h"

#include <cerrno>
#include <cstdlib>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "online/CloudBuildHelper.h"
#include "online/agents/FireRestCloud.h"

namespace Brindle {

std::optional<long long> VersionManager::WholeNumber(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    size_t e = text.find_last_not_of(" \t\r\n");
    const std::string t = text.substr(b, e - b + 1);
    // A sign may lead but needs a digit after it: "-" gives digits 1 and size 1, and is refused
    // below.
    size_t digits = t[0] == '-' || t[0] == '+' ? 1 : 0;
    if (digits >= t.size()) return std::nullopt;
    for (size_t i = digits; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    // strtoll reports overflow through errno and never clears it, so a stale ERANGE would refuse a
    // good number.
    errno = 0;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return v;
}

engine::Coroutine VersionManager::CheckVersion(std::function<void(bool)> callback) {
    return StartCoroutine(CheckVersionCoroutine(std::move(callback)), "CheckVersionCoroutine");
}

engine::Routine VersionManager::CheckVersionCoroutine(std::function<void(bool)> callback) {
    const std::string query = FireRestCloud::Query({{std::string("platform"), engine::Application::platformName()}});
    const engine::Task<engine::net::HttpResponse> sent =
        engine::net::Http::Send(FireRestCloud::GetWebRequest("/getversion", "GET", query, std::string(), true));
    const engine::net::HttpResponse r = co_await sent;
    const auto build = WholeNumber(CloudBuildHelper::GetBuildNumber());
    const auto newest = r.ok ? WholeNumber(r.body) : std::nullopt;
    if (!build || !newest) {
        engine::Log::Warning("VersionManager: no newest build number (" + (r.ok ? "the answer is no number" : r.error) +
                             "); the verdict stays");
        co_return;
    }
    // Equal or higher counts as new: build 120 against 118 is true, 117 against 118 is false.
    isNewVersion = *build >= *newest;
    if (callback) callback(isNewVersion);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::VersionManager, "VersionManager")
