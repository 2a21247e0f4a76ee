/*
 * Finds a gate's "Point" child, keeps it for later calls, and falls back on the gate's own
 * transform without one.
 */
#include "shell/WarpPoint.h"

#include "engine/core/ComponentRegistry.h"

namespace Brindle {

REGISTER_COMPONENT(WarpPoint)

engine::Transform* WarpPoint::GetWarpPoint() {
    if (!point_)
        for (auto* child : transform().children())
            if (child->gameObject->name == "Point") point_ = child;
    return point_ ? point_ : &transform();
}

}  // namespace Brindle
