/*
 * Registers the seasonal event hook with the engine's component registry.
 */
#include "park/PlayerEventController.h"

namespace Brindle {

REGISTER_COMPONENT(PlayerEventController)

}  // namespace Brindle
