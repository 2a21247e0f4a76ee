#pragma once
// Packaged resources by path under resources/, as the game names them: without
// an extension ("Pantrel/PlayerProfile", "Scenes/HomeScene"); the loader tries
// the usual extensions in turn.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    // The text of a packaged resource, or nothing when there is none.
    static std::optional<std::string> LoadText(const std::string& path);
    static bool Exists(const std::string& path);
    // The file that a resource path resolves to, or "" when none.
    static std::string Resolve(const std::string& path);
    // A path under resources/ is only ever a plain relative path.
    static bool IsSafePath(const std::string& path);
    // The resource paths of the files directly in a folder, without their
    // extensions, in name order ("Text" gives "Text/Interface", ...).
    static std::vector<std::string> List(const std::string& folder);
};

}  // namespace engine
