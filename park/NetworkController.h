#pragma once
// The park's road from the lobby to the room and back, for as long as the
// player is in the park: the avatar-name check, connecting, starting the chat,
// scene changes inside the park (keeping where the avatar stood), creating the
// player's avatar once the park scene is in, and leaving for the village.
// Connecting, the chat's start and a join that are not done within the setting
// "parkConnectTimeout" (seconds, 30) disconnect, which leads back to the village.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class NetworkController : public engine::Behaviour {
public:
    static constexpr const char* kTimeoutSetting = "parkConnectTimeout";

    std::string playerAvatarName = "ParkPlayer";
    FIELDS(playerAvatarName)

    std::string lastScene;
    glm::vec3 lastPositionInScene{0.0f};
    glm::quat lastRotationInScene{1.0f, 0.0f, 0.0f, 0.0f};
    bool needCheckChatConnect = false, needSubscribeChat = false;
    float subscribeCount = 0.0f;
    bool isDisconnect = false;

    // The live controller; a destroyed one counts as none.
    static NetworkController* Instance();
    // The room's master client is this player.
    static bool IsMainServer();
    // The seconds the road may take between its steps.
    static float ConnectTimeout();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    engine::Routine CheckProfileBeforeConnect();
    void ConnectServer();
    void ConnectCallback();
    void LoadNetworkScene(const std::string& scene);
    void LoadLastNetworkScene();
    void Disconnect();
    void CreateAvatar();
    void OnJoinRoomEvent();
    void OnLeftRoomEvent();
    void OnDisconnectEvent();

    // The watch over the road to the room: started when connecting and when a
    // join is asked for, stopped once in the room.
    void StartWatch();
    void StopWatch() { deadline_ = -1.0; }
    bool Watching() const { return deadline_ >= 0.0; }

private:
    static inline std::weak_ptr<engine::Component> instance_;
    double deadline_ = -1.0;
    bool duplicate_ = false;
    bool leaving_ = false;
};

}  // namespace Brindle
