/*
 * Creates name tags from a template and lets other code reach the live controller through a
 * class-wide weak pointer. Awake sets that pointer and OnDestroy clears it, so Instance answers
 * null before the one and after the other. A tag is made under the controller's own transform and
 * handed back already activated.
 */
#include "park/ShowNameUIController.h"

#include "engine/core/Hook.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "park/ParkPlayerController.h"
#include "park/PlayerNameFollow.h"

namespace Brindle {

REGISTER_COMPONENT(ShowNameUIController)

ShowNameUIController* ShowNameUIController::Instance() {
    auto c = instance_.lock();
    if (!c || !c->alive() || !c->gameObject->alive() || c->gameObject->destroyPending()) return nullptr;
    return static_cast<ShowNameUIController*>(c.get());
}

void ShowNameUIController::Awake() { instance_ = weak_from_this(); }

void ShowNameUIController::OnDestroy() {
    // A later controller may have taken the pointer in its own Awake; the test keeps this one from
    // clearing it.
    if (instance_.lock().get() == this) instance_.reset();
}

PlayerNameFollow* ShowNameUIController::ActivePlayerName(const std::string& name, engine::GameObject* target,
                                                         engine::GameObject* rootTarget) {
    engine::GameObject* o = engine::Instantiate(playerNamePF, &transform());
    auto* tag = o ? o->GetComponent<PlayerNameFollow>() : nullptr;
    if (!tag) {
        if (o) engine::World::Get().Destroy(o);
        return nullptr;
    }
    tag->Active(name, target, rootTarget);
    return tag;
}

}  // namespace Brindle
