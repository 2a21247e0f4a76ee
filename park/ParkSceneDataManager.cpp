/*
 * Records the park lobby as the scene to load, then has the scene manager load it.
 */
#include "park/ParkSceneDataManager.h"

#include "engine/core/Scene.h"
#include "shell/ScreenController.h"

namespace Brindle {

void ParkSceneDataManager::SetToConnectPark() {
    ScreenController::sceneToLoad = parkLobbyScene;
    engine::SceneManager::LoadScene(parkLobbyScene);
}

}  // namespace Brindle
