#pragma once
// The park room's wire protocol, shared by the room keeper (services/park) and
// the room clients (engine/net/RoomClient.h). Everything travels as JSON text
// over MQTT topics; the sender of a message is always the client id in its
// topic, never anything in the payload, and the broker lets a client publish
// only under its own id and read only its own inbox.
//
// Topics (ID a registered client id, KEY the room key below):
//   park/c/ID/k        the client's requests to the keeper (and its last will)
//   park/c/ID/r/KEY    the client's events for the members of a room, read by
//                      the keeper alone
//   park/k/ID          the client's inbox: the keeper's answers, and whatever
//                      the client's room says, in the order the keeper said it
//
// Keeper requests: {"op": "hello", "app", "ver", "name"}, {"op": "join",
// "room", "mode": "join" | "create" | "joinOrCreate"}, {"op": "leave"},
// {"op": "create", "obj": OBJECT}, {"op": "destroy", "view"}, {"op": "owner",
// "view", "owner"}, {"op": "bye"} (a clean goodbye) and the last will
// {"op": "drop"}.
// Keeper answers: "welcome", "rooms" {"rooms": [{"name", "players"}]},
// "joined" {"room", "n", "actor", "master", "seq", "players": [PLAYER],
// "objects": [OBJECT] in creation order, "more": parts}, then that many
// "joinedMore" {"n", "players", "objects"} (a snapshot too long for one
// message), "joinFailed" {"code", "create"}, "left", "refused" {"why", "view"}.
// Announcements to every member, each with the room's number "n" and a rising
// "seq": "enter" {"player"}, "leave" {"actor", "dropped", "master": the master
// from then on}, "create" {"obj"}, "destroy" {"view"}, "owner" {"view",
// "owner"}, and the members' events as "batch" {"v": kBatchVersion, "b":
// [{"a": actor, "e": [EVENT, ...]}, ...]}: what the members sent since the
// last batch, each member's events in its own order. In a batch a stream's
// text of kRepeatMinBytes or more that has not changed since the view's last
// packet comes as ["r", 0]: the text this place of the view's packet held
// last (the profile goes in every packet, but seldom changes). Each such text
// goes in full again kRepeatRefreshSeconds after it last did, and after a
// member joins.
// A member's events: {"n", "e": [EVENT, ...]}, EVENT a stream {"k": "s", "v":
// view, "d": [VALUE, ...]} or a call {"k": "c", "v": view, "m": name, "t":
// "all" | "others" | "master", "a": [VALUE, ...]}.
// PLAYER {"actor", "name", "id"}; OBJECT {"view", "prefab", "pos": [x, y, z],
// "rot": [x, y, z, w], "group", "owner", "creator", "room"}; VALUE a pair of
// its type letter and value: ["b", true], ["i", 7] (32-bit), ["l", 7] (64-bit),
// ["s", "text"], ["v", [x, y, z]], ["q", [x, y, z, w]].
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/io/JsonFields.h"

