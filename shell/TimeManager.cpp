#include "shell/TimeManager.h"

#include "data/DataManager.h"
#include "engine/core/Scene.h"

namespace Brindle {

std::string TimeManager::Season() {
    auto* player = DataManager::Player();
    if (!player || player->profile.empty()) return "Snow";
    switch (player->profile[0].Season) {
        case 0: return "Summer";
        case 1: return "Rainy";
        case 2: return "Winter";
        default: return "Snow";
    }
}

bool TimeManager::IsIndoor() { return engine::SceneManager::GetActiveScene().name == "HomeScene"; }

}  // namespace Brindle
