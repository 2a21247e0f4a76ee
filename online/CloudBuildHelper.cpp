/*
 * Looks up the build number in a packaged JSON text and turns every gap into "0", so callers have
 * no failure to handle.
 */
#include "online/CloudBuildHelper.h"

#include "engine/io/JsonText.h"
#include "engine/io/Resources.h"

namespace Brindle {

std::string CloudBuildHelper::GetBuildNumber() {
    auto text = engine::Resources::LoadText(kManifest);
    if (!text) return "0";
    const auto doc = engine::ParseJson(*text);
    if (!doc || !doc->is_object()) return "0";
    const auto it = doc->find("buildNumber");
    if (it == doc->end()) return "0";
    // Text is passed on unchanged and 42 becomes "42"; an empty text or 4.2 ends as "0".
    if (it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return "0";
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::CloudBuildHelper, "CloudBuildHelper")
