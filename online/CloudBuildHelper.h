#pragma once
// The application's build number, from the build service's manifest: the
// packaged text resource "BuildManifest" (JSON with a "buildNumber" member).
// A component so that a scene may carry it; it holds nothing of its own.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class CloudBuildHelper : public engine::Behaviour {
public:
    // The build number as text; "0" when the application carries no manifest
    // or the manifest names none.
    static std::string GetBuildNumber();
    static constexpr const char* kManifest = "BuildManifest";
};

}  // namespace Brindle
