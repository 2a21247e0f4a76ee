#pragma once
// The room keeper's rules, apart from any transport: the park keeper
// (services/park) runs them over the MQTT broker, FakeRoom (engine/net) in
// process. Each input is one request or one events message of a client, named
// by the id its topic carried; each output is a message for one or more topics
// (engine/net/RoomProtocol.h).
//
// - A client says hello with its app id, game version and nickname and is then
//   in the lobby of that app and version, which lists its open rooms.
// - Joining or creating is one step: one open room per name, no player limit,
//   gone with its last player. A nickname already in the room is refused.
// - Actor numbers of a room rise and are never handed out twice; the creator
//   is the master, and when the master goes the lowest actor left takes over,
//   named in the very announcement of the leave.
// - Objects belong to their creator until handed over. A player object goes
//   when its creator leaves; a room object stays until the room ends, with no
//   owner (the master runs it) while its owner is gone.
// - A joiner gets the players, the master and the objects in creation order;
//   every later change is announced to the room with a rising sequence number.
// - Everything of a room reaches its members on their own inboxes: nobody
//   outside the room reads any of it. The members' events are gathered into
//   one batch per room and sent when the oldest has waited batchDelay, or
//   before the next announcement, so that the room's order holds; a room's
//   streams thus reach each member in a few packets a second, however many
//   members send. A stream's long text that has not changed since the view's
//   last packet goes as a repeat marker (RoomProtocol.h).
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/net/RoomProtocol.h"

namespace engine::net {

class RoomRules {
public:
    struct Send {
        std::string topic;
        Json message;
        // Further topics of the same message (a room's members).
        std::vector<std::string> alsoTo;
    };

    // Seconds a member's events wait at most for others to join their batch.
    double batchDelay = 0.010;
    // What a batch, a snapshot or a room list may hold, in bytes of JSON text.
    size_t maxMessage = RoomProtocol::kMaxRoomMessage;

    // A request from the client whose id the topic carried.
    void Handle(const std::string& sender, const Json& request, std::vector<Send>& out);
    // The client's connection ended without a goodbye (its last will).
    void Dropped(const std::string& sender, std::vector<Send>& out);
    // A member's events for the room of that key, as read from its topic
    // (payload bytes long), at `now` seconds of the keeper's clock. False when
    // the message was dropped: not a member, another instance of the room, too
    // long, or anything in it malformed. An event that is not the sender's to
    // send (a stream of a view it does not run, a view that is gone) is left
    // out on its own.
    bool Events(const std::string& sender, const std::string& key, const Json& message, size_t bytes, double now,
                std::vector<Send>& out);
    // Sends the batches that have waited batchDelay by `now`; with force, every batch.
    void Flush(double now, std::vector<Send>& out, bool force = false);
    // When the next batch is due, a negative number when none waits.
    double NextFlush() const;

    // For diagnostics and tests.
    size_t RoomCount() const { return rooms_.size(); }
    size_t ClientCount() const { return clients_.size(); }

private:
    using RoomId = std::tuple<std::string, std::string, std::string>;  // app, version, name
    struct Client {
        std::string app, version, name;
        bool inRoom = false;
        RoomId room;
        int actor = 0;
    };
    struct Room {
        std::string key;
        uint64_t number = 0;
        int nextActor = 1;
        int master = 0;
        uint64_t seq = 0;
        std::vector<RoomPlayer> players;   // by actor
        std::vector<RoomObject> objects;   // in creation order
        Json batch = Json::array();        // the members' events not sent yet
        size_t batchBytes = 0;
        double batchSince = 0.0;
        // Each view's long stream texts by place, as the batches last carried them in full.
        struct Text {
            std::string text;
            double at = 0.0;
        };
        std::map<int, std::vector<Text>> texts;
    };

    void hello(const std::string& id, const Json& r, std::vector<Send>& out);
    void join(const std::string& id, Client& c, const Json& r, std::vector<Send>& out);
    void createObject(const std::string& id, Client& c, const Json& r, std::vector<Send>& out);
    void destroyObject(const std::string& id, Client& c, const Json& r, std::vector<Send>& out);
    void setOwner(const std::string& id, Client& c, const Json& r, std::vector<Send>& out);
    // Takes the client out of its room, announcing what changes.
    void leaveRoom(const std::string& id, Client& c, bool dropped, std::vector<Send>& out);
    // Sends the room's waiting batch, then the message, to every member.
    void announce(Room& room, Json message, std::vector<Send>& out);
    void sendBatch(Room& room, std::vector<Send>& out);
    void toMembers(Room& room, Json message, std::vector<Send>& out);
    void sendSnapshot(const std::string& id, const std::string& name, const Room& room, int actor,
                      std::vector<Send>& out) const;
    void refuse(const std::string& id, const std::string& why, int view, std::vector<Send>& out);
    void roomList(const std::string& id, const Client& c, std::vector<Send>& out) const;
    // Tells every client in the lobby of that app and version but one.
    void lobbyChanged(const std::string& app, const std::string& version, std::vector<Send>& out,
                      const std::string& skip = "") const;
    bool present(const Room& room, int actor) const;
    // The actor that runs an object: its owner, or the master when it has none.
    int controller(const Room& room, const RoomObject& o) const;
    const RoomObject* findObject(const Room& room, int view) const;
    // Puts repeat markers in a stream's encoded values where its long texts are unchanged.
    void compact(Room& room, const RoomEvent& e, Json& values, double now);

    std::map<std::string, Client> clients_;
    std::map<RoomId, Room> rooms_;
    std::map<std::string, RoomId> byKey_;
    uint64_t nextRoomNumber_ = 1;
};

}  // namespace engine::net
