#pragma once
// The alternative purchase path behind a store agent; start-up installs none.
#include <memory>
#include <string>

#include "online/Agents.h"

namespace Brindle {

class IAP {
public:
    static std::shared_ptr<IIAP> agent;
    static void Init(std::shared_ptr<IIAP> storeAgent);
    static engine::Task<AgentResponse> Purchase(const std::string& productId);
    static void Restore();
};

}  // namespace Brindle
