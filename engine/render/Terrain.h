#pragma once
// A landscape ground's detail settings. The ground itself is drawn by its own
// renderers; these are the knobs the quality level turns: how coarse the
// height map may be drawn, how much error in pixels it may show and how dense
// its small detail objects (grass tufts, pebbles) are.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {

class Terrain : public Behaviour {
public:
    int heightmapMaximumLOD = 0;
    float heightmapPixelError = 5.0f;
    float detailObjectDensity = 1.0f;
    FIELDS(heightmapMaximumLOD, heightmapPixelError, detailObjectDensity)

    // The scene's terrain: the first active and enabled one; nullptr when none.
    static Terrain* activeTerrain();
};

}  // namespace engine
