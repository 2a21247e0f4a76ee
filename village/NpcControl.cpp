/*
 * Runs one villager of a scene: whether it is seen, when its highlight is lit, and what happens
 * when the farmer talks to it or hands it something. Start puts it on the HUD's list, then applies
 * the presence rule, which can be applied again later. A talk or a gift picks its text key through
 * NpcManager and shows the text on the talk panel. The panel keeps a pointer back and turns the
 * villager round again through ResetRotation on its normal close.
 */
#include "village/NpcControl.h"

#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "village/LevelManager.h"
#include "village/NPCAnimationController.h"
#include "village/NpcDialogInterfaceManager.h"
#include "village/NpcManager.h"

namespace Brindle {

REGISTER_COMPONENT(NpcControl)

namespace {
using AC = ActionController;
// The HUD finds the wizard by name among the active objects; his deal is done even when the
// time machine's schedule has just sent him away.
const engine::FillHook fillWizard(GameInterfaceManager::Hooks::NpcControl_RemoveWizard, [](engine::GameObject* o) {
    if (NpcControl* v = NpcControl::Of(o)) {
        v->RemoveWizard();
    } else {
        // With no object found, or one without the component, the same two profile changes as in
        // RemoveWizard are made; there is just nothing to switch off.
        NpcManager::SetGotItem("Wizard");
        NpcManager::SetStandPoint("Wizard", "");
    }
});

GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }

void slideOutForTalk() {
    if (GameInterfaceManager* h = hud()) h->HideInterface();
    if (AC* hub = AC::Instance()) hub->ForceHideDetail();
}
}  // namespace

NpcControl* NpcControl::Of(engine::GameObject* o) { return o ? o->GetComponent<NpcControl>() : nullptr; }

void NpcControl::Awake() { npcCtrl = GetComponent<NPCAnimationController>(); }

void NpcControl::Start() {
    // Listed before UpdateStanding can switch the object off, so that
    // NpcManager::UpdateForTimeMachine still reaches a hidden villager through the HUD's list and
    // can show it again.
    if (GameInterfaceManager* h = hud()) h->AddNpc(gameObject);
    UpdateStanding();
}

void NpcControl::UpdateStanding() {
    bool present = NpcManager::IsPresent(id, engine::SceneManager::GetActiveScene().name);
    // The village Santa comes and goes by his own event: the schedule alone
    // (a time machine's) never brings him back.
    if (Hooks::SantaVillage_Away(gameObject)) present = false;
    gameObject->SetActive(present);
    HideNpcActive();
}

void NpcControl::ShowNpcActive() { AC::ShowHighlight(npcActive.Resolve(gameObject), true); }

void NpcControl::HideNpcActive() { AC::ShowHighlight(npcActive.Resolve(gameObject), false); }

void NpcControl::ShowDialog() {
    NpcDialogInterfaceManager* panel = NpcDialogInterfaceManager::Instance();
    std::string key;
    if (id == "Wizard" || id == "Santa" || id == "Tida") {
        key = NpcManager::MessageKey(id, 0);
        const std::string text = key.empty() ? std::string() : TextManager::GetText(key);
        if (panel) {
            if (id == "Wizard") panel->ShowDialogWizard(text, this);
            else if (id == "Santa") panel->ShowSantaDialog(text, this);
            else panel->ShowDialogTida(text, this);
        }
    } else {
        if (!NpcManager::IsHaveMet(id)) {
            // The key is picked before the mark is set: level 0 is the first meeting. Afterwards
            // TalkLevel gives hearts plus one, so 2 hearts ask for level 3.
            key = NpcManager::MessageKey(id, 0);
            NpcManager::SetHaveMet(id);
        } else {
            key = NpcManager::MessageKey(id, NpcManager::TalkLevel(id));
        }
        const std::string text = key.empty() ? std::string() : TextManager::GetText(key);
        if (panel) panel->ShowDialog(text, NpcManager::Hearts(NpcManager::GetRelationPoint(id)), id, this, false);
    }
    // The panel's show methods clear the key, so it is recorded after them.
    if (panel) panel->SetShownKey(key);
    slideOutForTalk();
    LookAtPlayer();
    isIdle = false;
    if (npcCtrl) npcCtrl->PlayTalk(false);
}

void NpcControl::ShowThankDialog(const std::string& item) {
    slideOutForTalk();
    const int points = NpcManager::GetItemRelationPoint(id, item);
    // Read before the gift's points are added: the panel shows the hearts from before this gift,
    // and the give-back is judged by them.
    const int hearts = NpcManager::Hearts(NpcManager::GetRelationPoint(id));
    NpcDialogInterfaceManager* panel = NpcDialogInterfaceManager::Instance();
    if (NpcManager::IsGotItem(id)) {
        // The item is gone all the same: one gift a day.
        const std::string key = NpcManager::RejectKey(id);
        if (panel) {
            panel->ShowDialog(NpcManager::TextOrNull(key), hearts, id, this, false);
            panel->SetShownKey(key);
        }
    } else {
        NpcManager::SetRelationShip(id, points);
        NpcManager::SetGotItem(id);
        const std::string key = NpcManager::ThankKey(id, points);
        if (panel) {
            panel->ShowDialog(NpcManager::TextOrNull(key), hearts, id, this, true);
            panel->SetShownKey(key);
        }
        if (LevelManager::AddExp("PresentGift"))
            if (GameInterfaceManager* h = hud()) h->ShowLevelUp();
    }
    LookAtPlayer();
    isIdle = false;
    if (npcCtrl) npcCtrl->PlayThank(false);
}

void NpcControl::GiveItem() {
    isIdle = false;
    if (npcCtrl) npcCtrl->PlayGive(false);
}

void NpcControl::LookAtPlayer() {
    // Saved before the early returns, so that ResetRotation has this talk's rotation to go back to
    // even when there is nobody to turn to.
    rot = transform().rotation();
    // The farmer is the object tagged "Player"; the villager keeps its own height.
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player) return;
    const glm::vec3 here = transform().position(), there = player->transform.position();
    // With the farmer straight above, below or on the same spot, the level direction has no length
    // and gives LookAt nothing to aim at.
    if (glm::length(glm::vec2(there.x - here.x, there.z - here.z)) < 1e-4f) return;
    transform().LookAt(glm::vec3(there.x, here.y, there.z));
}

void NpcControl::ResetRotation() { transform().setRotation(rot); }

void NpcControl::RemoveWizard() {
    gameObject->SetActive(false);
    // While this mark stands, IsPresent keeps him away and UpdateStandPoint skips him;
    // NpcManager::ResetGotItem clears it with the next day's step.
    NpcManager::SetGotItem("Wizard");
    NpcManager::SetStandPoint("Wizard", "");
}

}  // namespace Brindle
