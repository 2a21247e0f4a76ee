#pragma once
// The chat client's side of the keeper's chat protocol (engine/net/ChatRules.h),
// apart from the transport: connecting (the own inbox subscribed, then the
// hello), the keeper's answers and deliveries turned into the listener's
// callbacks. MqttChatClient and FakeChatClient derive from it and supply the
// transport. Only the keeper can write to a client's inbox, so whatever
// arrives there is the keeper's.
#include <string>
#include <vector>

#include "engine/io/JsonFields.h"
#include "engine/net/ChatClient.h"

namespace engine::net {

class ChatSession : public ChatClient {
public:
    bool Connect(const std::string& appId, const std::string& appVersion, const std::string& userId) override;
    void Disconnect() override;
    void Service() override;
    ChatState State() const override { return state_; }
    const std::string& UserId() const override { return userId_; }

    bool SetOnlineStatus(int status) override;
    bool Subscribe(const std::vector<std::string>& channels, int historyLength) override;
    bool Unsubscribe(const std::vector<std::string>& channels) override;
    bool PublishMessage(const std::string& channel, const ChatMessage& message) override;
    bool SendPrivateMessage(const std::string& target, const ChatMessage& message) override;

    // Deliveries dropped as malformed since connecting.
    int DroppedMessages() const { return dropped_; }

protected:
    virtual bool transportOpen() = 0;
    virtual void transportClose(bool clean) = 0;
    virtual void transportPoll() = 0;
    virtual bool transportPublish(const std::string& topic, const std::string& payload) = 0;
    virtual int transportSubscribe(const std::string& filter) = 0;

    void onTransportUp(const std::string& clientId);
    void onSubscribed(int token);
    void onMessage(const std::string& topic, const std::string& payload);
    void onTransportLost(const std::string& cause);

private:
    bool send(Json request);
    void answer(const Json& m);
    void setState(ChatState s);
    void lost(const std::string& cause);

    ChatState state_ = ChatState::Disconnected;
    std::string app_, version_, userId_, clientId_;
    int inboxToken_ = -1;
    bool welcomed_ = false;
    std::string lostCause_;
    int dropped_ = 0;
};

}  // namespace engine::net
