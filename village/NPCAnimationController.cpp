/*
 * Registers the component; the poses themselves are inline in the header.
 */
#include "village/NPCAnimationController.h"

namespace Brindle {

REGISTER_COMPONENT(NPCAnimationController)

}  // namespace Brindle
