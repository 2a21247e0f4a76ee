#pragma once
// Analytics events, sent to every installed agent in order.
#include <memory>
#include <string>
#include <vector>

#include "online/Agents.h"

namespace Brindle {

class Analytic {
public:
    static std::vector<std::shared_ptr<IAnalytic>> agents;
    static void Init(std::vector<std::shared_ptr<IAnalytic>> analyticsAgents);
    // dimensions: an object of text members, or null.
    static void LogEvent(const std::string& name, const ServiceData& dimensions = nullptr);
};

}  // namespace Brindle
