/*
 * Holds the process-wide application state and works out the resources folder, data folder and
 * language from the environment and the disk. The three finders only return their answer; storing
 * it in the matching field is left to the caller.
 */
#include "engine/base/Application.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/io/Settings.h"

namespace engine {

namespace fs = std::filesystem;

std::string Application::persistentDataPath;
std::string Application::resourcesPath;
std::string Application::streamingAssetsPath;
std::string Application::systemLanguage = "English";
// While this stays true OpenURL only records, even with urlOpener installed.
bool Application::isHeadless = true;
bool Application::runInBackground = false;
bool Application::quitRequested = false;
int Application::targetFrameRate = 60;
std::string Application::lastOpenedURL;
std::function<void(const std::string&)> Application::urlOpener;

void Application::OpenURL(const std::string& url) {
    lastOpenedURL = url;
    if (urlOpener && !isHeadless) urlOpener(url);
}

std::string Application::platformName() { return Settings::Get("platform", "Android"); }

std::string Application::LocateResources(const std::string& executablePath) {
    // Taken as given, with no look for a Scenes folder; an empty variable counts as unset.
    if (const char* env = std::getenv("FARM_RESOURCES"); env && *env) return env;
    std::error_code ec;
    std::vector<fs::path> starts;
    if (!executablePath.empty()) starts.push_back(fs::absolute(fs::path(executablePath), ec).parent_path());
    starts.push_back(fs::current_path(ec));
    for (auto dir : starts) {
        // Looks in the start folder and up to four parents: from /a/b/c/d/e/f the last one tried
        // is /a/b. Requiring Scenes inside skips unrelated folders named resources.
        for (int up = 0; up < 5 && !dir.empty(); ++up) {
            fs::path candidate = dir / "resources";
            if (fs::is_directory(candidate / "Scenes", ec)) return candidate.string();
            // The root is its own parent, so climbing ends there.
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    // Last: the checkout the build was configured from, so that a build folder
    // anywhere (cmake -S . -B /some/other/folder) runs on the checkout's resources.
#ifdef FARM_CONFIGURED_RESOURCES
    if (fs::is_directory(fs::path(FARM_CONFIGURED_RESOURCES) / "Scenes", ec)) return FARM_CONFIGURED_RESOURCES;
#endif
    return "resources";
}

std::string Application::DetectSystemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string locale = v;
        // The first non-empty variable decides: LC_ALL=C gives English even when LANG is
        // th_TH.UTF-8.
        return locale.rfind("th", 0) == 0 ? "Thai" : "English";
    }
    return "English";
}

std::string Application::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "farm").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "farm").string();
    // Relative, so it depends on the working folder.
    return "farm-data";
}

}  // namespace engine
