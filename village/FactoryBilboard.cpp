/*
 * Switches its object off at Start while the factory's flag reads "false", as it also does without
 * a row.
 */
#include "village/FactoryBilboard.h"

#include "village/GameUnlockSystem.h"

namespace Brindle {

REGISTER_COMPONENT(FactoryBilboard)

void FactoryBilboard::Start() {
    if (GameUnlockSystem::GetAvailable("FactoryUnlocked") == "false") gameObject->SetActive(false);
}

}  // namespace Brindle
