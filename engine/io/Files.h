#pragma once
// Files under the persistent data folder (Application::persistentDataPath).
// Paths are relative to that folder and are only ever plain relative paths: an
// absolute path or one that climbs out with ".." is refused.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    // The full path of a relative path under the data folder, or "" when the path is refused.
    static std::string FullPath(const std::string& path);
    static bool Exists(const std::string& path);  // a file or a folder
    static bool IsFile(const std::string& path);
    static std::optional<std::string> ReadText(const std::string& path);
    // Replaces the file as a whole: the text goes to a temporary file that is
    // flushed to the disk and then renamed over the old one, so a crash or a
    // power cut leaves either the old or the new text.
    static bool WriteText(const std::string& path, const std::string& text);
    static bool DeleteFile(const std::string& path);
    // Names of the regular files directly in a folder, sorted.
    static std::vector<std::string> ListFiles(const std::string& folder);
    static bool CreateFolder(const std::string& folder);
    // Deletes a folder with everything in it.
    static bool DeleteFolder(const std::string& folder);
};

}  // namespace engine
