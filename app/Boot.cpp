#include "app/Boot.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/harness/Script.h"
#include "online/Ad.h"
#include "online/agents/AdMobAd.h"
#include "online/agents/PlacementAd.h"

namespace app {

bool BootGame() {
    if (!engine::SceneManager::LoadSceneNow(kBootScene)) return false;
    // The boot takes two frames; allow generously for slow agents.
    return engine::harness::StepUntil(
        [] { return engine::SceneManager::GetActiveScene().name != kBootScene; }, 10.0f);
}

void InstallAdAgents() {
    // Once a run: a second set would leave the first one's loading going beside it.
    if (!Brindle::Ad::agents.empty()) return;
    Brindle::Ad::Init({std::make_shared<Brindle::AdMobAd>(), std::make_shared<Brindle::PlacementAd>()});
}

}  // namespace app
