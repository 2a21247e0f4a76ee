#pragma once
// Events to the engine's own analytics service (engine::Analytics): one
// custom event per call, with the dimensions (as texts) as its data.
#include "online/Agents.h"

namespace Brindle {

class BuiltinAnalytic : public IAnalytic {
public:
    static constexpr const char* kName = "builtin";
    void LogEvent(const std::string& name, const ServiceData& dimensions) override;
};

}  // namespace Brindle
