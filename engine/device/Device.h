#pragma once
// What the game may ask of the device it runs on: its processors and graphics
// memory (which pick the quality level), whether the network is reachable, and
// the graphics quality level in force.
//
// Here the answers come from this machine, and a run may set them: the harness
// (`device CPUS MEMORY`, `network on|off`) and tests pretend to be another
// device. Headless runs start online; every world reset brings back the
// machine's own answers.
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
public:
    // The processor count: a set value, else the machine's (at least 1).
    static int processorCount();
    // Graphics memory in megabytes: a set value, else the driver's report (not
    // headless), else the setting "graphicsMemoryMB", else 0.
    static int graphicsMemorySize();
    // Pretends to be a device with this hardware until the next world reset.
    static void SetHardware(int processors, int graphicsMemoryMB);

    static NetworkReachability internetReachability();
    static bool IsReachable() { return internetReachability() != NetworkReachability::NotReachable; }
    // Switches the network off or back on (a reachable local network) until the next world reset.
    static void SetReachable(bool reachable);

    // This device's own identifier: made once at random and kept in the
    // persistent data folder ("device-id"), so it stays while the data does.
    static std::string deviceUniqueIdentifier();
    // Pretends the device has another identifier until the next world reset.
    static void SetDeviceUniqueIdentifier(const std::string& id);

    // Descriptions for diagnostics.
    static std::string deviceModel();
    static std::string operatingSystem();
    static int systemMemorySize();  // megabytes, 0 when unknown

    // The setting consulted when the driver says nothing.
    static constexpr const char* kGraphicsMemorySetting = "graphicsMemoryMB";
};

// The graphics quality level in force (0 the cheapest).
class QualitySettings {
public:
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
};

}  // namespace engine
