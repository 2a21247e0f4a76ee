#pragma once
// The chat keeper's rules, apart from any transport: the park keeper
// (services/park) runs them over the MQTT broker beside the room rules,
// FakeRoomHub (engine/net/FakeRoom.h) in process. Each input is one request
// of a chat connection, named by the client id its topic carried; answers and
// deliveries go to the clients' own inboxes (RoomProtocol::ClientInbox).
//
// Requests (on the connection's keeper inbox, as the room's are):
//   {"op": "chat.hello", "app", "ver", "user"}        → "chat.welcome" | "chat.refused" {"why"}
//   {"op": "chat.status", "status"}
//   {"op": "chat.sub", "channels": [..], "history"}   → "chat.subscribed" {"channels", "results"},
//                                                       then the channel's history as one "chat.messages"
//   {"op": "chat.unsub", "channels": [..]}            → "chat.unsubscribed" {"channels"}
//   {"op": "chat.pub", "channel", "msg": MAP}         → "chat.messages" {"channel", "senders", "messages"}
//                                                       to every subscriber, the sender too
//   {"op": "chat.priv", "target", "msg": MAP}         → "chat.private" {"sender", "channel", "message"}
//                                                       to the one user of that id and back to the sender
//   {"op": "chat.bye"}, and the connection's last will {"op": "drop"}
// MAP is an object of texts; its "msg" is at most kMaxText characters.
// "senders" and "sender" are the user ids the senders connected with, stamped
// here from the topic's client id; a MAP whose own "sender" names anybody but
// that user is refused ("NotTheSender") and reaches nobody. A history too long
// for one message comes in several "chat.messages", oldest first.
//
// A user id is held by one connection of an app and version at a time: a
// second connection asking for it is refused ("NameTaken") until the first goes.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/net/RoomRules.h"

namespace engine::net {

class ChatRules {
public:
    using Send = RoomRules::Send;
    static constexpr const char* kPublicChannel = "serverChannel";
    // Characters (code points) of a message's text.
    static constexpr size_t kMaxText = 500;
    // Messages of the public channel kept for later subscribers.
    static constexpr size_t kHistoryKept = 100;
    static constexpr size_t kMaxChannels = 16;
    static constexpr size_t kMaxMapEntries = 8;
    // What one delivery may hold, in bytes of JSON text.
    size_t maxMessage = RoomProtocol::kMaxRoomMessage;

    // A request of the chat connection whose client id the topic carried.
    void Handle(const std::string& sender, const Json& request, std::vector<Send>& out);
    // The connection ended without a goodbye.
    void Dropped(const std::string& sender);

    // A message map as the keeper accepts it: texts only, few entries, "msg" within kMaxText.
    static bool IsMessage(const Json& map);
    static size_t CodePoints(const std::string& utf8);
    static Json EncodeMessage(const std::map<std::string, std::string>& m);
    // The map names a "sender" other than that user.
    static bool ClaimsAnotherSender(const Json& map, const std::string& user);
    static bool DecodeMessage(const Json& j, std::map<std::string, std::string>& out);

    size_t UserCount() const { return users_.size(); }

private:
    using Scope = std::pair<std::string, std::string>;  // app, version
    struct User {
        Scope scope;
        std::string name;
        int status = 0;
        std::set<std::string> channels;
    };
    struct Kept {
        std::string sender;
        Json message;
        size_t bytes = 0;  // of its JSON text
    };
    void hello(const std::string& id, const Json& r, std::vector<Send>& out);
    void subscribe(const std::string& id, User& u, const Json& r, std::vector<Send>& out);
    void publish(const std::string& id, User& u, const Json& r, std::vector<Send>& out);
    void whisper(const std::string& id, User& u, const Json& r, std::vector<Send>& out);
    void refuse(const std::string& id, const std::string& why, std::vector<Send>& out) const;

    std::map<std::string, User> users_;                       // by client id
    std::map<std::tuple<std::string, std::string, std::string>, std::deque<Kept>> history_;  // app, version, channel
};

// The keeper's one entry, as the park keeper and the fake hub both call it:
// chat requests go to the chat rules, the rest to the room's; the last will
// and the goodbye reach both.
void HandleKeeperRequest(RoomRules& room, ChatRules& chat, const std::string& sender, const Json& request,
                         std::vector<RoomRules::Send>& out);

}  // namespace engine::net
