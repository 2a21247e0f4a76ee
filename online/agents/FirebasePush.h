#pragma once
// The push-messaging agent: it listens to the messaging client (PushMessaging)
// and only logs what arrives: that a registration token came (never the
// token) and who sent a message. Nothing feeds the client here.
#include <functional>
#include <string>
#include <vector>

#include "online/Agents.h"

namespace Brindle {

// The messaging client's two notifications.
class PushMessaging {
public:
    using Listener = std::function<void(const std::string&)>;
    // Subscribes; the number unsubscribes.
    static int OnTokenReceived(Listener l);
    static int OnMessageReceived(Listener l);  // gets the sender
    static void Unsubscribe(int id);
    // What the platform calls when a token or a message arrives.
    static void TokenReceived(const std::string& token);
    static void MessageReceived(const std::string& from);
};

class FirebasePush : public IPush {
public:
    FirebasePush();
    ~FirebasePush() override;

private:
    int tokenListener_ = 0, messageListener_ = 0;
};

}  // namespace Brindle
