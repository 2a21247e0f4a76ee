#pragma once
// The client of the park's chat: public channels and private messages
// between players, each message a map of texts. Two forms: MqttChatClient
// (its own connection to the park's broker, relayed by the room keeper,
// engine/net/MqttChatClient.h) and FakeChatClient (the same rules in process,
// beside the fake room, engine/net/FakeChat.h). Everything runs on the main
// loop: Service, called once a frame, reads what arrived and tells the
// listener; no thread.
//
// The keeper stamps every delivery with the sender's user id as the sender
// connected (never what the message says); a user id is held by one
// connection of an app at a time. The public channel "serverChannel" keeps
// its last messages, which a subscription may ask for (one delivery).
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {

using ChatMessage = std::map<std::string, std::string>;

enum class ChatState { Disconnected, Connecting, Connected };
const char* ChatStateName(ChatState s);

// Presence codes as the chat service names them.
namespace ChatUserStatus {
inline constexpr int Offline = 0;
inline constexpr int Invisible = 1;
inline constexpr int Online = 2;
}  // namespace ChatUserStatus

// What the client tells, always from within Service on the main loop.
class ChatListener {
public:
    virtual ~ChatListener() = default;
    virtual void DebugReturn(const std::string& /*message*/) {}
    virtual void OnChatStateChange(ChatState /*state*/) {}
    virtual void OnConnected() {}
    virtual void OnDisconnected(const std::string& /*cause*/) {}
    // Every channel asked for, with whether it stands now.
    virtual void OnSubscribed(const std::vector<std::string>& /*channels*/, const std::vector<bool>& /*results*/) {}
    virtual void OnUnsubscribed(const std::vector<std::string>& /*channels*/) {}
    // One delivery of a channel: messages in order, each with its sender's user id.
    virtual void OnGetMessages(const std::string& /*channel*/, const std::vector<std::string>& /*senders*/,
                               const std::vector<ChatMessage>& /*messages*/) {}
    // A private message; the sender gets its own back too.
    virtual void OnPrivateMessage(const std::string& /*sender*/, const ChatMessage& /*message*/,
                                  const std::string& /*channel*/) {}
    virtual void OnStatusUpdate(const std::string& /*user*/, int /*status*/) {}
};

class ChatClient {
public:
    virtual ~ChatClient() = default;
    ChatListener* listener = nullptr;

    // Starts connecting as that user; false when it cannot start.
    virtual bool Connect(const std::string& appId, const std::string& appVersion, const std::string& userId) = 0;
    virtual void Disconnect() = 0;
    virtual void Service() = 0;
    virtual ChatState State() const = 0;
    bool CanChat() const { return State() == ChatState::Connected; }
    virtual const std::string& UserId() const = 0;

    virtual bool SetOnlineStatus(int status) = 0;
    // historyLength: how many earlier messages of each channel to deliver (0: none).
    virtual bool Subscribe(const std::vector<std::string>& channels, int historyLength) = 0;
    virtual bool Unsubscribe(const std::vector<std::string>& channels) = 0;
    virtual bool PublishMessage(const std::string& channel, const ChatMessage& message) = 0;
    virtual bool SendPrivateMessage(const std::string& target, const ChatMessage& message) = 0;

    // The run's next client: the one a test handed over, else the MQTT one from the settings.
    static std::unique_ptr<ChatClient> Make();
    static void UseNext(std::unique_ptr<ChatClient> client);
};

}  // namespace engine::net
