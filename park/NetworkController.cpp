/*
 * Leads the player through the profile check, the connection, the chat subscription, the scene
 * loads and the return to the village. ConnectServer starts a deadline and hands over
 * ConnectCallback, which arms the chat steps that FixedUpdate runs; OnJoinRoomEvent stops the
 * deadline. LoadNetworkScene keeps the avatar's position for the next CreateAvatar. The object
 * survives scene loads until OnDisconnectEvent destroys it.
 */
#include "park/NetworkController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "engine/net/Network.h"
#include "park/ChatController.h"
#include "park/ParkMovement.h"
#include "park/ParkPlayerController.h"
#include "shell/ParkSceneDataManager.h"
#include "park/RoomNetworkController.h"
#include "shell/ScreenController.h"

namespace Brindle {

REGISTER_COMPONENT(NetworkController)

NetworkController* NetworkController::Instance() {
    auto c = instance_.lock();
    // A controller waiting to be destroyed counts as gone, so the next one's Awake does not take
    // itself for a duplicate.
    if (!c || !c->alive() || !c->gameObject->alive() || c->gameObject->destroyPending()) return nullptr;
    return static_cast<NetworkController*>(c.get());
}

bool NetworkController::IsMainServer() {
    return engine::net::Network::HasClient() && engine::net::Network::Client().IsMasterClient();
}

float NetworkController::ConnectTimeout() {
    std::string text = engine::Settings::Get(kTimeoutSetting, "30");
    char* end = nullptr;
    double s = std::strtod(text.c_str(), &end);
    // A leading number is enough, so "45s" gives 45. Text without a number, zero, a negative or a
    // non-finite value falls back to 30, and 99999 is cut to 3600.
    if (end == text.c_str() || !std::isfinite(s) || s <= 0) return 30.0f;
    return static_cast<float>(std::min(s, 3600.0));
}

void NetworkController::Awake() {
    if (Instance() && Instance() != this) {
        // The flag keeps Update and FixedUpdate idle until the object is gone. Returning here also
        // leaves the first controller registered and the event methods unregistered on this one.
        duplicate_ = true;
        engine::World::Get().Destroy(gameObject);
        return;
    }
    instance_ = weak_from_this();
    engine::DontDestroyOnLoad(gameObject);
    RegisterMethod("OnJoinRoomEvent", [this] { OnJoinRoomEvent(); });
    RegisterMethod("OnLeftRoomEvent", [this] { OnLeftRoomEvent(); });
    RegisterMethod("OnDisconnectEvent", [this] { OnDisconnectEvent(); });
}

void NetworkController::OnDestroy() {
    if (instance_.lock().get() == this) instance_.reset();
}

// Unscaled time keeps the deadline running when game time is slowed or paused. Each call starts
// the full wait again: at 100 s with a timeout of 30 the deadline becomes 130.
void NetworkController::StartWatch() { deadline_ = engine::Time::unscaledTime + ConnectTimeout(); }

void NetworkController::Update() {
    if (duplicate_ || leaving_ || deadline_ < 0.0 || engine::Time::unscaledTime < deadline_) return;
    // Cleared first so the timeout fires once, even if the disconnect takes several frames to
    // report back.
    deadline_ = -1.0;
    engine::Log::Warning("Park: the room did not answer within " + std::to_string(ConnectTimeout()) +
                         " s; back to the village");
    bool connected = engine::net::Network::HasClient() &&
                     engine::net::Network::Client().State() != engine::net::RoomState::Disconnected;
    if (connected) Disconnect();  // the disconnect event leads back
    else OnDisconnectEvent();
}

void NetworkController::FixedUpdate() {
    if (duplicate_) return;
    ChatController* chat = ChatController::Instance();
    bool chatUp = chat && chat->IsConnected();
    if (needCheckChatConnect && chatUp) {
        needCheckChatConnect = false;
        needSubscribeChat = true;
        subscribeCount = 0.0f;
    } else if (needSubscribeChat) {
        // A count of zero marks the first tick of this step, so the subscription is asked for
        // once. The count then grows by the fixed step, and at 0.02 s per tick the park scene is
        // requested after about 50 ticks.
        if (subscribeCount == 0.0f && chat) chat->SubscribeToChannel();
        subscribeCount += engine::Time::fixedDeltaTime;
        if (subscribeCount >= 1.0f) {
            needSubscribeChat = false;
            ParkSceneDataManager::SetToLoadScene(ParkSceneDataManager::parkScene);
        }
    }
}

engine::Routine NetworkController::CheckProfileBeforeConnect() {
    co_await engine::WaitForSeconds(1.5f);
    // Read after the wait, so a profile set during those 1.5 seconds still counts.
    const AvatarParkProfile* avatar = DataManager::avatarParkProfile;
    if (!avatar || avatar->AvatarName.empty()) {
        // The player makes an avatar first; nothing connects.
        co_await engine::WaitForSeconds(1.0f);
        ParkSceneDataManager::SetToLoadScene(ParkSceneDataManager::avatarScene);
        co_return;
    }
    ConnectServer();
}

void NetworkController::ConnectServer() {
    RoomNetworkController* room = RoomNetworkController::Instance();
    const AvatarParkProfile* avatar = DataManager::avatarParkProfile;
    if (!room || !avatar) {
        engine::Log::Error("Park: the lobby has no room controller to connect with");
        return;
    }
    // Started before Init so that a connection that never calls back still runs into the deadline.
    // ConnectCallback does not stop it, so the wait for the chat is covered too.
    StartWatch();
    room->Init(avatar->AvatarName, [this] { ConnectCallback(); });
}

void NetworkController::ConnectCallback() {
    lastScene = ParkSceneDataManager::loadScene;
    // The zero vector means that no position is kept, which lets CreateAvatar choose the spawn
    // point.
    lastPositionInScene = glm::vec3(0.0f);
    lastRotationInScene = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    needCheckChatConnect = true;
}

void NetworkController::LoadNetworkScene(const std::string& scene) {
    lastScene = ParkSceneDataManager::loadScene;
    if (ParkPlayerController* me = ParkPlayerController::Instance()) {
        lastPositionInScene = me->transform().position();
        if (ParkMovement* m = me->parkMove()) lastRotationInScene = m->playerRotation;
    }
    ParkSceneDataManager::SetToLoadScene(scene);
}

void NetworkController::LoadLastNetworkScene() {
    // Worked out as a separate string because LoadNetworkScene takes its argument by reference and
    // overwrites lastScene before using it; passing lastScene itself would load the wrong scene.
    std::string target = lastScene.empty() || lastScene == ParkSceneDataManager::parkLobbyScene
                             ? ParkSceneDataManager::parkScene
                             : lastScene;
    LoadNetworkScene(target);
}

void NetworkController::Disconnect() {
    if (RoomNetworkController* room = RoomNetworkController::Instance()) room->Disconnect();
    else if (engine::net::Network::HasClient()) engine::net::Network::Client().Disconnect();
}

void NetworkController::CreateAvatar() {
    // The park scene is in: the room's held messages may come now.
    engine::net::Network::SetMessageQueueRunning(true);
    if (LoadBundleManager* bundles = LoadBundleManager::Instance(); bundles && !bundles->parkUIPrefab.empty())
        engine::Instantiate(bundles->parkUIPrefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::vec3 spawn{0.0f};
    const ProfileSlot* slot = DataManager::Slot();
    // A position kept from a scene change wins over the village gate, and the origin is the last
    // resort. The network object is made with no rotation; the facing stays in
    // lastRotationInScene.
    if (lastPositionInScene != glm::vec3(0.0f)) {
        spawn = lastPositionInScene;
    } else if (slot && slot->CameForm == "VillageScene2") {
        if (engine::GameObject* gate = ParkPlayerController::FindSceneObject("WarpPoint(Village2)")) {
            spawn = gate->transform.position();
            lastRotationInScene = gate->transform.rotation();
        }
    }
    if (!engine::net::Network::Instantiate(playerAvatarName, spawn, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0))
        engine::Log::Error("Park: the avatar could not be made in the room");
    // The kept position serves one spawn; left in place, it would also override the gate at a
    // later one.
    lastPositionInScene = glm::vec3(0.0f);
}

void NetworkController::OnJoinRoomEvent() {
    StopWatch();
    ParkSceneDataManager::SetToLoadInPrepareToDownloadParkScene();
}

void NetworkController::OnLeftRoomEvent() {
    // With the connection still up, leaving a room leads to the park lobby. Otherwise
    // OnDisconnectEvent decides the way out.
    if (engine::net::Network::HasClient() && engine::net::Network::Client().IsConnected())
        ParkSceneDataManager::LoadParkLobbyScene();
}

void NetworkController::OnDisconnectEvent() {
    if (leaving_) return;
    // Further disconnect events return above, so the scene fields are not turned round twice, and
    // Update stops watching.
    leaving_ = true;
    deadline_ = -1.0;
    // A road that broke before the download scene marked the arrival still
    // leads back to the park's gate.
    if (ProfileSlot* s = DataManager::Slot(); s && (s->LastScene == ParkSceneDataManager::parkLobbyScene ||
                                                    s->LastScene == ParkSceneDataManager::prepareToDownloadParkScene)) {
        // The order matters, as CameForm is overwritten next. A player who came from
        // "VillageScene2" ends with that as LastScene and the lobby as CameForm, and the save
        // below stores the result.
        s->LastScene = s->CameForm;
        s->CameForm = ParkSceneDataManager::parkLobbyScene;
    }
    DataManager::SaveProfile();
    // The next lobby brings a new controller.
    engine::World::Get().Destroy(gameObject);
    ScreenController::LoadScene("VillageScene2");
}

}  // namespace Brindle
