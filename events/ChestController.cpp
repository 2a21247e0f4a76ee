/*
 * A talk with the chest runs as one coroutine: ShowDialog starts it, it clears the HUD, lets Open
 * decide the outcome, and gives the text for the returned key to the villagers' talk box. What has
 * happened so far lives in two flags of the save slot, which Open changes and Start reads to put
 * an already opened chest into its open pose. Open may switch the diamond on; the talk box's
 * callback switches it off again.
 */
#include "events/ChestController.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "village/NpcDialogInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(ChestController)

ChestController* ChestController::Of(engine::GameObject* o) {
    if (!o) return nullptr;
    if (auto* c = o->GetComponent<ChestController>()) return c;
    return o->GetComponentInParent<ChestController>();
}

void ChestController::Start() {
    animator = gameObject->GetComponentInChildren<engine::Animator>(true);
    HideActive();
    const ProfileSlot* s = DataManager::Slot();
    if (s && s->IsOpenChestToday != 0) trigger("openIdle");
    HideDiamond();
}

void ChestController::trigger(const std::string& name) {
    lastTrigger = name;
    if (animator) animator->SetTrigger(name);
}

void ChestController::ShowDialog() { StartCoroutine(OpenChestAnimation(), "OpenChestAnimation"); }

std::string ChestController::Open(float draw) {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return "Chest_Empty";
    // The introduction uses up this talk but not the day: IsOpenChestToday stays 0, so the next
    // talk opens the chest.
    if (s->IsOpenChestTheFirstTime == 0) {
        s->IsOpenChestTheFirstTime = 1;
        return "Chest_Intro";
    }
    if (s->IsOpenChestToday != 0) return "Chest_Empty";
    trigger("open");
    s->IsOpenChestToday = 1;
    // The comparison is strict: a draw of 0.05 pays one diamond, 0.1 pays none. The day is spent
    // either way, since its flag is already set.
    if (draw < kDiamondChance) {
        s->Diamond += 1;
        if (engine::GameObject* d = diamondObj.Resolve(gameObject)) d->SetActive(true);
        return "Chest_Gift";
    }
    return "Chest_Empty";
}

engine::Routine ChestController::OpenChestAnimation() {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->HideInterfaceWithoutTimeScale();
    if (ActionController* hub = ActionController::Instance()) hub->ForceHideDetail();
    const ProfileSlot* s = DataManager::Slot();
    // Read before Open, which changes both flags. Only a talk that really opens the chest waits a
    // second before its words.
    const bool opening = s && s->IsOpenChestTheFirstTime != 0 && s->IsOpenChestToday == 0;
    shownKey = Open(engine::Random::value());
    if (opening) co_await engine::WaitForSeconds(1.0f);
    // Paused only while a talk box is up to be closed.
    if (NpcDialogInterfaceManager* talk = NpcDialogInterfaceManager::Instance()) {
        talk->ShowChestDialog(TextManager::GetText(shownKey), [this] { HideDiamond(); });
        engine::Time::timeScale = 0.0f;
    }
}

void ChestController::ShowActive() {
    if (engine::GameObject* o = activeRen.Resolve(gameObject)) o->SetActive(true);
}

void ChestController::HideActive() {
    if (engine::GameObject* o = activeRen.Resolve(gameObject)) o->SetActive(false);
}

void ChestController::HideDiamond() {
    if (engine::GameObject* d = diamondObj.Resolve(gameObject)) d->SetActive(false);
}

bool ChestController::DiamondShown() const {
    engine::GameObject* d = diamondObj.Resolve(gameObject);
    return d && d->activeSelf();
}

}  // namespace Brindle
