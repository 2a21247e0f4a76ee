#pragma once
// One graphics quality level per run, chosen from the device's processors and
// graphics memory by the design table QualityConfig, and the detail of every
// scene's landscape ground set from it. The run-wide copy starts in the boot
// scene (after the registry has read the tables) and stays; later copies
// switch themselves off.
#include "data/records/ServiceConfigs.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Terrain;
}

namespace Brindle {

class QualityManager : public engine::Behaviour {
public:
    int determinedLevel = 0;

    static inline QualityManager* instance = nullptr;

    // The level of the last row of an unbroken run of rows, from the top, that
    // the device satisfies; 0 when it fails the first. Applied to the platform.
    static void DetermineLevel(const QualityConfig* config);
    // The level's ground settings on the current scene's terrain, when it has one.
    static void SetTerrainQuality();
    // The ground settings of a level; false for a level the table has no row for.
    static bool TerrainSettings(int level, int& maxLOD, float& pixelError, float& detailDensity);
    static void DebugInfo();

    void Start() override;
    void OnDestroy() override;

private:
    int sceneLoaded_ = 0;
};

// On a landscape ground: its own pixel error, no detail objects and, when set,
// its costly decoration switched off, when its scene starts.
class TerrainQuality : public engine::Behaviour {
public:
    engine::ObjectRef expensiveDecoration;
    int maxError = 200;
    int minError = 5;
    FIELDS(expensiveDecoration, maxError, minError)

    void Start() override;
};

}  // namespace Brindle
