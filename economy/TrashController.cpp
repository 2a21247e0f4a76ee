/*
 * Throws away the dish in the player's hand through a timed coroutine. Trash checks the item and
 * starts TrashRoutine, which empties the hand in the save slot, in PlayerController and on the
 * HUD. The lid has no field of its own: setOpen writes the animator's bool and IsOpen reads it
 * back.
 */
#include "economy/TrashController.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

void TrashController::Awake() { Instance = this; }
void TrashController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TrashController::ShowActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), true); }
void TrashController::HideActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), false); }

bool TrashController::IsTrash(const std::string& id) {
    if (id == "WasteFood") return true;
    const FoodConfig* f = DataManager::foodConfig;
    // Without a food config only "WasteFood" is accepted.
    return f && std::any_of(f->cookbook.begin(), f->cookbook.end(), [&](const Menu& m) { return m.id == id; });
}

void TrashController::setOpen(bool open) {
    if (auto* a = animator.Get<engine::Animator>(gameObject)) a->SetBool("open", open);
}

bool TrashController::IsOpen() const {
    auto* a = animator.Get<engine::Animator>(gameObject);
    return a && a->GetBool("open");
}

void TrashController::Trash() {
    // The item is checked here and not again in TrashRoutine, which empties the hand whatever it
    // holds.
    if (!IsTrash(PlayerController::inHand)) return;
    StartCoroutine(TrashRoutine(), "Trash");
}

engine::Routine TrashController::TrashRoutine() {
    engine::Log::Info("Trash");
    // The 2 s freeze outlasts both waits, 0.5 + 0.5 = 1 s.
    ActionController::FreezingForAWhile(2.0f);
    setOpen(true);
    co_await engine::WaitForSecondsRealtime(0.5f);
    if (ActionController* hub = ActionController::Instance())
        SoundManager::Play(gameObject->GetComponent<engine::AudioSource>(), hub->throwSound);
    PlayerAnimation::ThrowItem();
    co_await engine::WaitForSecondsRealtime(0.5f);
    // The slot and PlayerController each keep the held item, so both are set to "Hand".
    if (ProfileSlot* s = DataManager::Slot()) s->InHand = "Hand";
    PlayerController::inHand = "Hand";
    PlayerController::HideItemOnHead();
    if (auto* hud = GameInterfaceManager::Instance()) hud->ResetItemInHand();
    setOpen(false);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::TrashController, "TrashController")
