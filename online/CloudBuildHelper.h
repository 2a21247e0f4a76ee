#pragma once
// The application's build number, from the build service's manifest: the
// packaged text resource "BuildManifest" (JSON with a "buildNumber" member).
#include <string>

namespace Brindle {

class CloudBuildHelper {
public:
    // The build number as text; "0" when the application carries no manifest
    // or the manifest names none.
    static std::string GetBuildNumber();
    static constexpr const char* kManifest = "BuildManifest";
};

}  // namespace Brindle
