#include "app/Boot.h"

#include "engine/core/Scene.h"
#include "engine/harness/Script.h"

namespace app {

bool BootGame() {
    if (!engine::SceneManager::LoadSceneNow(kBootScene)) return false;
    // The boot takes two frames; allow generously for slow agents.
    return engine::harness::StepUntil(
        [] { return engine::SceneManager::GetActiveScene().name != kBootScene; }, 10.0f);
}

}  // namespace app
