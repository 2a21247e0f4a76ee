#pragma once
// Addresses, identifiers and keys of the outside services: the settings under
// "services", one object per service (see engine::Settings for where they come
// from and how to override them). Secrets read here are never logged.
#include <string>

#include "engine/io/JsonFields.h"

namespace Brindle {

class ServiceSettings {
public:
    // The service's settings object; an empty object (and a warning) when the
    // resource or the service is missing.
    static engine::Json Get(const std::string& service);
    // One text setting of a service, "" when absent.
    static std::string Text(const std::string& service, const std::string& key);
};

}  // namespace Brindle
