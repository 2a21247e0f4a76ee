#include "online/CloudBuildHelper.h"

#include "engine/io/JsonFields.h"
#include "engine/io/Resources.h"

namespace Brindle {

std::string CloudBuildHelper::GetBuildNumber() {
    auto text = engine::Resources::LoadText(kManifest);
    if (!text) return "0";
    try {
        engine::Json doc = engine::Json::parse(*text);
        auto it = doc.is_object() ? doc.find("buildNumber") : doc.end();
        if (it == doc.end()) return "0";
        if (it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
        if (it->is_number_integer()) return std::to_string(it->get<long long>());
    } catch (const engine::Json::exception&) {
    }
    return "0";
}

}  // namespace Brindle
