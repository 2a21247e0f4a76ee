#pragma once
// The cloud project's analytics. No analytics client runs here: events are
// only written to the diagnostic log.
#include "online/Agents.h"

namespace Brindle {

class FirebaseAnalytic : public IAnalytic {
public:
    FirebaseAnalytic() = default;
    void LogEvent(const std::string& name, const ServiceData& dimensions) override;
};

}  // namespace Brindle
