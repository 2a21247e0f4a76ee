#pragma once
// Scene changes during play go through the loading scene "Transition": the
// target is remembered in ScreenController::sceneToLoad and the loading scene
// loads it, from the application or, for a scene not built in, from its
// bundle. Callers save before they call; nothing is saved here.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class ScreenController {
public:
    static constexpr const char* kTransition = "Transition";
    // The scene the loading scene will load; survives scene changes.
    static inline std::string sceneToLoad;
    // The stables scene, which has a tutorial variant until it was shown once.
    static inline const std::string animalScene = "AnimalScene";
    static constexpr const char* kAnimalTutorialScene = "AnimalTutorialScene";

    static void LoadScene(const std::string& scene);
};

// The loading scene's controller: a progress label while a built-in scene
// loads; for a scene that comes from a bundle, the bundle load once the device
// is online ("InternetRequire" in the label otherwise), tried again each time
// the application comes back from the background.
class LoadInTransitionController : public engine::Behaviour {
public:
    engine::ObjectRef progressLB;
    FIELDS(progressLB)

    bool isStartProgress = false;
    bool needLoad = false;   // the target is not built in
    bool isLoading = false;  // a bundle load is under way

    void Start() override;
    void OnApplicationPause(bool paused) override;

    // True with a network connection; otherwise the label says so.
    bool CheckInternetConnect();
    engine::Routine LoadLevelWithProgress();
    engine::Routine LoadBundle();
    void StartProgress() { isStartProgress = true; }

    // "%: " and the percentage, as the label shows it (up to 7 significant digits).
    static std::string ProgressText(float progress);
    std::string label() const;

private:
    void setLabel(const std::string& text);
};

// A scene component of the park's screens; nothing fills or reads its fields yet.
class LoadBundleManager : public engine::Behaviour {
public:
    std::string parkUIPrefab;
    std::vector<std::string> loadedBundle;
    FIELDS(parkUIPrefab, loadedBundle)

    static LoadBundleManager* Instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static inline LoadBundleManager* instance_ = nullptr;
};

}  // namespace Brindle
