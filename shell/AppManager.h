#pragma once
// The older back end's player save and its checksum. The title menu trusts
// every save: the integrity answer is always true and nothing is recorded.
#include <optional>
#include <string>

namespace Brindle {

class AppManager {
public:
    static constexpr const char* profileToCheck = "playerprofile.xml";

    // The MD5 digest of the older save (persistent data folder + "/Data/" +
    // profileToCheck) in lower-case hex; nothing when there is no such file.
    static std::optional<std::string> GetProfileHash();
    static bool IsIntegrityValid() { return true; }
    static void RecordIntegrity() {}
};

}  // namespace Brindle
