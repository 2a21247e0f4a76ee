// The analytics agents and the push agent.
#include <map>

#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/device/Analytics.h"
#include "online/AnalyticLog.h"
#include "online/agents/BuiltinAnalytic.h"
#include "online/agents/FacebookAnalytic.h"
#include "online/agents/FirebaseAnalytic.h"
#include "online/agents/FirebasePush.h"

namespace Brindle {

namespace {
std::vector<AnalyticLog::Sent> sent;
const engine::ClassState resetSent("AnalyticLog", [] { sent.clear(); });

// The dimensions with every value as text (null stays null).
engine::Json asTexts(const ServiceData& dimensions) {
    if (!dimensions.is_object()) return nullptr;
    engine::Json out = engine::Json::object();
    // Strings are taken as they are because dump would put quotes around them. The number 5
    // becomes "5", true becomes "true", a null value becomes an empty text and the list [1,2]
    // becomes "[1,2]".
    for (const auto& [k, v] : dimensions.items()) out[k] = v.is_string() ? v.get<std::string>() : v.is_null() ? "" : v.dump();
    return out;
}
}  // namespace

void AnalyticLog::Add(const std::string& agent, const std::string& name, const engine::Json& params) {
    sent.push_back({agent, name, params});
    // The log is bounded: past kKept entries the oldest goes, so the list stays in order of
    // sending.
    if (sent.size() > kKept) sent.erase(sent.begin());
}

const std::vector<AnalyticLog::Sent>& AnalyticLog::All() { return sent; }

void FirebaseAnalytic::LogEvent(const std::string& name, const ServiceData& dimensions) {
    if (!dimensions.is_object()) {
        AnalyticLog::Add(kName, name, nullptr);
        return;
    }
    const engine::Json pairs = asTexts(dimensions);
    // One entry per dimension, all under the same event name: {"level": 3, "mode": "a"} gives two
    // entries, and an empty object gives none.
    for (const auto& [k, v] : pairs.items()) AnalyticLog::Add(kName, name, engine::Json{{k, v}});
}

FacebookAnalytic::FacebookAnalytic(std::shared_ptr<SocialNetClient> client) : client_(std::move(client)) {}

void FacebookAnalytic::LogEvent(const std::string& name, const ServiceData& dimensions) {
    // An event that comes before the client is initialised is dropped, not queued, and leaves no
    // trace in AnalyticLog.
    if (!client_ || !client_->IsInitialized()) return;
    const engine::Json params = dimensions.is_object() ? asTexts(dimensions) : engine::Json::object();
    client_->LogAppEvent(name, params);
    AnalyticLog::Add(kName, name, params);
}

// Dimensions that are no object reach the service as null, and the event is still sent and logged.
void BuiltinAnalytic::LogEvent(const std::string& name, const ServiceData& dimensions) {
    const engine::Json data = asTexts(dimensions);
    engine::Analytics::CustomEvent(name, data);
    AnalyticLog::Add(kName, name, data);
}

// ---- push ----

namespace {
// Both maps draw their ids from this one counter, so an id is unique across them and Unsubscribe
// can erase from both without knowing the kind. A reset empties the maps but keeps the counter, so
// an old id cannot remove a newer listener.
int nextListener = 1;
std::map<int, PushMessaging::Listener> tokenListeners, messageListeners;
const engine::ClassState resetListeners("PushMessaging", [] {
    tokenListeners.clear();
    messageListeners.clear();
});
}  // namespace

int PushMessaging::OnTokenReceived(Listener l) {
    tokenListeners[nextListener] = std::move(l);
    return nextListener++;
}
int PushMessaging::OnMessageReceived(Listener l) {
    messageListeners[nextListener] = std::move(l);
    return nextListener++;
}
void PushMessaging::Unsubscribe(int id) {
    tokenListeners.erase(id);
    messageListeners.erase(id);
}
void PushMessaging::TokenReceived(const std::string& token) {
    // Calling from a copy lets a listener subscribe or unsubscribe without breaking the loop. One
    // removed during the round is still called in it, and one added waits for the next.
    auto copy = tokenListeners;
    for (auto& [id, l] : copy) l(token);
}
void PushMessaging::MessageReceived(const std::string& from) {
    auto copy = messageListeners;
    for (auto& [id, l] : copy) l(from);
}

FirebasePush::FirebasePush() {
    tokenListener_ = PushMessaging::OnTokenReceived(
        [](const std::string&) { engine::Log::Info("FirebasePush: received a registration token"); });
    messageListener_ = PushMessaging::OnMessageReceived(
        [](const std::string& from) { engine::Log::Info("Received a new message from: " + from); });
}

// The ids kept by the constructor are given back here, so the listeners do not outlive the agent.
FirebasePush::~FirebasePush() {
    PushMessaging::Unsubscribe(tokenListener_);
    PushMessaging::Unsubscribe(messageListener_);
}

}  // namespace Brindle
