/*
 * Swaps a locked area's notice for its gate and announces the gate's state by area id. Start
 * applies the saved state, Unlocked makes the switch during play, and CallInvoke repeats the
 * current state for listeners.
 */
#include "village/NoticeWarpPoint.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "village/GameUnlockSystem.h"
#include "village/UnlockMapInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(NoticeWarpPoint)

int NoticeWarpPoint::AddOnChangeState(Listener listener) {
    // Handles only count up, so an old one cannot remove a newer listener.
    listeners_[nextHandle_] = std::move(listener);
    return nextHandle_++;
}

void NoticeWarpPoint::RemoveOnChangeState(int handle) { listeners_.erase(handle); }

void NoticeWarpPoint::RaiseOnChangeState(const std::string& id, bool open) {
    auto copy = listeners_;  // a listener may remove itself
    for (auto& [handle, l] : copy)
        if (l) l(id, open);
}

bool NoticeWarpPoint::IsOpen(const std::string& id) {
    // Either record is enough: the feature's flag or the id in the slot's own list.
    if (GameUnlockSystem::GetAvailable(id) == "true") return true;
    const ProfileSlot* s = DataManager::Slot();
    return s && std::find(s->features.begin(), s->features.end(), id) != s->features.end();
}

void NoticeWarpPoint::Start() {
    if (!autoSetActive) return;
    // An open area only loses its notice; the gate is left as it stands and nothing is announced.
    if (IsOpen(id)) {
        gameObject->SetActive(false);
        return;
    }
    if (engine::GameObject* g = gate()) {
        g->SetActive(false);
        RaiseOnChangeState(id, false);
    }
}

void NoticeWarpPoint::Unlocked() {
    if (engine::GameObject* g = gate()) {
        // Switched before the announcement, so listeners find the gate already in its new state.
        g->SetActive(true);
        RaiseOnChangeState(id, true);
    }
    gameObject->SetActive(false);
}

void NoticeWarpPoint::CallInvoke() {
    if (engine::GameObject* g = gate()) RaiseOnChangeState(id, g->activeSelf());
}


}  // namespace Brindle
