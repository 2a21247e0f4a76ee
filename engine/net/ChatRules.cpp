/*
 * Applies the chat's rules to one JSON request at a time and appends the replies and deliveries to
 * a list for the caller to send. A connection must say hello first, which enters it in users_
 * under an app and version scope; the other requests look it up there. Names, channels and history
 * are separate per scope, so users of different versions never meet. Senders in deliveries come
 * from the user record made at hello, not from the message.
 */
#include "engine/net/ChatRules.h"

#include <algorithm>

#include "engine/io/JsonText.h"

namespace engine::net {

using namespace RoomProtocol;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the two bytes C3 A9 count
// as one character. The count means something only for valid UTF-8, which IsMessage checks first.
size_t ChatRules::CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool ChatRules::IsMessage(const Json& m) {
    if (!m.is_object() || m.size() > kMaxMapEntries) return false;
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (it.key().empty() || it.key().size() > 32 || !it.value().is_string()) return false;
        const std::string& v = it.value().get_ref<const std::string&>();
        if (!IsValidUtf8(v)) return false;
        // The "msg" text is limited in characters, other values in bytes, at four per character,
        // the longest UTF-8 form.
        if (it.key() == "msg" ? CodePoints(v) > kMaxText : v.size() > 4 * kMaxName) return false;
    }
    return true;
}

Json ChatRules::EncodeMessage(const std::map<std::string, std::string>& m) {
    Json j = Json::object();
    for (const auto& [k, v] : m) j[k] = v;
    return j;
}

// On a refused message, out keeps what it held before.
bool ChatRules::DecodeMessage(const Json& j, std::map<std::string, std::string>& out) {
    if (!IsMessage(j)) return false;
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = it.value().get<std::string>();
    return true;
}

// Malformed requests and bad sender ids are dropped without a reply. Hello and the leaving
// requests come before the lookup because they must work for a connection that has no user entry.
void ChatRules::Handle(const std::string& sender, const Json& r, std::vector<Send>& out) {
    if (!IsClientId(sender) || !r.is_object()) return;
    std::string op;
    if (!GetString(r, "op", op)) return;
    if (op == "chat.hello") return hello(sender, r, out);
    if (op == "drop" || op == "chat.bye") return Dropped(sender);
    auto it = users_.find(sender);
    if (it == users_.end()) return refuse(sender, "NoHello", out);
    User& u = it->second;
    if (op == "chat.status") {
        int status = 0;
        if (!GetInt(r, "status", status) || status < 0 || status > 255) return refuse(sender, "BadStatus", out);
        u.status = status;
        return;
    }
    if (op == "chat.sub") return subscribe(sender, u, r, out);
    if (op == "chat.unsub") {
        Json channels = Json::array();
        // Only channels that were really left are reported; unknown ones and repeats are passed
        // over.
        if (r.contains("channels") && r["channels"].is_array())
            for (const auto& c : r["channels"])
                if (c.is_string() && u.channels.erase(c.get<std::string>())) channels.push_back(c);
        out.push_back({ClientInbox(sender), Json{{"op", "chat.unsubscribed"}, {"channels", std::move(channels)}}});
        return;
    }
    if (op == "chat.pub") return publish(sender, u, r, out);
    if (op == "chat.priv") return whisper(sender, u, r, out);
    refuse(sender, "UnknownRequest", out);
}

void ChatRules::Dropped(const std::string& sender) { users_.erase(sender); }

void ChatRules::hello(const std::string& id, const Json& r, std::vector<Send>& out) {
    std::string app, version, name;
    if (!GetString(r, "app", app) || !IsName(app, false) || !GetString(r, "ver", version) ||
        !IsName(version, false) || !GetString(r, "user", name) || !IsName(name, false))
        return refuse(id, "BadHello", out);
    Scope scope{app, version};
    // The connection itself is skipped, so it may say hello again under its own name. This check
    // is what keeps a name unique within a scope, which whisper relies on.
    for (const auto& [other, u] : users_)
        if (other != id && u.scope == scope && u.name == name) return refuse(id, "NameTaken", out);
    User& u = users_[id];
    // A repeated hello starts afresh: earlier subscriptions and status are gone.
    u = User{};
    u.scope = scope;
    u.name = name;
    out.push_back({ClientInbox(id), Json{{"op", "chat.welcome"}, {"user", name}}});
}

