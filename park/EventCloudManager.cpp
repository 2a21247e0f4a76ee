/*
 * Asks the server about one event and hands the caller a yes or no. Instance finds the manager or
 * creates it, LoadEventData starts the coroutine, and the reply goes through IsOn before the
 * callback gets it.
 */
#include "park/EventCloudManager.h"

#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "online/CloudAuth.h"
#include "online/agents/FireRestCloud.h"
#include "park/NetworkController.h"

namespace Brindle {

REGISTER_COMPONENT(EventCloudManager);

EventCloudManager* EventCloudManager::Instance() {
    if (auto c = instance_.lock(); c && c->alive()) return static_cast<EventCloudManager*>(c.get());
    engine::Transform* parent = nullptr;
    if (NetworkController* network = NetworkController::Instance()) parent = &network->transform();
    return engine::World::Get().CreateObject("EventCloudManager", parent)->AddComponent<EventCloudManager>();
}

// The first live manager keeps the shared pointer; a later one does not take it over, and
// OnDestroy clears it only for its owner.
void EventCloudManager::Awake() {
    if (!instance_.lock()) instance_ = weak_from_this();
}

void EventCloudManager::OnDestroy() {
    if (instance_.lock().get() == this) instance_.reset();
}

void EventCloudManager::LoadEventData(const std::string& eventId, std::function<void(bool)> callback) {
    StartCoroutine(load(eventId, std::move(callback)));
}

// Both parameters are taken by value because the coroutine is still running after the caller's
// arguments are gone.
engine::Routine EventCloudManager::load(std::string eventId, std::function<void(bool)> callback) {
    const std::string path = "/getevent?id=" + engine::net::Http::EscapeURL(eventId);
    const engine::Task<engine::net::HttpResponse> asked = CloudAuth::Send([path] {
        return FireRestCloud::GetWebRequest(path, "GET", std::nullopt, std::nullopt, true);
    });
    const engine::net::HttpResponse r = co_await asked;
    if (callback) callback(IsOn(r.ok, r.body));
}

}  // namespace Brindle
