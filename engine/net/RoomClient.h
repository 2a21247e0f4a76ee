#pragma once
// The client of the park's real-time room service. Two forms: MqttRoomClient
// (the room keeper behind the MQTT broker, engine/net/MqttRoomClient.h) and
// FakeRoom (the same rules in process, engine/net/FakeRoom.h). Everything runs
// on the main loop: Service, called once a frame, reads what arrived, tells
// the listener, and sends what is due; no thread is started.
//
// The road: Connect (app id and game version: other versions never meet) →
// connected to the service → in the lobby (with autoJoinLobby), which lists
// the rooms → JoinOrCreateRoom → in the room, with the players, the master and
// the objects → LeaveRoom (back in the lobby) or Disconnect.
//
// In a room, objects are instantiated through the client (a view id from the
// client's own range, so that the object exists at once). Their owner streams
// typed values at serializationRate; calls go by view and name to All (run at
// once here too), Others or the MasterClient and are never kept for later
// joiners. Everything queued is sent sendRate times a second. After a join the
// room's messages are held (when holdEventsAfterJoin) until
// SetMessageQueueRunning(true): the scene that shows the room has to be in
// first. A joiner then gets the objects in creation order before any live event.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/RoomProtocol.h"

namespace engine::net {

enum class RoomState { Disconnected, Connecting, Connected, InLobby, Joining, InRoom, Leaving };
const char* RoomStateName(RoomState s);

// What the client tells, always from within Service on the main loop.
class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnConnected() {}
    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedLobby() {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(const std::string& /*code*/) {}
    virtual void OnCreateRoomFailed(const std::string& /*code*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnDisconnected(const std::string& /*cause*/) {}
    virtual void OnPlayerEnteredRoom(const RoomPlayer& /*player*/) {}
    virtual void OnPlayerLeftRoom(const RoomPlayer& /*player*/) {}
    virtual void OnMasterClientSwitched(const RoomPlayer& /*master*/) {}
    virtual void OnObjectCreated(const RoomObject& /*object*/) {}
    virtual void OnObjectDestroyed(int /*view*/) {}
    virtual void OnOwnerChanged(int /*view*/, int /*owner*/) {}
    virtual void OnStream(int /*view*/, int /*sender*/, const std::vector<RoomValue>& /*values*/) {}
    virtual void OnCall(int /*view*/, int /*sender*/, const std::string& /*method*/,
                        const std::vector<RoomValue>& /*args*/) {}
};

class RoomClient {
public:
    virtual ~RoomClient() = default;

    // ---- settings (before connecting) ----
    int sendRate = 10;           // sends per second
    int serializationRate = 5;   // stream writes per second (read by the object layer)
    bool autoJoinLobby = true;
    bool holdEventsAfterJoin = true;
    RoomListener* listener = nullptr;

    // ---- connection ----
    // Starts connecting; false when it cannot start (already connected, nothing configured).
    virtual bool Connect(const std::string& appId, const std::string& gameVersion) = 0;
    virtual void Disconnect() = 0;
    // Once a frame: reads what arrived, tells the listener, sends what is due.
    virtual void Service() = 0;
    virtual void SetNickName(const std::string& name) = 0;
    virtual const std::string& NickName() const = 0;

    // ---- lobby and rooms ----
    virtual bool JoinLobby() = 0;
    virtual bool JoinRoom(const std::string& name) = 0;
    virtual bool CreateRoom(const std::string& name) = 0;
    virtual bool JoinOrCreateRoom(const std::string& name) = 0;
    virtual bool LeaveRoom() = 0;
    virtual void SetMessageQueueRunning(bool running) = 0;
    virtual bool IsMessageQueueRunning() const = 0;

    // ---- objects, streams and calls ----
    // A new view id of this client's range with the object announced; 0 when not in a room
    // (or, for a room object, not the master).
    virtual int Instantiate(const std::string& prefab, const glm::vec3& position, const glm::quat& rotation,
                            int group, bool roomObject) = 0;
    virtual bool Destroy(int view) = 0;
    virtual bool SetOwner(int view, int actor) = 0;
    // Queues one stream packet of a view this client runs.
    virtual void Stream(int view, std::vector<RoomValue> values) = 0;
    // Queues a call; with All it also runs here at once (the listener is told now).
    virtual void Call(int view, const std::string& method, RpcTarget target, std::vector<RoomValue> args) = 0;

    // ---- state ----
    virtual RoomState State() const = 0;
    bool IsConnected() const { return State() >= RoomState::Connected; }
    bool InLobby() const { return State() == RoomState::InLobby; }
    bool InRoom() const { return State() == RoomState::InRoom; }
    virtual const std::string& RoomName() const = 0;
    virtual int LocalActor() const = 0;
    virtual int MasterActor() const = 0;
    bool IsMasterClient() const { return InRoom() && LocalActor() != 0 && LocalActor() == MasterActor(); }
    // Players by actor.
    virtual const std::vector<RoomPlayer>& Players() const = 0;
    virtual const std::vector<RoomInfo>& RoomList() const = 0;
    // Objects in creation order, as this client knows them so far.
    virtual const std::vector<RoomObject>& Objects() const = 0;
    virtual const RoomObject* FindObject(int view) const = 0;
    // The actor that runs an object: its owner, else the master.
    int Controller(const RoomObject& o) const { return o.owner != 0 ? o.owner : MasterActor(); }
    bool IsMine(const RoomObject& o) const { return InRoom() && Controller(o) == LocalActor(); }
    // The id this install signed up with, "" before.
    virtual const std::string& ClientId() const = 0;
};

}  // namespace engine::net
