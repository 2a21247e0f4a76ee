#pragma once
// The park's end of the room client: connecting with the player's name,
// joining (or creating, in one step) the room the lobby asks for, and the room
// client's callbacks turned into three events the lobby scene binds to the
// NetworkController: joined a room, left it, disconnected. One for the whole
// run: a second copy removes itself. A pause of the application disconnects.
//
// Settings: "parkAppId" (the room service's application id).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/Network.h"
#include "engine/ui/Event.h"

namespace Brindle {

class RoomNetworkController : public engine::net::NetworkBehaviour {
public:
    static constexpr const char* kAppIdSetting = "parkAppId";
    using SuccessCallback = std::function<void()>;

    std::string version = "0.1";
    engine::Event<> OnJoinRoomEvent, OnLeftRoomEvent, OnDisconnectEvent;
    FIELDS(version, OnJoinRoomEvent, OnLeftRoomEvent, OnDisconnectEvent)

    SuccessCallback successCallback;  // once, when the lobby has been joined after Init
    std::string checkRoomName;        // the room to join or create once in the lobby; "" for none
    std::string playerName;
    // The text key of why the last join was refused ("ParkNameTaken"), for the
    // avatar scene's popup to show once; "" when none.
    static inline std::string joinRefusal;

    static RoomNetworkController* Instance();
    bool IsConnected() const;

    void Init(const std::string& playerName, SuccessCallback callback);
    void Init(const std::string& ver, const std::string& playerName, SuccessCallback callback);
    void Disconnect();
    void CheckCreateOrJoinRoom(const std::string& roomName) { checkRoomName = roomName; }
    void JoinRoom(const std::string& roomName);
    void CreateRoom(const std::string& roomName);
    // Joins the room of checkRoomName, or creates it when nobody has: one step
    // in the keeper, so two players arriving at once meet in one room.
    void CheckRoom();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void OnJoinedLobby() override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(const std::string& code) override;
    void OnCreateRoomFailed(const std::string& code) override;
    void OnLeftRoom() override;
    void OnDisconnected(const std::string& cause) override;
    void OnMasterClientSwitched(const engine::net::RoomPlayer& master) override;

private:
    static inline std::weak_ptr<engine::Component> instance_;
    bool duplicate_ = false;
};

}  // namespace Brindle
