#pragma once
// Settings of the build: outside addresses, identifiers and keys, never written
// into code. They come from the packaged resource "Settings" (resources/Settings.json,
// one object of text values), and each can be overridden for a run by the
// environment variable FARM_SETTING_<KEY> (the key in capitals, every character
// other than a letter or digit as "_"), or in code (tests, flags) with Set.
#include <string>

namespace engine {

class Settings {
public:
    // The value of a setting: an override, else the environment, else the packaged file, else the fallback.
    static std::string Get(const std::string& key, const std::string& fallback = "");
    static bool Has(const std::string& key);
    // Overrides a setting for the rest of the run.
    static void Set(const std::string& key, const std::string& value);
    static void ClearOverrides();
    // Reads the packaged file again (after the resources folder changed).
    static void Reload();
    static std::string EnvironmentName(const std::string& key);
};

}  // namespace engine