void ChatRules::subscribe(const std::string& id, User& u, const Json& r, std::vector<Send>& out) {
    int history = 0;
    if (!r.contains("channels") || !r["channels"].is_array() || r["channels"].size() > kMaxChannels)
        return refuse(id, "BadSubscribe", out);
    GetInt(r, "history", history);
    history = std::clamp(history, 0, static_cast<int>(kHistoryKept));
    Json channels = Json::array(), results = Json::array();
    std::vector<std::string> fetched;
    for (const auto& c : r["channels"]) {
        std::string name = c.is_string() ? c.get<std::string>() : std::string();
        // A channel already held succeeds even at the limit, since it takes no new place. Each
        // entry asked for gets one result at the same position, a non-string one under an empty
        // name.
        bool ok = IsName(name, false) && (u.channels.count(name) || u.channels.size() < kMaxChannels);
        // Only newly joined channels get history, so subscribing again or naming a channel twice
        // does not repeat it.
        if (ok && u.channels.insert(name).second) fetched.push_back(name);
        channels.push_back(name);
        results.push_back(ok);
    }
    // The confirmation goes out ahead of the history, so the client knows of the subscription
    // before its messages arrive.
    out.push_back({ClientInbox(id), Json{{"op", "chat.subscribed"}, {"channels", channels}, {"results", results}}});
    if (history == 0) return;
    for (const auto& name : fetched) {
        auto h = history_.find({u.scope.first, u.scope.second, name});
        if (h == history_.end() || h->second.empty()) continue;
        Json senders = Json::array(), messages = Json::array();
        size_t bytes = 0;
        // Sends the batch gathered so far, then makes both arrays anew, because they were moved
        // from. An empty batch sends nothing.
        auto deliver = [&] {
            if (messages.empty()) return;
            out.push_back({ClientInbox(id), Json{{"op", "chat.messages"},
                                                 {"channel", name},
                                                 {"senders", std::move(senders)},
                                                 {"messages", std::move(messages)}}});
            senders = Json::array();
            messages = Json::array();
            bytes = 0;
        };
        // Starts at the last history lines: with 10 kept and 4 asked for, from is 6.
        size_t from = h->second.size() > static_cast<size_t>(history) ? h->second.size() - history : 0;
        for (size_t i = from; i < h->second.size(); ++i) {
            // One delivery, unless the lines are too long together for one message.
            size_t size = h->second[i].bytes + h->second[i].sender.size() + 8;
            // Flushes before the line that would overflow, leaving 512 bytes for the text around
            // the lines. A line too long by itself still goes out, alone.
            if (bytes + size + 512 > maxMessage) deliver();
            bytes += size;
            senders.push_back(h->second[i].sender);
            messages.push_back(h->second[i].message);
        }
        deliver();
    }
}

// A message may leave "sender" out, but if present it must be a string equal to the user's own
// name.
bool ChatRules::ClaimsAnotherSender(const Json& map, const std::string& user) {
    auto it = map.find("sender");
    return it != map.end() && (!it->is_string() || it->get_ref<const std::string&>() != user);
}

void ChatRules::publish(const std::string& id, User& u, const Json& r, std::vector<Send>& out) {
    std::string channel;
    if (!GetString(r, "channel", channel) || !r.contains("msg") || !IsMessage(r["msg"]))
        return refuse(id, "BadMessage", out);
    if (!u.channels.count(channel)) return refuse(id, "NotSubscribed", out);
    if (ClaimsAnotherSender(r["msg"], u.name)) return refuse(id, "NotTheSender", out);
    Json delivery{{"op", "chat.messages"},
                  {"channel", channel},
                  {"senders", Json::array({u.name})},
                  {"messages", Json::array({r["msg"]})}};
    // The publisher is subscribed too, as checked above, so it gets its own message back.
    for (const auto& [other, v] : users_)
        if (v.scope == u.scope && v.channels.count(channel)) out.push_back({ClientInbox(other), delivery});
    if (channel == kPublicChannel) {
        auto& kept = history_[{u.scope.first, u.scope.second, channel}];
        // The serialized size is stored with the line, so that subscribe can split batches without
        // dumping each message again.
        kept.push_back({u.name, r["msg"], Dump(r["msg"]).size()});
        while (kept.size() > kHistoryKept) kept.pop_front();
    }
}

void ChatRules::whisper(const std::string& id, User& u, const Json& r, std::vector<Send>& out) {
    std::string target;
    if (!GetString(r, "target", target) || !IsName(target, false) || !r.contains("msg") || !IsMessage(r["msg"]))
        return refuse(id, "BadMessage", out);
    if (ClaimsAnotherSender(r["msg"], u.name)) return refuse(id, "NotTheSender", out);
    auto to = std::find_if(users_.begin(), users_.end(),
                           [&](const auto& e) { return e.second.scope == u.scope && e.second.name == target; });
    if (to == users_.end()) return refuse(id, "NoSuchUser", out);
    // The channel is named from the sender's side: ann writing to bob gives "ann:bob" in both
    // copies.
    Json delivery{{"op", "chat.private"}, {"sender", u.name}, {"channel", u.name + ":" + target}, {"message", r["msg"]}};
    out.push_back({ClientInbox(to->first), delivery});
    // The sender gets a copy as well, but only one when writing to itself.
    if (to->first != id) out.push_back({ClientInbox(id), delivery});
}

void ChatRules::refuse(const std::string& id, const std::string& why, std::vector<Send>& out) const {
    out.push_back({ClientInbox(id), Json{{"op", "chat.refused"}, {"why", why}}});
}

// Requests beginning with "chat." go to the chat rules alone, the rest to the room. A leaving
// connection is removed from chat first and then still passed on, so that both sides forget it.
void HandleKeeperRequest(RoomRules& room, ChatRules& chat, const std::string& sender, const Json& request,
                         std::vector<RoomRules::Send>& out) {
    std::string op;
    if (!request.is_object() || !GetString(request, "op", op)) return;
    if (op.rfind("chat.", 0) == 0) return chat.Handle(sender, request, out);
    if (op == "drop" || op == "bye") chat.Dropped(sender);
    room.Handle(sender, request, out);
}

}  // namespace engine::net
