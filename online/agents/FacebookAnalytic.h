#pragma once
// App events to the social network: one event per call, the dimensions (as
// texts) its parameters; nothing while the network's client is not
// initialised.
#include <memory>

#include "online/Agents.h"
#include "online/SocialNetClient.h"

namespace Brindle {

class FacebookAnalytic : public IAnalytic {
public:
    static constexpr const char* kName = "facebook";
    explicit FacebookAnalytic(std::shared_ptr<SocialNetClient> client = SocialNetClient::Installed());
    void LogEvent(const std::string& name, const ServiceData& dimensions) override;

private:
    std::shared_ptr<SocialNetClient> client_;
};

}  // namespace Brindle
