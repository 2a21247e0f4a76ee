/*
 * Subscribes to area announcements while the component lives, and switches its villager when its
 * own area is announced.
 */
#include "village/NPCUnlocker.h"

#include "village/NoticeWarpPoint.h"

namespace Brindle {

REGISTER_COMPONENT(NPCUnlocker)

void NPCUnlocker::Awake() {
    handle_ = NoticeWarpPoint::AddOnChangeState([this](const std::string& id, bool open) { ChangeNPCState(id, open); });
}

void NPCUnlocker::OnDestroy() {
    // The listener captures this, so it must be removed before the component goes.
    if (handle_) NoticeWarpPoint::RemoveOnChangeState(handle_);
    handle_ = 0;
}

void NPCUnlocker::ChangeNPCState(const std::string& id, bool open) {
    if (id != npcID) return;
    if (engine::GameObject* o = npcObject.Resolve(gameObject)) o->SetActive(open);
}

}  // namespace Brindle
