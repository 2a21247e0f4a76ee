/*
 * Blocks or frees input by moving the panel between height 0 and kParked, leaving the object
 * active; without a RectTransform, Open and Close do nothing.
 */
#include "park/BlockPanelController.h"

#include "data/kit/Extensions.h"
#include "engine/ui/RectTransform.h"

namespace Brindle {

REGISTER_COMPONENT(BlockPanelController)

engine::RectTransform* BlockPanelController::rectTrf() {
    if (!rect_ || !rect_->alive()) rect_ = gameObject->GetComponent<engine::RectTransform>();
    return rect_;
}

void BlockPanelController::Open() {
    if (auto* r = rectTrf()) UIExtensions::SetAnchoredPositionY(*r, 0.0f);
}

void BlockPanelController::Close() {
    if (auto* r = rectTrf()) UIExtensions::SetAnchoredPositionY(*r, kParked);
}

}  // namespace Brindle
