#pragma once
// The remote-configuration answer: {"entries": {KEY: TEXT}, "state": "UPDATE"}
// from a values file (one JSON object of KEY: TEXT; numbers and booleans are
// sent as their text), read again at each call.
#include <string>

#include "services/common/Loopback.h"

namespace farmremote {

standin::Response Answer(const std::string& valuesFile);

}  // namespace farmremote
