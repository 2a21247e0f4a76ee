/*
 * Reads, writes, lists and deletes files below the persistent data folder. Each public method
 * first passes its path through FullPath, where an empty result means refused, and gives up before
 * touching the disk. Failures come back as false, an empty optional or an empty list, and failed
 * changes on disk are also logged. WriteText has the longest path: temporary file, flush, rename,
 * then a flush of the folder.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/io/Resources.h"

namespace engine {

namespace fs = std::filesystem;

// An empty path or "." names the data folder itself, which lets ListFiles list the top level.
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
    // With an error_code the query does not throw; a path that cannot be examined counts as
    // absent.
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
    // Folders are turned away here, since opening one as a stream can succeed on some systems. An
    // empty file still yields a present, empty string.
    if (full.empty() || !fs::is_regular_file(full, ec)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

// Writes the whole text and flushes it to the disk; false (errno set) on any failure.
bool writeDurably(const std::string& file, const std::string& text) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = text.data();
    size_t left = text.size();
    // One write may take part of the text: if 4096 of 10000 bytes go out, p moves on and 5904
    // remain.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int e = errno;
            ::close(fd);
            // Closing may change errno, and the caller logs the reason the write failed.
            errno = e;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    int e = errno;
    // close stands first so that it runs even when fsync failed; otherwise the descriptor would
    // leak.
    ok = ::close(fd) == 0 && ok;
    if (!ok) errno = e;
    return ok;
}

// A rename is on the disk once the folder holding it is.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file is already in place, so WriteText still reports success.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool Files::WriteText(const std::string& path, const std::string& text) {
    std::string full = FullPath(path);
    if (full.empty()) return false;
    std::error_code ec;
    // A failure here is not checked, because opening the temporary file then fails and is
    // reported.
    fs::create_directories(fs::path(full).parent_path(), ec);
    // Kept beside the target so that the rename stays within one folder and can replace the old
    // file in one step.
    std::string tmp = full + ".tmp";
    // The text is on the disk before the rename: a power cut leaves the old
    // file or the new one, never an empty new one.
    if (!writeDurably(tmp, text)) {
        Log::Error("Files: cannot write " + full + ": " + std::strerror(errno));
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, full, ec);
    if (ec) {
        Log::Error("Files: cannot replace " + full + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    syncFolder(fs::path(full).parent_path());
    return true;
}

bool Files::DeleteFile(const std::string& path) {
    std::string full = FullPath(path);
    std::error_code ec;
    if (full.empty()) return false;
    // A missing file gives false without an error, so nothing is logged.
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
    // Directory order is unspecified. The sort compares bytes, so "B.txt" comes before "a.txt".
    std::sort(out.begin(), out.end());
    return out;
}

bool Files::CreateFolder(const std::string& folder) {
    std::string full = FullPath(folder);
    std::error_code ec;
    if (full.empty()) return false;
    fs::create_directories(full, ec);
    if (ec) Log::Error("Files: cannot create " + full + ": " + ec.message());
    // create_directories returns false for a folder that already exists, so success is judged by
    // the folder being there.
    return !ec && fs::is_directory(full, ec);
}

bool Files::DeleteFolder(const std::string& folder) {
    // FullPath maps both forms to the data folder, and remove_all would then empty it.
    if (folder.empty() || folder == ".") return false;  // never the data folder itself
    std::string full = FullPath(folder);
    std::error_code ec;
    if (full.empty()) return false;
    fs::remove_all(full, ec);
    if (ec) Log::Error("Files: cannot delete " + full + ": " + ec.message());
    // A folder that was not there counts as deleted; after a failure, part of its contents may
    // already be gone.
    return !ec;
}

}  // namespace engine
