/*
 * Start hides the villager and asks the cloud for the event's state once; the answer comes back
 * through CheckEventCallback, which shows or hides him. Awake publishes the component in a weak
 * static that Instance reads back. The villager is resolved in Start and kept as a weak handle, so
 * later uses go through villager(), which gives nullptr once he is gone.
 */
#include "park/ParkChineseNewYearManager.h"

#include "engine/base/Log.h"
#include "park/EventCloudManager.h"

namespace Brindle {

REGISTER_COMPONENT(ParkChineseNewYearManager)

ParkChineseNewYearManager* ParkChineseNewYearManager::Instance() {
    auto c = instance_.lock();
    return c && c->alive() ? static_cast<ParkChineseNewYearManager*>(c.get()) : nullptr;
}

engine::GameObject* ParkChineseNewYearManager::villager() const {
    auto o = npc_.lock();
    return o && o->alive() && !o->destroyPending() ? o.get() : nullptr;
}

void ParkChineseNewYearManager::Awake() { instance_ = weak_from_this(); }

void ParkChineseNewYearManager::Start() {
    // Hidden before anything is asked: the event is off until the cloud says otherwise.
    if (engine::GameObject* o = arpaeNpc.Resolve(gameObject)) npc_ = o->weak();
    else engine::Log::Warning("ParkChineseNewYearManager: no villager at '" + arpaeNpc.path + "'");
    if (engine::GameObject* o = villager()) o->SetActive(false);
    std::weak_ptr<engine::Component> self = weak_from_this();
    EventCloudManager::Instance()->LoadEventData(cnyEventId, [self](bool isActive) {
        // The answer may come after the player left the park.
        if (auto c = self.lock(); c && c->alive()) static_cast<ParkChineseNewYearManager*>(c.get())->CheckEventCallback(isActive);
    });
}

void ParkChineseNewYearManager::OnDestroy() {
    // The slot is cleared only while it names this component, so another manager that registered
    // in its own Awake stays reachable.
    if (Instance() == this) instance_.reset();
}

void ParkChineseNewYearManager::CheckEventCallback(bool isActive) {
    answered_ = true;
    if (engine::GameObject* o = villager()) o->SetActive(isActive);
}

}  // namespace Brindle
