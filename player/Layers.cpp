#include "player/Layers.h"

#include "engine/physics/Physics.h"

namespace Brindle {

namespace {
// The facility layers carry the facilities' names, as scenes and the touch step know them.
[[maybe_unused]] const bool named = [] {
    engine::LayerMask::SetLayerName(Layers::Fridge, "Fridge");
    engine::LayerMask::SetLayerName(Layers::ExerciseMachine, "ExerciseMachine");
    engine::LayerMask::SetLayerName(Layers::SeasoningCupboard, "SeasoningCupboard");
    engine::LayerMask::SetLayerName(Layers::Kitchenware, "Kitchenware");
    return true;
}();
}  // namespace

}  // namespace Brindle
