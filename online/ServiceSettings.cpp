#include "online/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace Brindle {

engine::Json ServiceSettings::Get(const std::string& service) {
    auto text = engine::Resources::LoadText("Settings");
    if (!text) {
        engine::Log::Warning("ServiceSettings: no Settings resource; " + service + " is not configured");
        return engine::Json::object();
    }
    engine::Json doc = engine::Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("ServiceSettings: Settings is not a JSON object");
        return engine::Json::object();
    }
    auto services = doc.find("services");
    if (services == doc.end() || !services->is_object() || !services->contains(service) ||
        !(*services)[service].is_object()) {
        engine::Log::Warning("ServiceSettings: no settings for " + service);
        return engine::Json::object();
    }
    return (*services)[service];
}

std::string ServiceSettings::Text(const std::string& service, const std::string& key) {
    engine::Json s = Get(service);
    auto it = s.find(key);
    return it != s.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace Brindle
