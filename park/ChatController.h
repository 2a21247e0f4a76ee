#pragma once
// The park's chat client for the whole run: started when the park's lobby is
// joined, it keeps the public channel "serverChannel" subscribed, sends the
// player's public lines and whispers and shows what arrives in the chat panel
// (ChatUIController). The first controller that starts is the one; a later
// copy removes itself.
//
// The sender shown is the one the chat keeper stamped; a message whose own
// "sender" says otherwise is dropped. A lost connection is started again
// while the room's connection holds, after 1 s, then 2, 4 ... up to 30 s; a
// refused subscription is asked for again after a second.
//
// Settings: "chatAppId" (the chat's application id; empty: the room's "parkAppId").
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/net/ChatClient.h"
#include "park/ChatType.h"

namespace Brindle {

class ChatController : public engine::Behaviour, public engine::net::ChatListener {
public:
    static constexpr const char* kAppIdSetting = "chatAppId";
    static constexpr const char* kVersion = "1.0";
    static constexpr float kFirstRetry = 1.0f;
    static constexpr float kLongestRetry = 30.0f;
    static inline const std::string serverChannel = "serverChannel";

    std::string chatAppId;
    std::vector<std::string> channelList;
    int historyLengthToFetch = 20;
    bool doingPrivateChat = false;
    bool isInit = false;
    FIELDS(historyLengthToFetch)

    // The live controller, nullptr when none.
    static ChatController* Instance();
    bool IsConnected() const { return client_ && client_->CanChat(); }
    engine::net::ChatClient* client() const { return client_.get(); }

    void Init(const std::string& playerName);
    void Disconnect();
    void SubscribeToChannel() { SubscribeToServerChannel(); }
    void SubscribeToServerChannel();
    void PublishMessage(const std::string& msg) { PublishMessage(msg, serverChannel); }
    void PublishMessage(const std::string& msg, const std::string& channel);
    void SentPrivateMessage(const std::string& targetName, const std::string& msg);
    void SetShowText(ChatType chatType, const engine::net::ChatMessage& message);

    // The wait before the next start after a loss (seconds), and when it is due (unscaled time; < 0: none).
    float retryDelay = kFirstRetry;
    double retryAt = -1.0;
    double subscribeRetryAt = -1.0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { Disconnect(); }

    // ---- the chat client's callbacks ----
    void DebugReturn(const std::string& message) override;
    void OnChatStateChange(engine::net::ChatState state) override;
    void OnConnected() override;
    void OnDisconnected(const std::string& cause) override;
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
    void OnUnsubscribed(const std::vector<std::string>& channels) override;
    void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<engine::net::ChatMessage>& messages) override;
    void OnPrivateMessage(const std::string& sender, const engine::net::ChatMessage& message,
                          const std::string& channel) override;
    void OnStatusUpdate(const std::string& user, int status) override;

private:
    static std::string avatarName();
    static bool roomConnected();
    static inline std::weak_ptr<engine::Component> instance_;
    std::unique_ptr<engine::net::ChatClient> client_;
    bool duplicate_ = false;
    bool wanted_ = false;          // started and not disconnected on purpose
    bool wantsServerChannel_ = false;
};

}  // namespace Brindle
