/*
 * Reads files whole and replaces them durably: the new text goes to a temporary beside the target
 * and is synced, renamed over it, and then the folder entry is synced.
 */
#include "services/common/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace standin {

bool ReadFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool WriteDurably(const std::string& file, const std::string& text) {
    const std::string tmp = file + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    // One write may take only a part, so the next goes on from done. An error leaves done short of
    // the size, and the temporary is removed.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool written = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (!written) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // Comes after the fsync, so the name never points at text that is not yet on the disk.
    std::filesystem::rename(tmp, file, ec);
    if (ec) return false;
    SyncFolderOf(file);
    return true;
}

void SyncFolderOf(const std::string& file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // A bare file name has an empty parent path, which stands for the current folder.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace standin
