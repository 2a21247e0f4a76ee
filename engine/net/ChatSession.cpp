/*
 * Runs one chat connection as a small state machine whose steps are driven by the transport's
 * callbacks. Connect opens the transport, onTransportUp asks for the own inbox, the
 * acknowledgement of that subscription sends the hello, and the keeper's welcome makes the session
 * Connected. From then on the request methods publish JSON to the keeper's inbox, while onMessage
 * passes what comes back to answer, which turns it into listener callbacks. Disconnect and lost
 * both end the connection and clear clientId_, after which send and onMessage do nothing.
 */
#include "engine/net/ChatSession.h"

#include "engine/base/Log.h"
#include "engine/net/ChatRules.h"
#include "engine/net/RoomProtocol.h"

namespace engine::net {

using namespace RoomProtocol;

const char* ChatStateName(ChatState s) {
    switch (s) {
        case ChatState::Disconnected: return "Disconnected";
        case ChatState::Connecting: return "Connecting";
        case ChatState::Connected: return "Connected";
    }
    return "?";
}

// The new state is stored before the listener hears of it, so a callback that reads State() sees
// the new value. Setting the current state again announces nothing.
void ChatSession::setState(ChatState s) {
    if (state_ == s) return;
    state_ = s;
    if (listener) listener->OnChatStateChange(s);
}

// True means only that the attempt has begun; the session is Connected once the keeper's welcome
// has come through Service.
bool ChatSession::Connect(const std::string& appId, const std::string& appVersion, const std::string& userId) {
    if (state_ != ChatState::Disconnected) return false;
    // Checked before any field changes, so a rejected call leaves the previous user id and drop
    // count as they were.
    if (!IsName(appId, false) || !IsName(appVersion, false) || !IsName(userId, false)) {
        Log::Error("Chat: cannot connect without an app id, a version and a user id");
        return false;
    }
    app_ = appId;
    version_ = appVersion;
    userId_ = userId;
    clientId_.clear();
    inboxToken_ = -1;
    // Neither way of ending a connection resets this. Left true from an earlier connection, it
    // would make answer ignore the new welcome and the session would stay Connecting.
    welcomed_ = false;
    dropped_ = 0;
    setState(ChatState::Connecting);
    // A failed open shows in the return value and the state change; OnDisconnected is not called
    // for it.
    if (!transportOpen()) {
        setState(ChatState::Disconnected);
        return false;
    }
    return true;
}

void ChatSession::Disconnect() {
    if (state_ == ChatState::Disconnected) return;
    // The goodbye must go out while the transport is open and clientId_ is still set, since send
    // needs both. Before the transport came up there is no id and nothing to say goodbye to.
    if (!clientId_.empty()) send(Json{{"op", "chat.bye"}});
    transportClose(true);
    clientId_.clear();
    setState(ChatState::Disconnected);
    if (listener) listener->OnDisconnected("DisconnectByClientLogic");
}

void ChatSession::Service() {
    if (state_ == ChatState::Disconnected) return;
    transportPoll();
}

// The id has to be stored first: both inbox topics are built from it, and send refuses to work
// without it. A negative token means the subscription could not be asked for, which ends the
// attempt.
void ChatSession::onTransportUp(const std::string& clientId) {
    clientId_ = clientId;
    inboxToken_ = transportSubscribe(ClientInbox(clientId));
    if (inboxToken_ < 0) lost("ConnectFailed");
}

// The hello waits for this acknowledgement because the welcome comes to the inbox; sent earlier,
// its answer could arrive before anything listens there. Other tokens, and acknowledgements
// outside Connecting, are ignored.
void ChatSession::onSubscribed(int token) {
    if (token != inboxToken_ || state_ != ChatState::Connecting) return;
    send(Json{{"op", "chat.hello"}, {"app", app_}, {"ver", version_}, {"user", userId_}});
}

// The first cause wins: a second call finds the session Disconnected and returns, so the listener
// gets one OnDisconnected per connection. The state is already Disconnected when that callback
// runs.
void ChatSession::lost(const std::string& cause) {
    if (state_ == ChatState::Disconnected) return;
    transportClose(false);
    clientId_.clear();
    setState(ChatState::Disconnected);
    if (listener) listener->OnDisconnected(cause);
}

void ChatSession::onTransportLost(const std::string& cause) { lost(cause); }

bool ChatSession::send(Json request) {
    if (clientId_.empty()) return false;
    return transportPublish(KeeperInbox(clientId_), Dump(request));
}

void ChatSession::onMessage(const std::string& topic, const std::string& payload) {
    // Deliveries that surface after the connection ended, or on another topic, are ignored without
    // counting as dropped.
    if (state_ == ChatState::Disconnected || clientId_.empty() || topic != ClientInbox(clientId_)) return;
    auto m = Parse(payload, kMaxRoomMessage);
    if (!m || !m->is_object()) {
        ++dropped_;
        return;
    }
    answer(*m);
}

void ChatSession::answer(const Json& m) {
    std::string op;
    GetString(m, "op", op);
    if (op.rfind("chat.", 0) != 0) return;  // the room's answers, should they share an inbox
    if (op == "chat.welcome") {
        // A repeated welcome is ignored, so OnConnected comes once per connection.
        if (welcomed_) return;
        welcomed_ = true;
        setState(ChatState::Connected);
        if (listener) listener->OnConnected();
        return;
    }
    if (op == "chat.refused") {
        std::string why;
        GetString(m, "why", why);
        // A refusal after the welcome goes no further than this report, and the connection stays
        // up.
        if (listener) listener->DebugReturn("the chat keeper refused: " + why);
        // Refused before the welcome: this connection cannot chat.
        if (!welcomed_) lost(why.empty() ? "Refused" : why);
        return;
    }
    // Until the welcome, other chat answers are passed over and not counted as dropped.
    if (!welcomed_) return;
    if (op == "chat.subscribed" || op == "chat.unsubscribed") {
        std::vector<std::string> channels;
        std::vector<bool> results;
        const Json* cs = m.contains("channels") ? &m["channels"] : nullptr;
        if (!cs || !cs->is_array()) return void(++dropped_);
        for (size_t i = 0; i < cs->size(); ++i) {
            // One name that is not text discards the whole answer, unlike "chat.messages", where
            // just the bad entry is left out.
            if (!(*cs)[i].is_string()) return void(++dropped_);
            channels.push_back((*cs)[i].get<std::string>());
            bool ok = false;
            // A missing or non-boolean result counts as failure, which keeps both lists the same
            // length: channels [a, b] with results [true] give [true, false]. "chat.unsubscribed"
            // carries no results, and the list is not used for it.
            if (m.contains("results") && m["results"].is_array() && i < m["results"].size() &&
                m["results"][i].is_boolean())
                ok = m["results"][i].get<bool>();
            results.push_back(ok);
        }
        if (!listener) return;
        if (op == "chat.subscribed") listener->OnSubscribed(channels, results);
        else listener->OnUnsubscribed(channels);
        return;
    }
    if (op == "chat.messages") {
        std::string channel;
        // The two arrays are parallel, senders[i] having written messages[i]. With different
        // lengths the pairing is unknown, so the whole delivery is dropped.
        if (!GetString(m, "channel", channel) || !m.contains("senders") || !m["senders"].is_array() ||
            !m.contains("messages") || !m["messages"].is_array() || m["senders"].size() != m["messages"].size())
            return void(++dropped_);
        std::vector<std::string> senders;
        std::vector<ChatMessage> messages;
        for (size_t i = 0; i < m["senders"].size(); ++i) {
            ChatMessage msg;
            // A bad sender or message drops its pair together, so the lists handed on stay
            // aligned: senders [A, 7, C] with three good messages become [A, C], and dropped_
            // grows by one.
            if (!m["senders"][i].is_string() || !ChatRules::DecodeMessage(m["messages"][i], msg)) {
                ++dropped_;
                continue;
            }
            senders.push_back(m["senders"][i].get<std::string>());
            messages.push_back(std::move(msg));
        }
        // When no entry survives, the listener is not called.
        if (listener && !messages.empty()) listener->OnGetMessages(channel, senders, messages);
        return;
    }
    if (op == "chat.private") {
        std::string sender, channel;
        ChatMessage msg;
        if (!GetString(m, "sender", sender) || !GetString(m, "channel", channel) || !m.contains("message") ||
            !ChatRules::DecodeMessage(m["message"], msg))
            return void(++dropped_);
        if (listener) listener->OnPrivateMessage(sender, msg, channel);
        return;
    }
}

// As with the other requests, true means the transport took the text, not that the keeper accepted
// it.
bool ChatSession::SetOnlineStatus(int status) {
    if (!CanChat()) return false;
    return send(Json{{"op", "chat.status"}, {"status", status}});
}

// The outcome per channel comes later through OnSubscribed. An empty list is refused here and
// never reaches the keeper.
bool ChatSession::Subscribe(const std::vector<std::string>& channels, int historyLength) {
    if (!CanChat() || channels.empty()) return false;
    return send(Json{{"op", "chat.sub"}, {"channels", channels}, {"history", historyLength}});
}

bool ChatSession::Unsubscribe(const std::vector<std::string>& channels) {
    if (!CanChat() || channels.empty()) return false;
    return send(Json{{"op", "chat.unsub"}, {"channels", channels}});
}

// Nothing is shown locally: the sender's own message appears through OnGetMessages when the keeper
// delivers it to the channel's subscribers.
bool ChatSession::PublishMessage(const std::string& channel, const ChatMessage& message) {
    if (!CanChat()) return false;
    return send(Json{{"op", "chat.pub"}, {"channel", channel}, {"msg", ChatRules::EncodeMessage(message)}});
}

bool ChatSession::SendPrivateMessage(const std::string& target, const ChatMessage& message) {
    if (!CanChat()) return false;
    return send(Json{{"op", "chat.priv"}, {"target", target}, {"msg", ChatRules::EncodeMessage(message)}});
}

}  // namespace engine::net
