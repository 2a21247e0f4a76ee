/*
 * Keeps a ring of ready-made particle objects per pumpkin type and replays one for a hit. Start
 * fills the rings with children of this object; ShowPumpkinHit takes the front entry, sends it to
 * the back and places it, and Burst plays it and times its stop. The rings hold weak pointers, so
 * code that uses an entry must first check that the object is still alive.
 */
#include "park/ParkHalloweenParticleController.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace Brindle {

REGISTER_COMPONENT(ParkHalloweenParticleController)

void ParkHalloweenParticleController::Start() {
    makePool(PumpkinType::NORMAL, normalPumpkinPrefab);
    makePool(PumpkinType::BOSS, bossPumpkinPrefab);
}

void ParkHalloweenParticleController::makePool(PumpkinType type, const std::string& prefab) {
    auto& list = pumpkinTypeToParticleListDict[type];
    list.clear();
    if (prefab.empty()) return;
    for (int i = 0; i < kPoolSize; ++i) {
        engine::GameObject* effect = engine::Instantiate(prefab, &transform());
        // A failed copy ends the filling and leaves a shorter or empty ring, which ShowPumpkinHit
        // accepts.
        if (!effect) return;
        effect->transform.setPosition(glm::vec3(0.0f, kParkedHeight, 0.0f));
        list.push_back(effect->weak());
    }
}

std::vector<engine::GameObject*> ParkHalloweenParticleController::Effects(PumpkinType type) const {
    std::vector<engine::GameObject*> out;
    if (auto it = pumpkinTypeToParticleListDict.find(type); it != pumpkinTypeToParticleListDict.end())
        for (const auto& w : it->second)
            if (auto o = w.lock(); o && o->alive()) out.push_back(o.get());
    return out;
}

void ParkHalloweenParticleController::ShowPumpkinHit(PumpkinType type, const glm::vec3& position) {
    auto it = pumpkinTypeToParticleListDict.find(type);
    if (it == pumpkinTypeToParticleListDict.end() || it->second.empty()) return;
    auto& list = it->second;
    // The ring turns before the entry is tested: A B C D E becomes B C D E A. A dead entry thus
    // costs one burst and doesn't block the hits after it.
    std::weak_ptr<engine::GameObject> first = list.front();
    list.erase(list.begin());
    list.push_back(first);
    auto effect = first.lock();
    if (!effect || !effect->alive()) return;
    effect->transform.setPosition(position + glm::vec3(0.0f, 0.5f, 0.0f));
    if (auto* p = effect->GetComponent<engine::ParticleSystem>()) Burst(p, this);
}

void ParkHalloweenParticleController::Burst(engine::ParticleSystem* effect, engine::Behaviour* runner) {
    if (!effect) return;
    // A reused effect may still show particles of its previous burst.
    effect->Clear();
    effect->Play();
    std::weak_ptr<engine::Component> weak = effect->weak_from_this();
    if (!runner) return;
    // The timer holds a weak pointer, as the effect may be destroyed before the 0.25 seconds are
    // over.
    runner->Invoke("", kBurstSeconds, [weak] {
        if (auto c = weak.lock(); c && c->alive()) static_cast<engine::ParticleSystem*>(c.get())->Stop();
    });
}

}  // namespace Brindle
