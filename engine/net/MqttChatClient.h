#pragma once
// The chat client over the park's MQTT broker, on a connection of its own
// beside the room client's (its own sign-up with the keeper, kept in the
// preferences under "parkChat"), relayed by the keeper's chat rules
// (engine/net/ChatRules.h). Serviced from the main loop; no thread.
//
// Settings: "parkBroker" (host:port), "parkSignUp" (the keeper's sign-up address).
#include <string>

#include "engine/net/ChatSession.h"
#include "engine/net/MqttLink.h"

namespace engine::net {

class MqttChatClient : public ChatSession, private MqttLink::Owner {
public:
    static constexpr const char* kPreferencesKey = "parkChat";
    static MqttRoomSettings DefaultSettings();
    explicit MqttChatClient(MqttRoomSettings settings = DefaultSettings());
    ~MqttChatClient() override;
    MqttChatClient(const MqttChatClient&) = delete;
    MqttChatClient& operator=(const MqttChatClient&) = delete;

    // The connection breaks without a goodbye, as when the network goes (tests).
    void DropConnection();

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
    bool linkWantsMessages() const override { return State() != ChatState::Disconnected; }

    MqttLink link_;
};

}  // namespace engine::net
