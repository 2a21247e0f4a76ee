#pragma once
// The park's scene names and the way into it. Entering the park is a scene
// change to the park's lobby, which then connects to the park room.
#include <string>

namespace Brindle {

class ParkSceneDataManager {
public:
    static inline const std::string parkLobbyScene = "ParkLobbyScene";
    static inline const std::string prepareToDownloadParkScene = "PrepareToDownloadParkScene";

    // Makes the lobby the scene to load and loads it at once (without the loading scene).
    static void SetToConnectPark();
};

}  // namespace Brindle
