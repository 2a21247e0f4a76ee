/*
 * Routes scene changes that concern the park. loadScene carries the wanted scene across the
 * change: the setters record it, then load the lobby or the download scene in its place. BundleOf
 * names a scene's asset bundle and, for the park scene itself, works in the event form from the
 * settings.
 */
#include "shell/ParkSceneDataManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/io/Settings.h"
#include "engine/core/Scene.h"
#include "engine/net/Network.h"
#include "shell/GameAssetBundleManager.h"
#include "shell/ScreenController.h"

namespace Brindle {

static const engine::ClassState resetParkScenes("ParkSceneDataManager", ParkSceneDataManager::loadScene);

namespace {
bool listed(const std::vector<std::string>& list, const std::string& scene) {
    return std::find(list.begin(), list.end(), scene) != list.end();
}
}  // namespace

void ParkSceneDataManager::SetToConnectPark() {
    loadScene = parkLobbyScene;
    engine::SceneManager::LoadScene(parkLobbyScene);
}

void ParkSceneDataManager::SetToLoadScene(const std::string& scene) {
    // A scene outside the park list goes to ScreenController and leaves loadScene as it was.
    if (!IsInParkSceneList(scene)) {
        ScreenController::LoadScene(scene);
        return;
    }
    loadScene = scene;
    engine::SceneManager::LoadScene(parkLobbyScene);
}

// Hands loadScene to the other overload, which then assigns the string to itself and so keeps it.
void ParkSceneDataManager::SetToLoadInPrepareToDownloadParkScene() { SetToLoadInPrepareToDownloadParkScene(loadScene); }

void ParkSceneDataManager::SetToLoadInPrepareToDownloadParkScene(const std::string& scene) {
    // This must come first: IsGameScene reads loadScene, not the parameter, to choose between the
    // network load and the plain one.
    loadScene = scene;
    if (IsGameScene()) engine::net::Network::LoadLevel(prepareToDownloadParkScene);
    else engine::SceneManager::LoadScene(prepareToDownloadParkScene);
}

void ParkSceneDataManager::LoadParkLobbyScene() { engine::SceneManager::LoadScene(parkLobbyScene); }

bool ParkSceneDataManager::IsDownloadOfflineScene() { return listed(offlineSceneList, loadScene); }
bool ParkSceneDataManager::IsGameScene() { return listed(gameSceneList, loadScene); }
bool ParkSceneDataManager::IsInParkSceneList(const std::string& scene) { return listed(parkSceneList, scene); }

std::string ParkSceneDataManager::EventForm() {
    std::string form = engine::Settings::Get(kEventSetting);
    // An empty setting passes without a warning, so BundleOf receives either a listed form or an
    // empty one.
    if (form.empty() || listed(eventForms, form)) return form;
    engine::Log::Warning("Park: no park form named '" + form + "' (setting " + kEventSetting + "): the plain park");
    return "";
}

std::string ParkSceneDataManager::BundleOf(const std::string& scene) {
    std::string bundle = GameAssetBundleManager::BundleNameOf(scene);
    if (scene != parkScene) return bundle;
    const std::string form = EventForm();
    // Example: "a-bundle" with form "b" is cut by 7 characters to "a" and becomes "a-b-bundle".
    // The cut goes by length alone, so the name has to end in "-bundle" already.
    return form.empty() ? bundle : bundle.substr(0, bundle.size() - std::string("-bundle").size()) + "-" + form +
                                       "-bundle";
}

}  // namespace Brindle
