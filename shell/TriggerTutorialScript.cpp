#include "shell/TriggerTutorialScript.h"

#include "engine/physics/Physics.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(TriggerTutorialScript)

TriggerTutorialScript* TriggerTutorialScript::instance = nullptr;

namespace {
void detailButton(bool normal) {
    if (auto* hud = GameInterfaceManager::Instance()) hud->ChangeDetailBT(normal);
}
}  // namespace

// The farmer's collider is named "Player"; this project's scenes name the farmer "Farmer" and tag him "Player".
bool TriggerTutorialScript::isFarmer(const engine::Collider* other) {
    return other && (other->gameObject->name == "Player" || other->CompareTag("Player"));
}

void TriggerTutorialScript::OnTriggerEnter(engine::Collider* other) {
    if (!isFarmer(other) || detailKey.empty()) return;
    instance = this;
    detailButton(false);
    isInTrigger = true;
}

void TriggerTutorialScript::OnTriggerExit(engine::Collider* other) {
    if (!isFarmer(other)) return;
    // Only the zone he leaves gives up the help; a neighbouring zone he already entered keeps it.
    if (instance == this || !instance) {
        instance = nullptr;
        detailButton(true);
    }
    isInTrigger = false;
}

void TriggerTutorialScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace Brindle
