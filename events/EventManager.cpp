/*
 * Reacts to moments of the title menu. Entering it counts a launch and may put up the cheer popup,
 * pressing new game takes the popup down, and a new game clears progress kept outside the save
 * slot. The popup is found again by its object name alone.
 */
#include "events/EventManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "online/Analytic.h"
#include "online/Push.h"
#include "shell/MainMenu.h"

namespace Brindle {

using engine::PlayerPrefs;

REGISTER_COMPONENT(EventManager)

void EventManager::OnEnterMenu() {
    const int count = PlayerPrefs::GetInt("LaunchCount", 0) + 1;
    PlayerPrefs::SetInt("LaunchCount", count);
    // Launch 4 shows the news, 6 the review, 7 and 8 the news, 9 the review again. Once
    // GameReviewed is stored, 6 and 9 show the news too.
    if (engine::Device::IsReachable() && count > 3)
        ShowCheer(count % 3 == 0 && !PlayerPrefs::HasKey("GameReviewed") ? "Review" : "News");
    Analytic::LogEvent("OnEnterMenu");
}

void EventManager::ShowCheer(const std::string& mode) {
    MainMenu* menu = MainMenu::Instance();
    if (!menu || menu->transform().children().empty()) return;
    engine::GameObject* cheer = engine::Instantiate(kCheer, &menu->transform());
    if (!cheer) return;
    // HideCheer searches for exactly this name.
    cheer->name = kCheer;
    cheer->transform.localScale = glm::vec3(1.0f);
    Hooks::CheerInterfaceManager_SetMode(cheer, mode);
    Analytic::LogEvent("ShowCheer");
}

void EventManager::OnPressNewGame() { HideCheer(); }

void EventManager::HideCheer() {
    if (engine::GameObject* cheer = engine::GameObject::Find(kCheer)) engine::World::Get().Destroy(cheer);
    Analytic::LogEvent("HideCheer");
}

void EventManager::OnNewGame() {
    Hooks::RewardManager_Reset();
    Push::CancelAllLocalNotifications();
    PlayerPrefs::DeleteKey("minigame_mine_entered");
    PlayerPrefs::DeleteKey("minigame_mushroom_entered");
    Analytic::LogEvent("OnNewGame");
}

}  // namespace Brindle
