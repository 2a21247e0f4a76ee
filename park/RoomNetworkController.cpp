/*
 * Connects to the room service, joins a requested room once the lobby is reached, and passes the
 * client's callbacks on as events. Init stores the name and a one-time callback and starts
 * connecting; OnJoinedLobby then sets the nickname, starts the chat and runs that callback. Update
 * waits for the lobby before it acts on checkRoomName. A single instance is registered, and a
 * further copy sets duplicate_, which mutes its Update and network callbacks, and destroys itself.
 */
#include "park/RoomNetworkController.h"

#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "park/ChatController.h"
#include "park/NetworkController.h"
#include "shell/ParkSceneDataManager.h"

namespace Brindle {

REGISTER_COMPONENT(RoomNetworkController)

static const engine::ClassState resetRoomController("RoomNetworkController", RoomNetworkController::joinRefusal);

RoomNetworkController* RoomNetworkController::Instance() {
    auto c = instance_.lock();
    return c && c->alive() ? static_cast<RoomNetworkController*>(c.get()) : nullptr;
}

void RoomNetworkController::Awake() {
    if (Instance() && Instance() != this) {
        duplicate_ = true;
        engine::World::Get().Destroy(gameObject);
        return;
    }
    instance_ = weak_from_this();
    engine::DontDestroyOnLoad(gameObject);
}

void RoomNetworkController::OnDestroy() {
    // A copy that is being destroyed must leave the registered instance in place.
    if (Instance() == this) instance_.reset();
}

bool RoomNetworkController::IsConnected() const {
    return engine::net::Network::HasClient() && engine::net::Network::Client().IsConnected();
}

void RoomNetworkController::Init(const std::string& name, SuccessCallback callback) {
    Init("0.1", name, std::move(callback));
}

void RoomNetworkController::Init(const std::string& ver, const std::string& name, SuccessCallback callback) {
    version = ver;
    playerName = name;
    successCallback = std::move(callback);
    auto& client = engine::net::Network::Client();
    client.sendRate = 10;
    client.serializationRate = 5;
    // Both successCallback and checkRoomName wait for the lobby, and this class makes no lobby
    // request of its own.
    client.autoJoinLobby = true;
    client.holdEventsAfterJoin = true;
    std::string app = engine::Settings::Get(kAppIdSetting);
    // The return value only tells whether the attempt began; success is reported later, through
    // OnJoinedLobby.
    if (!engine::net::Network::Connect(app, version))
        engine::Log::Warning("Park: could not start connecting to the room service");
}

void RoomNetworkController::Disconnect() {
    if (engine::net::Network::HasClient()) engine::net::Network::Client().Disconnect();
}

void RoomNetworkController::JoinRoom(const std::string& roomName) { engine::net::Network::Client().JoinRoom(roomName); }

void RoomNetworkController::CreateRoom(const std::string& roomName) {
    engine::net::Network::Client().CreateRoom(roomName);
}

void RoomNetworkController::CheckRoom() {
    engine::net::Network::Client().JoinOrCreateRoom(checkRoomName);
    checkRoomName.clear();  // one attempt per request
}

void RoomNetworkController::Update() {
    if (duplicate_ || checkRoomName.empty() || !engine::net::Network::HasClient()) return;
    auto& client = engine::net::Network::Client();
    // A request made while still connecting stays in checkRoomName until this holds, so
    // CheckCreateOrJoinRoom can be called early.
    if (client.IsConnected() && client.InLobby()) CheckRoom();
}

void RoomNetworkController::OnApplicationPause(bool paused) {
    // Coming back from the pause does not reconnect here; Init has to be called again.
    if (paused) Disconnect();
}

void RoomNetworkController::OnJoinedLobby() {
    if (duplicate_) return;
    engine::net::Network::Client().SetNickName(playerName);
    if (ChatController* c = ChatController::Instance()) c->Init(playerName);
    if (successCallback) {
        // The callback is moved out and the member cleared before the call, so that a callback
        // which runs Init again does not have its new one wiped afterwards.
        auto done = std::move(successCallback);
        successCallback = nullptr;
        done();
    }
}

void RoomNetworkController::OnJoinedRoom() {
    if (!duplicate_) OnJoinRoomEvent.Invoke(gameObject);
}

void RoomNetworkController::OnJoinRoomFailed(const std::string& code) {
    if (duplicate_) return;
    engine::Log::Warning("Park: joining the room failed (" + code + ")");
    // Other failures are only logged. A taken name can't be cured by trying again, so the player
    // is sent back to the avatar scene.
    if (code != "NameTaken") return;
    // Somebody in the room goes by this avatar's name: the avatar scene says so.
    joinRefusal = "ParkNameTaken";
    if (NetworkController* net = NetworkController::Instance()) net->StopWatch();
    ParkSceneDataManager::SetToLoadScene(ParkSceneDataManager::avatarScene);
}

void RoomNetworkController::OnCreateRoomFailed(const std::string& code) {
    if (!duplicate_) engine::Log::Warning("Park: creating the room failed (" + code + ")");
}

void RoomNetworkController::OnLeftRoom() {
    if (!duplicate_) OnLeftRoomEvent.Invoke(gameObject);
}

void RoomNetworkController::OnDisconnected(const std::string& cause) {
    if (duplicate_) return;
    engine::Log::Info("Park: disconnected (" + cause + ")");
    // The chat is closed before the listeners of the event run.
    if (ChatController* c = ChatController::Instance()) c->Disconnect();
    OnDisconnectEvent.Invoke(gameObject);
}

void RoomNetworkController::OnMasterClientSwitched(const engine::net::RoomPlayer& master) {
    if (!duplicate_) engine::Log::Info("Park: the master is now actor " + std::to_string(master.actor));
}

}  // namespace Brindle
