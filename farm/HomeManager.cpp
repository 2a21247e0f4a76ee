/*
 * Reads and changes the saved wood count, looking the home profile up anew on each call.
 */
#include "farm/HomeManager.h"

#include "data/DataManager.h"

namespace Brindle {

void HomeManager::AddWood(int wood) {
    if (HomeProfile* home = DataManager::homeProfile()) home->wood += wood;
}

int HomeManager::Wood() {
    const HomeProfile* home = DataManager::homeProfile();
    return home ? home->wood : 0;
}

}  // namespace Brindle
