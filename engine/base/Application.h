#pragma once
// Where the running build keeps things and what kind of build it is.
#include <functional>
#include <string>

namespace engine {

class Application {
public:
    // Folder for everything the game writes (preferences, saves). Set from
    // --data-dir, else the user's data folder.
    static std::string persistentDataPath;
    // Folder of the packaged resources (resources/ of the project).
    static std::string resourcesPath;
    static std::string streamingAssetsPath;
    static std::string systemLanguage;  // "English", "Thai", ...
    static bool isHeadless;
    static bool runInBackground;
    static bool quitRequested;
    static int targetFrameRate;

    static void Quit() { quitRequested = true; }

    // Opens an address in the device's browser. Every address opened is kept
    // in lastOpenedURL (headless runs only record it); a windowed back end
    // installs urlOpener to hand it to the system.
    static void OpenURL(const std::string& url);
    static std::string lastOpenedURL;
    static std::function<void(const std::string&)> urlOpener;
    // The platform's name (the setting "platform", "Android" without it): the
    // bundles are built under it and the cloud's build check asks with it.
    static std::string platformName();

    // Finds resources/: $FARM_RESOURCES, else next to or above the executable
    // or the working folder, else the checkout the build was configured from.
    static std::string LocateResources(const std::string& executablePath);
    // The system language from the locale ("Thai" for th_*, else "English").
    static std::string DetectSystemLanguage();
    // The user's data folder for this game ($XDG_DATA_HOME/farm or ~/.local/share/farm).
    static std::string DefaultDataPath();
};

}  // namespace engine
