#pragma once
// The game-flow hooks: the shell reports the moments of a run here (the title
// menu shown and left, the new-game button, a new game, the tip between days,
// the start of a day, a mini-game entered and left) and the reactions to those
// moments live here. Every hook is class-wide and answers nothing; the ones
// with a reaction log an analytics event of their own name after their work.
//
// The component lives on the boot's persistent object: the first copy to start
// keeps itself across scene loads as `instance`; later copies switch
// themselves off. Only the delayed advert between days needs the living copy.
#include <string>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Brindle {

class EventManager : public engine::Behaviour {
public:
    // ---- the hooks' call up into the daily bonuses (engine/core/Hook.h) ----
    struct Hooks {
        // A new game starts the daily reward's streak over (its keys and its notification).
        static inline engine::Hook<void()> RewardManager_Reset{"RewardManager.Reset"};
    };

    // The packaged template of the cheer popup and its object's name.
    static constexpr const char* kCheer = "Cheer";

    static EventManager* instance;
    // The names these hooks gave the analytics this run, once per call (the harness).
    static std::vector<std::string> logged;
    // The mode of the cheer popup shown last (the harness).
    static inline std::string cheerMode;
    // The living copy, made on a persistent object when there is none (runs without the boot).
    static EventManager* Ensure();

    void Start() override;
    void OnDestroy() override;

    static void OnEnterTitle() {}
    // The title menu opens: one more launch; from the fourth launch on, with a
    // network, the review popup on every third launch (unless reviewed), else the news.
    static void OnEnterMenu();
    // The cheer popup under the title menu, when there is one with children.
    static void ShowCheer(const std::string& mode);
    static void OnExitMenu() {}
    static void OnEnterGameplay() {}
    static void OnExitGameplay() {}
    static void OnPause() {}
    static void OnUnpause() {}
    // The new-game button was accepted: the cheer popup goes.
    static void OnPressNewGame();
    static void HideCheer();
    // A new game was made: the daily reward, the notifications and the
    // mini-games' first-entry flags start over.
    static void OnNewGame();
    // The tip between days shows.
    static void OnShowTip();
    // The tip goes with the new day set: an advert on some days unless the
    // ad-free product was bought (every eighth day at once, every third after a
    // short wait on the living copy).
    static void OnHideTip();
    // A mini-game scene starts (1 the mushroom house, 2 the ore mine) and is left.
    static void OnEnterMiniGame(int /*miniGame*/) {}
    static void OnExitMiniGame() {}
    // The morning: the invitation to the social network every fifth day without
    // a remembered sign-in, the score post on day 15 with one, the score report always.
    static void OnStartDay();

    // The delayed advert, on the copy that outlives the scene load after the tip.
    engine::Routine ShowAdWithDelay();

private:
    static void log(const std::string& name);
    static inline const engine::ClassState resetState{"EventManager", logged, cheerMode};
};

}  // namespace Brindle
