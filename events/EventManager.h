#pragma once
// The game-flow hooks: the shell reports the moments of a run here (the title
// menu shown and left, the new-game button, a new game) and the reactions to
// those moments live here. Every hook is class-wide and answers nothing; each
// logs an analytics event of its own name after its work.
//
// Only the title menu's hooks are here so far; the day's hooks (the tip, the
// start of a day, the mini-games) join them.
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class EventManager : public engine::Behaviour {
public:
    struct Hooks {
        // The daily reward's streak keys and its notification.
        static inline engine::Hook<void()> RewardManager_Reset{"RewardManager.Reset"};
        // The cheer popup's look for its mode ("Review", "News", "Social").
        static inline engine::Hook<void(engine::GameObject* cheer, const std::string& mode)>
            CheerInterfaceManager_SetMode{"CheerInterfaceManager.SetMode"};
    };

    // The packaged template of the cheer popup and its object's name.
    static constexpr const char* kCheer = "Cheer";

    // The title menu opens: one more launch; from the fourth launch on, with a
    // network, the review popup on every third launch (unless reviewed), else the news.
    static void OnEnterMenu();
    // The cheer popup under the title menu, when there is one with children.
    static void ShowCheer(const std::string& mode);
    static void OnExitMenu() {}
    // The new-game button was accepted: the cheer popup goes.
    static void OnPressNewGame();
    static void HideCheer();
    // A new game was made: the daily reward, the notifications and the
    // mini-games' first-entry flags start over.
    static void OnNewGame();
    // A mini-game scene starts (1 the mushroom house, 2 the ore mine) / is left.
    static void OnEnterMiniGame(int /*miniGame*/) {}
    static void OnExitMiniGame() {}
};

}  // namespace Brindle
