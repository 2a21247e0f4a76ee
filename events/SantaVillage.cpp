#include "events/SantaVillage.h"

#include "data/DataManager.h"
#include "shell/MoneyManager.h"
#include "village/NpcControl.h"
#include "village/NpcDialogInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(SantaVillage)

namespace {
using Talk = NpcDialogInterfaceManager::Hooks;
const engine::FillHook fillReward(Talk::SantaVillage_reward, [](engine::GameObject* o) {
    SantaVillage* s = SantaVillage::Of(o);
    return s ? s->reward : 0;
});
const engine::FillHook fillPay(Talk::SantaVillage_AddMoney, [](engine::GameObject* o) {
    // Only a Santa who is there pays: one claim, one payment.
    SantaVillage* s = SantaVillage::Of(o);
    if (s && s->active()) s->AddMoney();
});
// The villager of his object shows only while he is there.
const engine::FillHook fillAway(NpcControl::Hooks::SantaVillage_Away, [](engine::GameObject* o) {
    const SantaVillage* s = SantaVillage::Of(o);
    return s && !s->active();
});
}  // namespace

void SantaVillage::Active() {
    active_ = true;
    for (const auto& f : std::vector(OnActive))
        if (f) f();
}

void SantaVillage::Inactive(bool showParticle) {
    active_ = false;
    for (const auto& f : std::vector(OnInactive))
        if (f) f(showParticle);
}

void SantaVillage::AddMoney() {
    MoneyManager::AddMoney(reward, true);
    DataManager::SetSantaVillageTimeStamp(_cooldownSec);
    Inactive(true);
}

}  // namespace Brindle
