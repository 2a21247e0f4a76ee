/*
 * Keeps a weak reference to the current controller and passes the followed object and the other
 * players' markers on to the engine minimap, which is resolved anew at each call. Without a
 * minimap the target calls do nothing and a marker request gives null.
 */
#include "park/MinimapController.h"

#include "engine/core/Hook.h"
#include "engine/core/World.h"
#include "engine/ui/Minimap.h"
#include "park/ParkPlayerController.h"

namespace Brindle {

REGISTER_COMPONENT(MinimapController)

MinimapController* MinimapController::Instance() {
    auto c = instance_.lock();
    if (c && c->alive() && c->gameObject->alive() && !c->gameObject->destroyPending())
        return static_cast<MinimapController*>(c.get());
    MinimapController* found = engine::FindObjectOfType<MinimapController>();
    if (found) instance_ = found->weak_from_this();
    return found;
}

void MinimapController::Awake() { instance_ = weak_from_this(); }

void MinimapController::OnDestroy() {
    // Only the registered controller clears the reference, so one destroyed after its successor's
    // Awake leaves the successor registered.
    if (instance_.lock().get() == this) instance_.reset();
}

engine::Minimap* MinimapController::map() const { return minimap.Get<engine::Minimap>(gameObject); }

void MinimapController::SetMainTarget(engine::GameObject* playerObj) {
    if (engine::Minimap* m = map()) {
        m->SetTarget(playerObj);
        m->SetCompassSource(playerObj);
    }
}

engine::GameObject* MinimapController::SetAnotherPlayer(engine::GameObject* other) {
    engine::Minimap* m = map();
    return m ? m->AddMarker(other, kMarkerSize, anotherPlayerColor, anotherPlayerSpr) : nullptr;
}

}  // namespace Brindle
