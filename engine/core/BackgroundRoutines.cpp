/*
 * Runs routines on one kept object, found again through a weak pointer and replaced when it is
 * gone, dead or inactive.
 */
#include "engine/core/BackgroundRoutines.h"

#include <memory>

#include "engine/core/ClassState.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace {
class BackgroundHost : public Behaviour {};

// Weak, so this pointer does not keep a destroyed host's component in memory.
std::weak_ptr<Component> host;
const ClassState resetHost("BackgroundRoutines", [] { host.reset(); });

Behaviour* hostBehaviour() {
    if (auto c = host.lock(); c && c->alive() && c->gameObject && c->gameObject->alive() &&
                              c->gameObject->activeInHierarchy())
        return static_cast<Behaviour*>(c.get());
    GameObject* o = World::Get().CreateObject("BackgroundRoutines");
    World::Get().DontDestroyOnLoad(o);
    auto* b = o->AddComponent<BackgroundHost>();
    host = b->weak_from_this();
    return b;
}
}  // namespace

Coroutine BackgroundRoutines::Start(Routine routine, const std::string& name) {
    return hostBehaviour()->StartCoroutine(std::move(routine), name);
}

}  // namespace engine
