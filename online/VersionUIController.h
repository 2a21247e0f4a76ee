#pragma once
// The update prompt: shown while the build-number check judges this build
// older than the newest, with a button to the game's store page.
#include <string>

#include "data/kit/Singleton.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {
class RectTransform;
}

namespace Brindle {

class VersionUIController : public Singleton<VersionUIController> {
public:
    static constexpr const char* kStorePageSetting = "services.store.pageUrl";

    void Awake() override;
    void Start() override;
    // Hides the prompt when the build is current, shows it otherwise.
    void CheckVersionToShow();
    void Open();   // the prompt to (0, 0)
    void Close();  // the prompt to (0, 10000)
    // The prompt's button: the store page; the prompt stays.
    void OpenUrl();
    // The prompt's rectangle, looked up on first use.
    engine::RectTransform* Rect();

    // Runs the check when the scene starts (a scene that must be current to
    // go on: the park's entry), then shows or hides the prompt.
    bool checkOnStart = false;
    FIELDS(checkOnStart)

private:
    engine::Routine checkAtStart();
    engine::RectTransform* rectTrf = nullptr;
};

}  // namespace Brindle
