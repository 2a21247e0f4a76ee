#pragma once
// A villager in the scene: registers with the HUD, shows itself only where
// and when its schedule puts it (NpcManager::IsPresent), lights its
// highlight while the farmer can act on it, talks and takes gifts through
// the talk panel (NpcDialogInterfaceManager), and turns to the farmer while
// it does.
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class NPCAnimationController;

class NpcControl : public engine::Behaviour {
public:
    // ---- the villager's call up into the events (engine/core/Hook.h) ----
    struct Hooks {
        // The object is the village Santa and he is away: his event, not the schedule, brings him.
        static inline engine::Hook<bool(engine::GameObject*)> SantaVillage_Away{"SantaVillage.Away"};
    };

    std::string id;
    engine::ObjectRef npcActive;  // the highlight, off until the farmer can act on the villager
    FIELDS(id, npcActive)

    NPCAnimationController* npcCtrl = nullptr;
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    bool isIdle = true;

    void Awake() override;
    void Start() override;

    // The presence rule applied again; the highlight off.
    void UpdateStanding();
    void ShowNpcActive();
    void HideNpcActive();
    // Talk.
    void ShowDialog();
    // A gift: the action controller has already taken the item from the hand.
    void ShowThankDialog(const std::string& item);
    // The give-back pose.
    void GiveItem();
    // Turns to the farmer, kept level; ResetRotation turns back.
    void LookAtPlayer();
    void ResetRotation();
    // The wizard's deal is done: he leaves until a later day.
    void RemoveWizard();

    static NpcControl* Of(engine::GameObject* o);

private:
    void afterTalk();
};

}  // namespace Brindle
