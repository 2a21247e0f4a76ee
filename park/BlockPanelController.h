#pragma once
// A full-screen input blocker: on screen (height 0) it takes every touch,
// parked at height 100000 it takes none.
#include "data/kit/Singleton.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {
class RectTransform;
}

namespace Brindle {

class BlockPanelController : public Singleton<BlockPanelController> {
public:
    FIELDS()
    static constexpr float kParked = 100000.0f;
    void Open();
    void Close();
    engine::RectTransform* rectTrf();

private:
    engine::RectTransform* rect_ = nullptr;
};

}  // namespace Brindle
