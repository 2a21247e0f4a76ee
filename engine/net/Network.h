#pragma once
// Networked scene objects over the room client (engine/net/RoomClient.h).
//
// `Network` holds the run's room client (the MQTT one from the settings, or
// one a test hands it), services it once a frame from the main loop, and binds
// the room's objects to scene objects: a room object's prefab name is the
// template "Object/Network/<prefab>", instantiated with a NetworkView that
// carries its view id. Components of a networked object derive from
// NetworkBehaviour to be told the room's callbacks (every live one hears every
// callback, so a master switch reaches every networked component) and to read
// and write their object's stream; remote calls reach the operations that a
// component registered by name on its view, and no other.
//
//     GameObject* me = Network::Instantiate("ParkPlayer", spawn, identity, 0);
//     view->RPC("ShowEmotion", RpcTarget::Others, {std::string("HI")});
//
// A live client (one that talks to a real service) makes a headless run keep
// its frames to the wall clock, so that seconds in the room are real seconds.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/net/RoomClient.h"

namespace engine::net {

class NetworkView;

using RpcArgs = std::vector<RoomValue>;
struct RpcInfo {
    int sender = 0;  // the actor that called
    int view = 0;
};

// One packet of an object's stream: written by the client that runs the
// object, read in the same order by every other.
class NetworkStream {
public:
    explicit NetworkStream(bool writing, int sender = 0) : isWriting(writing), sender_(sender) {}
    const bool isWriting;
    int sender() const { return sender_; }

    void SendNext(const RoomValue& v);
    // The next value when it is of that type (else false, and it is still taken).
    template <class T>
    bool ReceiveNext(T& out) {
        if (next_ >= values_.size()) return false;
        const RoomValue& v = values_[next_++];
        if (const T* t = std::get_if<T>(&v)) {
            out = *t;
            return true;
        }
        return false;
    }
    size_t Count() const { return values_.size(); }
    std::vector<RoomValue>& values() { return values_; }

private:
    friend class Network;
    std::vector<RoomValue> values_;
    size_t next_ = 0;
    int sender_;
};

class NetworkView : public Behaviour {
public:
    FIELDS()
    int viewID() const { return view_; }
    const std::string& prefab() const { return prefab_; }
    // The actor that owns it (0 for a room object whose owner has gone).
    int Owner() const;
    bool IsRoomObject() const;
    // This client runs it: its owner, or the master for a room object without one.
    bool IsMine() const;

    // Calls an operation of that name on this object's copies.
    void RPC(const std::string& method, RpcTarget target, RpcArgs args = {});
    // Makes an operation of a component callable by name from the room.
    void RegisterRpc(const std::string& method, std::function<void(const RpcArgs&, const RpcInfo&)> run);
    // Runs the operations registered under that name; false when there is none.
    bool Answer(const std::string& method, const RpcArgs& args, const RpcInfo& info);

    void Awake() override;
    void OnDestroy() override;

private:
    friend class Network;
    int view_ = 0;
    std::string prefab_;
    std::vector<std::pair<std::string, std::function<void(const RpcArgs&, const RpcInfo&)>>> rpcs_;
};

// Base of the components of networked objects and of the room's controllers.
class NetworkBehaviour : public Behaviour {
public:
    // The view on this object (looked up once).
    NetworkView* networkView();

    // The room's callbacks (engine/net/RoomClient.h), to every live networked component.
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

    // A component whose object's stream it writes and reads says so.
    virtual bool ObservesStream() const { return false; }
    virtual void OnNetworkStream(NetworkStream& /*stream*/) {}

private:
    NetworkView* view_ = nullptr;
};

class Network {
public:
    // The room client of this run, made from the settings on first use.
    static RoomClient& Client();
    static bool HasClient();
    // Puts a client in use (a test's fake), ending the one before.
    static void Use(std::unique_ptr<RoomClient> client);
    // Ends the client, forgets every view (a clean run for a test).
    static void Reset();

    // Connects the client; counts the connections started this run.
    static bool Connect(const std::string& appId, const std::string& gameVersion);
    static int Connects();
    // The client talks to a real service and is not disconnected.
    static bool IsLive();

    // A player object of this client (nullptr when not in a room or the template is missing).
    static GameObject* Instantiate(const std::string& prefab, const glm::vec3& position, const glm::quat& rotation,
                                   int group);
    // A room object: the master only; it outlives its owner.
    static GameObject* InstantiateRoomObject(const std::string& prefab, const glm::vec3& position,
                                             const glm::quat& rotation, int group);
    // Destroys the object here and in the room (objects this client runs).
    static bool Destroy(GameObject* object);
    static NetworkView* Find(int view);
    // The views of the scene, in the room's creation order.
    static std::vector<NetworkView*> Views();

    // A scene change while in the room: the room's messages wait until
    // SetMessageQueueRunning(true) says the new scene is in.
    static void LoadLevel(const std::string& scene);
    static void SetMessageQueueRunning(bool running);

    static std::string PrefabPath(const std::string& prefab) { return "Object/Network/" + prefab; }
    // Runs once a frame from the main loop (the frame's first phase).
    static void Service();
    // Makes the scene object of a room object (the client's creation callback).
    static GameObject* Spawn(const RoomObject& o);

private:
    friend class NetworkView;
    static void registerView(NetworkView* v);
    static void forgetView(NetworkView* v);
};

}  // namespace engine::net
