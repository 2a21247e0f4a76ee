/*
 * Turns extensionless resource names into files under Application::resourcesPath and reads them.
 * Resolve and List both put the name through IsSafePath first, so a refused name looks the same to
 * callers as a missing one. LoadText and Exists go through Resolve, while List works the other
 * way, from a folder to names that LoadText accepts. Nothing is cached, so a file added later is
 * found by the next call.
 */
#include "engine/io/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Application.h"

namespace engine {

namespace fs = std::filesystem;

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

std::string Resources::Resolve(const std::string& path) {
    if (!IsSafePath(path)) return "";
    // The bare name comes first, so a path that already has its extension works; with both
    // "a.json" and "a.xml" present, "a" gives the JSON file.
    static const char* const kExtensions[] = {"", ".json", ".xml", ".txt", ".bytes"};
    std::error_code ec;
    fs::path base = fs::path(Application::resourcesPath) / path;
    for (const char* ext : kExtensions) {
        fs::path p = base;
        // Appending keeps a dot in the name: "v1.2" is tried as "v1.2.json", where
        // replace_extension would give "v1.json".
        p += ext;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

bool Resources::Exists(const std::string& path) { return !Resolve(path).empty(); }

std::optional<std::string> Resources::LoadText(const std::string& path) {
    std::string file = Resolve(path);
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Read in one go into a string of the file's size (a scene is read at
    // every load); a file that grows meanwhile is read on to its end.
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<size_t>(in.gcount()));
    }
    // A short read has set the fail bit and skips this; after a full read, or for a size of 0,
    // what is left is appended.
    if (in) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += rest.str();
    }
    return text;
}

std::vector<std::string> Resources::List(const std::string& folder) {
    std::vector<std::string> out;
    if (!IsSafePath(folder)) return out;
    std::error_code ec;
    fs::path dir = fs::path(Application::resourcesPath) / folder;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(folder + "/" + it->path().stem().string());
    std::sort(out.begin(), out.end());
    // Files that differ only in extension share one resource path; the sort has put them side by
    // side, as unique needs.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace engine
