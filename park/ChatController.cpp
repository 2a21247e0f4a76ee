/*
 * Takes the chat client through connecting, subscribing, receiving and retrying. Init starts a
 * connection; Update services the client and turns the due times retryAt and subscribeRetryAt into
 * new attempts. OnConnected restores the public channel and OnDisconnected sets the next retry,
 * while received messages pass the sender check and then SetShowText on their way to the panel.
 * wanted_ tells a lost connection from one closed on purpose, and isInit blocks a second start
 * while one is running or connected.
 */
#include "park/ChatController.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Hook.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "engine/net/ChatRules.h"
#include "engine/net/Network.h"
#include "park/ChatUIController.h"
#include "park/NetworkController.h"
#include "shell/ParkSceneDataManager.h"
#include "park/RoomNetworkController.h"

namespace Brindle {

REGISTER_COMPONENT(ChatController)

namespace {
// A text of at most the chat's length, cut between characters.
std::string withinLimit(const std::string& text) {
    // In UTF-8 the bytes 10xxxxxx continue a character, so only the others are counted, and the
    // cut falls at the first byte of the character past the limit. With a limit of 3, "añbc" (5
    // bytes) is cut at index 4 and gives "añb".
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == engine::net::ChatRules::kMaxText)
            return text.substr(0, i);
    return text;
}

}  // namespace

ChatController* ChatController::Instance() {
    auto c = instance_.lock();
    // A controller whose object is waiting to be destroyed counts as gone, so a new one can
    // register in Awake.
    if (!c || !c->alive() || !c->gameObject->alive() || c->gameObject->destroyPending()) return nullptr;
    return static_cast<ChatController*>(c.get());
}

std::string ChatController::avatarName() {
    const AvatarParkProfile* a = DataManager::avatarParkProfile;
    return a ? a->AvatarName : std::string();
}

bool ChatController::roomConnected() {
    return engine::net::Network::HasClient() && engine::net::Network::Client().IsConnected();
}

void ChatController::Awake() {
    if (Instance() && Instance() != this) {
        // Destroying the copy must not touch the first controller; the mark also makes Init,
        // Update and OnDestroy return at once.
        duplicate_ = true;
        engine::World::Get().Destroy(gameObject);
        return;
    }
    instance_ = weak_from_this();
    engine::DontDestroyOnLoad(gameObject);
}

void ChatController::OnDestroy() {
    if (duplicate_) return;
    Disconnect();
    // Unhooked last, so the client keeps no pointer to this object once it is destroyed.
    if (client_) client_->listener = nullptr;
    if (instance_.lock().get() == this) instance_.reset();
}

void ChatController::Init(const std::string& playerName) {
    if (duplicate_ || isInit) return;
    isInit = true;
    wanted_ = true;
    retryAt = -1.0;
    // The client is made once and used again for later attempts; only Connect is repeated.
    if (!client_) {
        engine::Application::runInBackground = true;
        client_ = engine::net::ChatClient::Make();
        client_->listener = this;
    }
    chatAppId = engine::Settings::Get(kAppIdSetting);
    if (chatAppId.empty()) chatAppId = engine::Settings::Get(RoomNetworkController::kAppIdSetting);
    if (!client_->Connect(chatAppId, kVersion, playerName)) {
        // Nothing started: the same wait as after a loss.
        isInit = false;
        OnDisconnected("ConnectFailed");
    }
}

void ChatController::Disconnect() {
    // Cleared before the client disconnects, so an OnDisconnected that follows finds it false and
    // sets no retry.
    wanted_ = false;
    wantsServerChannel_ = false;
    retryAt = -1.0;
    subscribeRetryAt = -1.0;
    retryDelay = kFirstRetry;
    channelList.clear();
    if (client_ && client_->State() != engine::net::ChatState::Disconnected) client_->Disconnect();
    isInit = false;
}

void ChatController::Update() {
    if (duplicate_ || !client_) return;
    client_->Service();
    const double now = engine::Time::unscaledTime;
    if (retryAt >= 0.0 && now >= retryAt) {
        // Cleared before the attempt, since Init can set a new time when Connect fails at once. If
        // the room's connection is gone by now, this retry is dropped, not postponed.
        retryAt = -1.0;
        if (wanted_ && !isInit && roomConnected()) Init(avatarName());
    }
    if (subscribeRetryAt >= 0.0 && now >= subscribeRetryAt) {
        subscribeRetryAt = -1.0;
        SubscribeToServerChannel();
    }
}

void ChatController::SubscribeToServerChannel() {
    // The wish is noted even without a connection, and OnConnected then makes the subscription.
    wantsServerChannel_ = true;
    if (std::find(channelList.begin(), channelList.end(), serverChannel) != channelList.end()) return;
    if (IsConnected()) client_->Subscribe({serverChannel}, historyLengthToFetch);
}

void ChatController::PublishMessage(const std::string& msg, const std::string& channel) {
    if (!IsConnected()) {
        engine::Log::Warning("Chat: not connected; the line is not sent");
        return;
    }
    // "sender" has to equal the name delivered beside the message, because OnGetMessages drops a
    // line where the two differ.
    client_->PublishMessage(channel, {{"msg", withinLimit(msg)}, {"sender", client_->UserId()}});
}

