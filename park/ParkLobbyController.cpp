/*
 * Start is the whole decision: it runs on arrival in the scene, picks one way onward and returns.
 * A target other than the lobby is handled first, when the client is connected or the offline
 * download scene is wanted. Everything else falls through to the fade-in and the profile check.
 */
#include "park/ParkLobbyController.h"

#include "data/TextManager.h"
#include "engine/net/Network.h"
#include "engine/ui/Graphic.h"
#include "park/FadeScreenController.h"
#include "park/NetworkController.h"
#include "park/ParkPlayerController.h"
#include "shell/ParkSceneDataManager.h"
#include "park/RoomNetworkController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkLobbyController)

void ParkLobbyController::Start() {
    if (auto* label = connectingLabel.Get<engine::Text>(gameObject)) label->text = TextManager::GetText("Connecting");
    auto& client = engine::net::Network::Client();
    const std::string& target = ParkSceneDataManager::loadScene;
    if ((client.IsConnected() || ParkSceneDataManager::IsDownloadOfflineScene()) &&
        target != ParkSceneDataManager::parkLobbyScene) {
        if (ParkSceneDataManager::IsDownloadOfflineScene()) {
            // The offline scene needs no connection, so it is loaded at once unless the client is
            // in a room.
            if (!(client.IsConnected() && client.InRoom())) ParkSceneDataManager::SetToLoadInPrepareToDownloadParkScene();
            else LeaveRoom();  // the left-room event brings the lobby back
            return;
        }
        if (!client.InRoom()) {
            // The target's name is handed over before the watch starts.
            if (RoomNetworkController* room = RoomNetworkController::Instance()) room->checkRoomName = target;
            if (NetworkController* net = NetworkController::Instance()) net->StartWatch();
        } else {
            LeaveRoom();
        }
        return;
    }
    // Reached when the target is the lobby, or when an online target has no connection yet.
    if (FadeScreenController* f = FadeScreenController::Instance()) f->FadeInScreen();
    if (NetworkController* net = NetworkController::Instance())
        net->StartCoroutine(net->CheckProfileBeforeConnect(), "CheckProfileBeforeConnect");
}

void ParkLobbyController::LeaveRoom() { engine::net::Network::Client().LeaveRoom(); }

}  // namespace Brindle
