// Fishing, a verb of the action hub: the cast, the wait (counted by the touch
// step after each frame's movement), the catch drawn from the scene's catch
// list, and the cancel. No stamina is charged. Control stays taken from the
// cast to 1.1 s after the catch or the cancel; the catch and the cancel hold
// the input freeze's deadline for their 1.1 s, so that no earlier freeze
// ending meanwhile hands control back.
#include "data/DataManager.h"
#include "engine/core/Random.h"
#include "farm/FishingManager.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "player/VerbTable.h"
#include "shell/GameInterfaceManager.h"
#include "village/QuestManager.h"

namespace Brindle {

namespace {
using AC = ActionController;
using PC = PlayerController;
using engine::WaitForSeconds;

GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }
constexpr float kPose = 1.1f;
}  // namespace

engine::Routine ActionController::Fishing() {
    fishingTime = 0.0f;
    waitTime = static_cast<float>(engine::Random::Range(20, 30));
    isFishing = true;
    controllable = false;
    if (auto* h = hud()) h->ChangeIconActionDontRemember("FishingCancel");
    PC::ShowTools();
    PlayerAnimation::StartFishing();
    PlaySound(fishingStartSound);
    co_await WaitForSeconds(kPose);
    PlayerAnimation::Fishing();
}

engine::Routine ActionController::FinishFishing() {
    FreezingForAWhile(Cost("Fishing").freeze);
    PlayerAnimation::EndFishing();
    PlaySound(fishingEndSound);
    co_await WaitForSeconds(kPose);
    PC::DestroyTools();
    FishingManager* list = FishingManager::Find();
    const std::string fish = list ? list->GetFishingItem(engine::Random::Range(0, 100)) : "";
    if (fish.empty()) {
        // Nothing on the line (the scene's list is short or missing): the rod comes back as from a cancel.
        PlayerAnimation::PlayIdle(false);
        if (auto* h = hud()) h->ChangeIconActionDontRemember("Fishing");
        controllable = true;
        co_return;
    }
    PC::toolIndex = 0;
    PC::inHand = fish;
    if (ProfileSlot* s = DataManager::Slot()) {
        s->InHand = fish;
        s->ToolsIndex = 0;
    }
    action = "Normal";
    PC::ShowItemOnHead();
    if (fish != "Boot") QuestManager::SetQuestCount(fish.find("Golden") != std::string::npos ? fish : "Action" + fish);
    PlayerAnimation::PlayIdle(true);
    if (auto* h = hud()) h->CheckToShowBasket();
    controllable = true;
}

engine::Routine ActionController::CancelFishing() {
    FreezingForAWhile(Cost("Fishing").freeze);
    PlayerAnimation::EndFishing();
    co_await WaitForSeconds(kPose);
    PC::DestroyTools();
    PlayerAnimation::PlayIdle(false);
    if (auto* h = hud()) h->ChangeIconActionDontRemember("Fishing");
    controllable = true;
    isCancelFishing = false;
}

}  // namespace Brindle
