#include "engine/io/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/io/Resources.h"

namespace engine {

namespace fs = std::filesystem;

std::string Files::FullPath(const std::string& path) {
    if (path.empty() || path == ".") return Application::persistentDataPath;
    if (!Resources::IsSafePath(path)) {
        Log::Error("Files: refused path '" + path + "'");
        return "";
    }
    return (fs::path(Application::persistentDataPath) / path).string();
}

bool Files::Exists(const std::string& path) {
    std::string full = FullPath(path);
    std::error_code ec;
    return !full.empty() && fs::exists(full, ec);
}

bool Files::IsFile(const std::string& path) {
    std::string full = FullPath(path);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    std::string full = FullPath(path);
    std::error_code ec;
    if (full.empty() || !fs::is_regular_file(full, ec)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Files::WriteText(const std::string& path, const std::string& text) {
    std::string full = FullPath(path);
    if (full.empty()) return false;
    std::error_code ec;
    fs::create_directories(fs::path(full).parent_path(), ec);
    std::string tmp = full + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            Log::Error("Files: cannot write " + full);
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, full, ec);
    if (ec) {
        Log::Error("Files: cannot replace " + full + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool Files::DeleteFile(const std::string& path) {
    std::string full = FullPath(path);
    std::error_code ec;
    if (full.empty()) return false;
    bool removed = fs::remove(full, ec);
    if (ec) Log::Error("Files: cannot delete " + full + ": " + ec.message());
    return removed && !ec;
}

std::vector<std::string> Files::ListFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::string full = FullPath(folder);
    std::error_code ec;
    if (full.empty() || !fs::is_directory(full, ec)) return out;
    for (const auto& e : fs::directory_iterator(full, ec))
        if (e.is_regular_file(ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool Files::CreateFolder(const std::string& folder) {
    std::string full = FullPath(folder);
    std::error_code ec;
    if (full.empty()) return false;
    fs::create_directories(full, ec);
    if (ec) Log::Error("Files: cannot create " + full + ": " + ec.message());
    return !ec && fs::is_directory(full, ec);
}

bool Files::DeleteFolder(const std::string& folder) {
    if (folder.empty() || folder == ".") return false;  // never the data folder itself
    std::string full = FullPath(folder);
    std::error_code ec;
    if (full.empty()) return false;
    fs::remove_all(full, ec);
    if (ec) Log::Error("Files: cannot delete " + full + ": " + ec.message());
    return !ec;
}

}  // namespace engine