namespace engine::net {

// A value of a stream or a call.
using RoomValue = std::variant<bool, int32_t, int64_t, std::string, glm::vec3, glm::quat>;

enum class RpcTarget { All, Others, MasterClient };

struct RoomPlayer {
    int actor = 0;
    std::string name;
    std::string id;
};

struct RoomInfo {
    std::string name;
    int players = 0;
};

// A networked object as the room knows it. Its owner runs it; a room object
// whose owner has gone (owner 0) is run by the master.
struct RoomObject {
    int view = 0;
    std::string prefab;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int group = 0;
    int owner = 0;
    int creator = 0;
    bool roomObject = false;
};

// One event of a member: a stream packet of a view, or a call.
struct RoomEvent {
    bool call = false;
    int view = 0;
    std::string method;                    // a call's
    RpcTarget target = RpcTarget::Others;  // a call's
    std::vector<RoomValue> values;         // the packet, or the call's arguments
    std::vector<size_t> repeats;           // a batch's stream: the places that came as ["r", 0]
};

// A member's events as a batch carries them.
struct BatchPart {
    int actor = 0;
    std::vector<RoomEvent> events;
};

namespace RoomProtocol {

// What one message may hold at most; anything longer is dropped unread. The
// broker refuses a longer packet from anybody (services/park/mosquitto.conf.in),
// so the keeper splits what it says into messages of at most kMaxRoomMessage.
inline constexpr size_t kMaxKeeperMessage = 16 * 1024;
inline constexpr size_t kMaxRoomMessage = 64 * 1024;
// A member's own events message, so that the keeper's batch around it still fits.
inline constexpr size_t kMaxMemberMessage = kMaxRoomMessage - 1024;
// The form of a "batch"; a batch of another form is dropped whole.
inline constexpr int kBatchVersion = 1;
// A batch's stream texts this long or longer may come as repeats.
inline constexpr size_t kRepeatMinBytes = 64;
inline constexpr double kRepeatRefreshSeconds = 1.0;
// Names of apps, versions, rooms, players and prefabs, in bytes.
inline constexpr size_t kMaxName = 64;
// A client allocates its views as actor * kViewsPerActor + 1 .. kViewsPerActor - 1.
inline constexpr int kViewsPerActor = 1000;
// Actors a room hands out before it refuses newcomers (views must fit an int).
inline constexpr int kMaxActor = 2000000;
// Interest groups.
inline constexpr int kMaxGroup = 255;

// The topic-safe key of a room: players of one app and version who name the
// same room meet in it.
std::string RoomKey(const std::string& app, const std::string& version, const std::string& room);

std::string KeeperInbox(const std::string& id);
std::string ClientInbox(const std::string& id);
std::string RoomEvents(const std::string& id, const std::string& key);
// The keeper's filters for every client's requests and every member's events.
inline constexpr const char* kAllKeeperInboxes = "park/c/+/k";
inline constexpr const char* kAllRoomEvents = "park/c/+/r/+";

// The sender id of a topic of the form park/c/ID/..., "" when it is not one.
std::string SenderOf(const std::string& topic);
// The room key of a topic park/c/ID/r/KEY, "" otherwise.
std::string RoomKeyOf(const std::string& topic);

// A client id as the keeper hands them out: 1 to 32 lower-case letters and digits.
bool IsClientId(const std::string& id);
// A prefab name: 1 to kMaxName letters, digits and '_' (it names a template file).
bool IsPrefabName(const std::string& name);
// A name of an app, version, room or player: valid UTF-8 of at most kMaxName
// bytes, no control characters; empty only where allowEmpty.
bool IsName(const std::string& name, bool allowEmpty);

// The payload as JSON when it is no longer than maxBytes and parses with a small nesting limit.
std::optional<Json> Parse(const std::string& payload, size_t maxBytes);
std::string Dump(const Json& message);

Json EncodeValue(const RoomValue& value);
bool DecodeValue(const Json& j, RoomValue& out);
Json EncodeValues(const std::vector<RoomValue>& values);
bool DecodeValues(const Json& j, std::vector<RoomValue>& out);

Json EncodePlayer(const RoomPlayer& p);
bool DecodePlayer(const Json& j, RoomPlayer& out);
Json EncodeObject(const RoomObject& o);
bool DecodeObject(const Json& j, RoomObject& out);

Json EncodeEvent(const RoomEvent& e);
// A repeat marker is taken only where repeats is true (a batch's streams).
bool DecodeEvent(const Json& j, RoomEvent& out, bool repeats = false);
// The marker a batch carries in place of an unchanged text.
Json RepeatMarker();
// A member's events {"n", "e": [EVENT, ...]}: false unless every event is well formed.
bool DecodeEvents(const Json& message, uint64_t& number, std::vector<RoomEvent>& out);
// A "batch" announcement's parts: false, and nothing taken, unless all of it
// is well formed and of kBatchVersion.
bool DecodeBatch(const Json& message, std::vector<BatchPart>& out);

const char* TargetName(RpcTarget t);
bool TargetFromName(const std::string& name, RpcTarget& out);

// Reads a member of an object message, false when missing or of another kind.
bool GetInt(const Json& j, const char* key, int& out);
bool GetUInt64(const Json& j, const char* key, uint64_t& out);
bool GetString(const Json& j, const char* key, std::string& out);
bool GetBool(const Json& j, const char* key, bool& out);

}  // namespace RoomProtocol
}  // namespace engine::net
