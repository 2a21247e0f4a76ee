/*
 * Answers questions about the hardware by trying sources in order: a value set by the run, then
 * the machine, then a fallback. The set values live in file-level variables whose sentinels (0,
 * -1, empty) mean "not set", so the setters and getters must agree on them. Network reachability
 * and the quality level are plain stored values that no query to the machine changes.
 */
#include "engine/device/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/base/Application.h"
#include "engine/core/ClassState.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"

namespace engine {

namespace {
int setProcessors = 0;     // 0: the machine's
int setGraphicsMemory = -1;  // -1: the machine's
bool reachable = true;
int qualityLevel = 0;
std::string setDeviceId;  // "": the kept one
const ClassState resetDevice("Device", setProcessors, setGraphicsMemory, reachable, qualityLevel, setDeviceId);
const ClassState resetOpenedUrl("Application.lastOpenedURL", [] { Application::lastOpenedURL.clear(); });

// The video memory a driver reports in sysfs (bytes), in megabytes; 0 when none does.
int driverGraphicsMemory() {
    namespace fs = std::filesystem;
    // The error code keeps a missing or unreadable folder from throwing; the loop then ends and
    // the result is 0.
    std::error_code ec;
    fs::directory_iterator it("/sys/class/drm", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::ifstream f(it->path() / "device" / "mem_info_vram_total");
        unsigned long long bytes = 0;
        // Entries without the file fail the read and are skipped, and the first positive figure
        // wins: 8589934592 bytes give 8192.
        if (f >> bytes && bytes > 0) return static_cast<int>(bytes / (1024ull * 1024ull));
    }
    return 0;
}
}  // namespace

int Device::processorCount() {
    if (setProcessors > 0) return setProcessors;
    return std::max(1u, std::thread::hardware_concurrency());
}

int Device::graphicsMemorySize() {
    if (setGraphicsMemory >= 0) return setGraphicsMemory;
    if (!Application::isHeadless)
        if (int mb = driverGraphicsMemory(); mb > 0) return mb;
    const std::string text = Settings::Get(kGraphicsMemorySetting);
    char* end = nullptr;
    long mb = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number, so "2048" gives 2048 while "2048MB" gives 0. The upper
    // bound also keeps the cast within int.
    return !text.empty() && end && *end == '\0' && mb > 0 && mb < 1 << 24 ? static_cast<int>(mb) : 0;
}

void Device::SetHardware(int processors, int graphicsMemoryMB) {
    // Clamping keeps a set value clear of the sentinels: SetHardware(0, -5) stores 1 and 0, both
    // of which count as set.
    setProcessors = std::max(1, processors);
    setGraphicsMemory = std::max(0, graphicsMemoryMB);
}

NetworkReachability Device::internetReachability() {
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Device::SetReachable(bool on) { reachable = on; }

std::string Device::deviceUniqueIdentifier() {
    if (!setDeviceId.empty()) return setDeviceId;
    const char* const file = "device-id";
    // Only a text of exactly 32 characters is accepted; any other length leads to a new identifier
    // that replaces it.
    if (auto kept = Files::ReadText(file); kept && kept->size() == 32) return *kept;
    std::random_device rd;
    static const char* const hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    Files::WriteText(file, id);
    return id;
}

void Device::SetDeviceUniqueIdentifier(const std::string& id) { setDeviceId = id; }

std::string Device::deviceModel() {
    utsname u{};
    return uname(&u) == 0 ? std::string(u.machine) : "unknown";
}

std::string Device::operatingSystem() {
    utsname u{};
    return uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "unknown";
}

int Device::systemMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    // Widening before the multiplication avoids overflow where long has 32 bits. For example,
    // 4194304 pages of 4096 bytes give 16384.
    return pages > 0 && size > 0 ? static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024)) : 0;
}

int QualitySettings::GetQualityLevel() { return qualityLevel; }
void QualitySettings::SetQualityLevel(int level) { qualityLevel = level; }

}  // namespace engine
