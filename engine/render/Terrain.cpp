/*
 * Registers the Terrain component; each lookup searches the instances again, with nothing cached
 * here.
 */
#include "engine/render/Terrain.h"

#include "engine/core/World.h"

namespace engine {

REGISTER_COMPONENT(Terrain)

Terrain* Terrain::activeTerrain() {
    for (auto* t : FindObjectsOfType<Terrain>())
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

}  // namespace engine
