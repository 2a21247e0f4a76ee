#pragma once
// The room client over the MQTT broker and the park's room keeper
// (services/park). Serviced from the main loop through its broker link
// (engine/net/MqttLink.h: the sign-up, the credentials kept in the
// preferences, the admission); no thread.
//
// Settings: "parkBroker" (host:port), "parkSignUp" (the keeper's sign-up address).
#include <memory>
#include <string>

#include "engine/net/MqttLink.h"
#include "engine/net/RoomSession.h"

namespace engine::net {

class MqttRoomClient : public RoomSession, private MqttLink::Owner {
public:
    explicit MqttRoomClient(MqttRoomSettings settings = MqttRoomSettings::FromSettings());
    ~MqttRoomClient() override;
    MqttRoomClient(const MqttRoomClient&) = delete;
    MqttRoomClient& operator=(const MqttRoomClient&) = delete;

    // The connection breaks without a goodbye, as when the network goes (tests).
    void DropConnection();
    // Publishes raw text on any topic with this client's credentials (tests of the refusals).
    bool PublishRaw(const std::string& topic, const std::string& payload);
    // Asks the broker for any subscription with this client's credentials (tests of the refusals).
    void SubscribeRaw(const std::string& filter) { link_.Subscribe(filter); }
    const MqttRoomSettings& settings() const { return link_.settings(); }
    // The broker connection's socket (-1 without one), for a loop that waits for what arrives.
    int Socket() const { return link_.Socket(); }

protected:
    bool transportOpen() override { return link_.Open(); }
    void transportClose(bool clean) override { link_.Close(clean); }
    void transportPoll() override { link_.Poll(*this); }
    bool transportPublish(const std::string& topic, const std::string& payload) override {
        return link_.Publish(topic, payload);
    }
    int transportSubscribe(const std::string& filter) override { return link_.Subscribe(filter); }

private:
    void linkUp(const std::string& id) override { onTransportUp(id); }
    void linkSubscribed(int token) override { onSubscribed(token); }
    void linkMessage(const std::string& topic, const std::string& payload) override { onMessage(topic, payload); }
    void linkLost(const std::string& cause) override { onTransportLost(cause); }
    bool linkWantsMessages() const override { return State() != RoomState::Disconnected; }

    MqttLink link_;
};

}  // namespace engine::net
