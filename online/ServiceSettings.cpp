/*
 * Looks up the settings of one outside service, either as a whole parsed object or as a single
 * text.
 */
#include "online/ServiceSettings.h"

#include "engine/base/Log.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"

namespace Brindle {

engine::Json ServiceSettings::Get(const std::string& service) {
    const std::string key = "services." + service;
    engine::Json s = engine::Settings::Has(key) ? engine::ParseJson(engine::Settings::Get(key)).value_or(engine::Json())
                                                : engine::Json();
    // Unparsable text and JSON of another type, such as a list, end here too, so callers can look
    // up members without checking the type.
    if (!s.is_object()) {
        engine::Log::Warning("ServiceSettings: no settings for " + service);
        return engine::Json::object();
    }
    return s;
}

std::string ServiceSettings::Text(const std::string& service, const std::string& key) {
    return engine::Settings::Get("services." + service + "." + key);
}

}  // namespace Brindle
