#pragma once
// The download scene "PrepareToDownloadParkScene": every entry into a park
// scene passes here. It checks the internet connection and the build number,
// loads the target scene from its bundle with a progress bar, and for the park
// itself adds the scene here, inside the room, and creates the avatar. Without
// internet it goes back to where the player came from.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class DownloadParkSceneController : public engine::Behaviour {
public:

    engine::ObjectRef uiRoot, progressText, progressBar;
    FIELDS(uiRoot, progressText, progressBar)

    bool needLoad = false;
    bool isLoading = false;
    std::string versionStr;

    void Start() override;
    // True with a network connection; otherwise the label says "InternetRequire".
    bool CheckInternetConnect();
    // The scene load's progress: "Loading" while the scene loads, else what is fetched.
    void SetProgress(bool isLoadScene, float progress);
    engine::Routine LoadScene();
    engine::Routine LoadLastScene();

    std::string label() const;
    float progress() const;

private:
    void setLabel(const std::string& key);
};

}  // namespace Brindle