void ChatController::SentPrivateMessage(const std::string& targetName, const std::string& msg) {
    if (!IsConnected()) {
        engine::Log::Warning("Chat: not connected; the whisper is not sent");
        return;
    }
    client_->SendPrivateMessage(targetName,
                                {{"msg", withinLimit(msg)}, {"sender", client_->UserId()}, {"targetname", targetName}});
}

void ChatController::SetShowText(ChatType chatType, const engine::net::ChatMessage& message) {
    auto get = [&](const char* key) {
        auto it = message.find(key);
        return it == message.end() ? std::string() : it->second;
    };
    std::string sender = get("sender");
    // What arrives passes the word filter as well: a peer's game may not filter.
    std::string msg = get("msg");
    if (const ForbiddenWordConfig* words = DataManager::forbiddenWordConfig) msg = words->CheckThisWordCanUseInChat(msg);
    // The player's own line is recognised by name, which decides its colour and whether a whisper
    // reads "To" or "From".
    const bool isMainPlayer = sender == avatarName();
    if (ChatUIController* ui = ChatUIController::Instance())
        ui->AddTextForTab(msg, sender, chatType, isMainPlayer, get("targetname"));
}

// ---------------- the chat client's callbacks ----------------

void ChatController::DebugReturn(const std::string& message) { engine::Log::Info("Chat: " + message); }

void ChatController::OnChatStateChange(engine::net::ChatState state) {
    engine::Log::Info(std::string("Chat: ") + engine::net::ChatStateName(state));
}

void ChatController::OnConnected() {
    retryDelay = kFirstRetry;
    retryAt = -1.0;
    client_->SetOnlineStatus(engine::net::ChatUserStatus::Online);
    // A connection made again: the channels it had are asked for again.
    if (!channelList.empty() || wantsServerChannel_) {
        // Emptied first: SubscribeToServerChannel returns early for a channel in the list, and the
        // entries belong to the lost connection.
        channelList.clear();
        SubscribeToServerChannel();
    }
}

void ChatController::OnDisconnected(const std::string& cause) {
    isInit = false;
    subscribeRetryAt = -1.0;
    engine::Log::Info("Chat: disconnected (" + cause + ")");
    if (cause == "NameTaken") {
        // Somebody chats under this avatar's name: while the road into the park
        // waits for the chat, the avatar scene says so, as for a taken room name.
        if (NetworkController* net = NetworkController::Instance(); net && net->needCheckChatConnect) {
            net->needCheckChatConnect = false;
            net->StopWatch();
            // Keeps the public channel wished for, so a later successful connection subscribes to
            // it without being asked.
            wantsServerChannel_ = true;
            RoomNetworkController::joinRefusal = "ParkNameTaken";
            ParkSceneDataManager::SetToLoadScene(ParkSceneDataManager::avatarScene);
        }
    }
    // No retry after a disconnect on purpose, nor while the room itself is not connected.
    if (!wanted_ || !roomConnected()) return;
    // The current delay is used first and doubled afterwards: 1, 2, 4, 8, 16, then 30 instead of
    // 32. OnConnected and Disconnect set it back to 1.
    retryAt = engine::Time::unscaledTime + retryDelay;
    retryDelay = std::min(retryDelay * 2.0f, kLongestRetry);
}

void ChatController::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) {
    for (size_t i = 0; i < channels.size(); ++i) {
        // A channel with no matching result counts as refused, which also keeps the index within
        // results.
        if (i < results.size() && results[i]) {
            if (std::find(channelList.begin(), channelList.end(), channels[i]) == channelList.end())
                channelList.push_back(channels[i]);
        } else {
            engine::Log::Warning("Chat: subscribing to " + channels[i] + " failed; asking again");
            // Only the public channel gets a new attempt; another refused channel is just logged.
            if (channels[i] == serverChannel) subscribeRetryAt = engine::Time::unscaledTime + 1.0;
        }
    }
}

void ChatController::OnUnsubscribed(const std::vector<std::string>& channels) {
    for (const auto& c : channels) channelList.erase(std::remove(channelList.begin(), channelList.end(), c), channelList.end());
}

void ChatController::OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                                   const std::vector<engine::net::ChatMessage>& messages) {
    const ChatType type = channel == serverChannel ? ChatType::PUBLIC : ChatType::SCHOOL;
    // The two lists are read in step and the shorter one ends the loop.
    for (size_t i = 0; i < messages.size() && i < senders.size(); ++i) {
        engine::net::ChatMessage m = messages[i];
        auto it = m.find("sender");
        if (it != m.end() && it->second != senders[i]) {
            engine::Log::Warning("Chat: a message claiming another sender was dropped");
            continue;
        }
        // Fills in the name for a message that carried no "sender", so SetShowText finds one.
        m["sender"] = senders[i];
        SetShowText(type, m);
    }
}

void ChatController::OnPrivateMessage(const std::string& sender, const engine::net::ChatMessage& message,
                                      const std::string&) {
    engine::net::ChatMessage m = message;
    auto it = m.find("sender");
    if (it != m.end() && it->second != sender) {
        engine::Log::Warning("Chat: a whisper claiming another sender was dropped");
        return;
    }
    m["sender"] = sender;
    SetShowText(ChatType::WHISPER, m);
}

void ChatController::OnStatusUpdate(const std::string& user, int status) {
    engine::Log::Info("Chat: " + user + " is now " + std::to_string(status));
}

}  // namespace Brindle
