#pragma once
// The engine's own analytics service: custom events with optional data,
// recorded on the device (the last kKept of them) for whoever reads them.
#include <string>
#include <vector>

#include "engine/io/JsonFields.h"

namespace engine {

class Analytics {
public:
    struct Event {
        std::string name;
        Json data;  // null without data
    };
    static constexpr size_t kKept = 1000;
    static void CustomEvent(const std::string& name, const Json& data = nullptr);
    static const std::vector<Event>& Events();
};

}  // namespace engine
