/*
 * Shows a pumpkin from a shared record and takes hits off it until it falls. Active binds the
 * group and the record and switches the object on. OnDamage lowers the hit points in that record,
 * and at 0 or below it plays the sound and burst, tells the group and hides the object through
 * InActive.
 */
#include "park/PumpkinScript.h"

#include "data/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "park/ParkDataManager.h"
#include "park/ParkHalloweenParticleController.h"
#include "park/ParkSoundManager.h"
#include "park/SpawnPumpkinController.h"

namespace Brindle {

REGISTER_COMPONENT(PumpkinScript)

SpawnPumpkinController* PumpkinScript::main() const {
    auto c = main_.lock();
    return c && c->alive() ? static_cast<SpawnPumpkinController*>(c.get()) : nullptr;
}

engine::Animator* PumpkinScript::anim() {
    // Looked up on first use, and again if the cached animator has died.
    if (auto c = anim_.lock(); c && c->alive()) return static_cast<engine::Animator*>(c.get());
    engine::Animator* a = GetComponentInChildren<engine::Animator>(true);
    if (a) anim_ = a->weak_from_this();
    return a;
}

void PumpkinScript::Active(SpawnPumpkinController* group, std::shared_ptr<PumpkinData> record) {
    main_ = group ? group->weak_from_this() : std::weak_ptr<engine::Component>();
    isActive = true;
    // A null record keeps the one already held.
    if (record) data = std::move(record);
    transform().setPosition(data->position);
    gameObject->SetActive(true);
}

int PumpkinScript::OnDamage(int damage) {
    if (engine::Animator* a = anim()) a->SetTrigger("hit");
    if (auto* p = hitParticle.Get<engine::ParticleSystem>(gameObject))
        ParkHalloweenParticleController::Burst(p, this);
    data->hp -= damage;
    // Damage may overshoot: 3 points less a hit of 5 gives -2, which counts as fallen and is
    // returned as it is.
    if (data->hp <= 0) {
        ParkSoundManager::PlaySFX(HalloweenSfxType::DESTROYPUMPKIN);
        if (type == PumpkinType::NORMAL) {
            ParkDataManager::AddCoin(rewardCoin);
            DataManager::SaveProfile();
        }
        if (auto* bursts = ParkHalloweenParticleController::Instance())
            bursts->ShowPumpkinHit(type, transform().position());
        if (SpawnPumpkinController* group = main()) group->InActive(this);
        // Virtual, so a derived pumpkin can leave the scene in its own way.
        InActive();
    }
    return data->hp;
}

void PumpkinScript::InActive() {
    gameObject->SetActive(false);
    isActive = false;
}

}  // namespace Brindle
