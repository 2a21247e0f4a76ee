#pragma once
// The room client over the MQTT broker and the park's room keeper
// (services/park). Serviced from the main loop: each Service runs libmosquitto's
// loop with no wait until nothing more is to be read; no thread.
//
// Each install signs up once with the keeper (an HTTP POST to the sign-up
// address) for an id and a secret, kept in the preferences; the broker lets a
// client in only with a registered id and its secret. When the broker turns
// the kept ones away (the park's services started afresh), the client signs up
// again, once. The secret is never logged.
//
// Settings: "parkBroker" (host:port), "parkSignUp" (the keeper's sign-up address).
#include <memory>
#include <string>
#include <vector>

#include "engine/net/RoomSession.h"

struct mosquitto;
struct mosquitto_message;

namespace engine::net {

struct MqttRoomSettings {
    std::string host = "127.0.0.1";
    int port = 1883;
    std::string signUpUrl;
    // Where the id and the secret are kept in the preferences ("" keeps them in
    // memory only: several clients of one process, as in tests and benchmarks).
    std::string preferencesKey = "park";

    static constexpr const char* kBrokerSetting = "parkBroker";
    static constexpr const char* kSignUpSetting = "parkSignUp";
    static MqttRoomSettings FromSettings();
    // "host:port"; false when it is not one.
    static bool ParseBroker(const std::string& text, std::string& host, int& port);
};

class MqttRoomClient : public RoomSession {
public:
    explicit MqttRoomClient(MqttRoomSettings settings = MqttRoomSettings::FromSettings());
    ~MqttRoomClient() override;
    MqttRoomClient(const MqttRoomClient&) = delete;
    MqttRoomClient& operator=(const MqttRoomClient&) = delete;

    // The connection breaks without a goodbye, as when the network goes (tests).
    void DropConnection();
    // Publishes raw text on any topic with this client's credentials (tests of the refusals).
    bool PublishRaw(const std::string& topic, const std::string& payload);
    const MqttRoomSettings& settings() const { return settings_; }

protected:
    bool transportOpen() override;
    void transportClose(bool clean) override;
    void transportPoll() override;
    bool transportPublish(const std::string& topic, const std::string& payload) override;
    int transportSubscribe(const std::string& filter) override;
    void transportUnsubscribe(const std::string& filter) override;

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessageCb(mosquitto*, void* self, const mosquitto_message* m);
    static void onSubscribe(mosquitto*, void* self, int mid, int count, const int* granted);

    void signUp();
    void signedUp(bool ok, const std::string& body);
    bool openBroker();
    void closeBroker();
    bool loadCredentials();
    void storeCredentials();
    void forgetCredentials();
    void lost(const std::string& cause);

    MqttRoomSettings settings_;
    mosquitto* mosq_ = nullptr;
    std::string id_, secret_;
    bool up_ = false;
    bool upOwed_ = false;
    bool retriedSignUp_ = false;
    std::string lostCause_;
    std::vector<std::pair<std::string, std::string>> inbox_;
    std::vector<int> subscribed_;
    bool signUpAgain_ = false;
    // Outlives this client for an HTTP answer still on its way.
    std::shared_ptr<MqttRoomClient*> alive_;
};

}  // namespace engine::net
