#pragma once
// The cloud project's analytics, the agent start-up installs. A map of
// dimensions is spread over events of the same name, one pair each; null
// sends one event without parameters, an empty map sends nothing. With no
// analytics client here, the events end in AnalyticLog.
#include "online/Agents.h"

namespace Brindle {

class FirebaseAnalytic : public IAnalytic {
public:
    static constexpr const char* kName = "firebase";
    FirebaseAnalytic() = default;
    void LogEvent(const std::string& name, const ServiceData& dimensions) override;
};

}  // namespace Brindle
