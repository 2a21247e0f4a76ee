#pragma once
// The park's scenes and the road between them. The park is three scenes,
// "ParkLobbyScene" (connecting), "AvatarScene" (the avatar editor) and
// "ParkScene" (the park, played inside the room), reached only through the
// lobby, which decides from `loadScene` and the room client's state what to do
// next; the park scenes themselves come through "PrepareToDownloadParkScene",
// which loads them from their bundles.
#include <string>
#include <vector>

namespace Brindle {

class ParkSceneDataManager {
public:
    static inline const std::string prepareToDownloadParkScene = "PrepareToDownloadParkScene";
    static inline const std::string parkLobbyScene = "ParkLobbyScene";
    static inline const std::string avatarScene = "AvatarScene";
    static inline const std::string parkScene = "ParkScene";
    // The park scenes, reached only through the lobby.
    static inline const std::vector<std::string> parkSceneList{"ParkLobbyScene", "AvatarScene", "ParkScene"};
    // Park scenes that need no room, and those played inside it.
    static inline const std::vector<std::string> offlineSceneList{"AvatarScene", "ParkLobbyScene"};
    static inline const std::vector<std::string> gameSceneList{"ParkScene"};

    // The park scene the game is going to or is in; it keeps its value for the run.
    static inline std::string loadScene;
    // Never set; read through BundleScene.
    static inline std::string bundleScene;
    static const std::string& LoadScene() { return loadScene; }
    static const std::string& BundleScene() { return bundleScene; }

    // From the village's park gate: the lobby, loaded directly (not through "Transition").
    static void SetToConnectPark();
    // A scene outside the park goes through "Transition"; a park scene becomes
    // the target and the lobby is loaded to decide.
    static void SetToLoadScene(const std::string& scene);
    static void SetToLoadInPrepareToDownloadParkScene();
    // The target, through the download scene: inside the room for a game scene
    // (its messages then wait for the scene), directly otherwise.
    static void SetToLoadInPrepareToDownloadParkScene(const std::string& scene);
    static void LoadParkLobbyScene();
    static bool IsDownloadOfflineScene();
    static bool IsGameScene();
    static bool IsInParkSceneList(const std::string& scene);

    // The season's form of "ParkScene", standing for the season's bundle: the
    // setting "parkEvent" names it ("halloween", "christmas", "newyear"; empty
    // for the plain park). Each form is a bundle of its own holding the scene
    // and the templates of the season (the avatar with the season's event hook,
    // the season's room objects, its local objects), provided under "Object".
    static constexpr const char* kEventSetting = "parkEvent";
    static inline const std::vector<std::string> eventForms{"halloween", "christmas", "newyear"};
    // The form this client loads; an unknown name is the plain park (with a warning).
    static std::string EventForm();
    // The bundle a park scene is loaded from: "parkscene-<form>-bundle" for a season's park.
    static std::string BundleOf(const std::string& scene);
};

}  // namespace Brindle
