#pragma once
// The notice board of a locked map area: while the area is locked its gate
// (the warp point) is switched off; the unlock panel opens it. Every change is
// announced through OnChangeState, so that what shows with an area (a villager)
// can follow it.
#include <functional>
#include <map>
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class NoticeWarpPoint : public engine::Behaviour {
public:
    std::string id;  // the area's feature id
    int levelRequire = 0;
    engine::ObjectRef warpPoint;  // may be absent
    bool autoSetActive = true;
    std::string effect;  // the template the unlock panel spawns
    FIELDS(id, levelRequire, warpPoint, autoSetActive, effect)

    // ---- the class-wide announcement: (id, open) ----
    using Listener = std::function<void(const std::string& id, bool open)>;
    static int AddOnChangeState(Listener listener);
    static void RemoveOnChangeState(int handle);
    static void RaiseOnChangeState(const std::string& id, bool open);

    // Whether the area is open: its feature is available or the player bought it.
    static bool IsOpen(const std::string& id);

    void Start() override;
    // Opens the area: the gate on, the change announced, the notice gone.
    void Unlocked();
    // Announces whether the gate is on, changing nothing.
    void CallInvoke();
    engine::GameObject* gate() const { return warpPoint.Resolve(gameObject); }
    static NoticeWarpPoint* Of(engine::GameObject* o) { return o ? o->GetComponent<NoticeWarpPoint>() : nullptr; }

private:
    static inline std::map<int, Listener> listeners_;
    static inline int nextHandle_ = 1;
    // Listeners belong to the scene objects that added them; a world reset drops them all.
    static inline const engine::ClassState resetListeners{"NoticeWarpPoint", [] { listeners_.clear(); }};
};

}  // namespace Brindle
