/*
 * Turns the device's processor count and graphics memory into a quality level, hands it to the
 * platform, and keeps each loaded scene's terrain in step with it. The first copy to start claims
 * the static instance, picks the level once, then applies the terrain numbers at once and again
 * from a scene-loaded handler. The static methods share state only through that instance, so it
 * has to be set before the level is picked. TerrainQuality works apart from this and adjusts only
 * its own object.
 */
#include "shell/QualityManager.h"

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Terrain.h"

namespace Brindle {

REGISTER_COMPONENT(QualityManager)
REGISTER_COMPONENT(TerrainQuality)

void QualityManager::DetermineLevel(const QualityConfig* config) {
    const int p = engine::Device::processorCount();
    const int m = engine::Device::graphicsMemorySize();
    int level = 0;
    if (config)
        for (const HardwardLevel& row : config->levels) {
            // Stops at the first row the device misses, so rows must run from weakest to
            // strongest. With rows needing 2 processors and 500 memory (Index 1), then 4 and 1000
            // (Index 2), a device with 4 and 600 keeps level 1.
            if (p < row.ProcesserCount || m < row.GraphicMemory) break;
            level = row.Index;
        }
    if (instance) instance->determinedLevel = level;
    engine::QualitySettings::SetQualityLevel(level);
}

bool QualityManager::TerrainSettings(int level, int& maxLOD, float& pixelError, float& detailDensity) {
    switch (level) {
        case 0:
        case 1: maxLOD = 1, pixelError = 200, detailDensity = 0; return true;
        case 2: maxLOD = 0, pixelError = 150, detailDensity = 0.25f; return true;
        case 3: maxLOD = 0, pixelError = 100, detailDensity = 0.5f; return true;
        case 4: maxLOD = 0, pixelError = 50, detailDensity = 0.75f; return true;
        case 5: maxLOD = 0, pixelError = 0, detailDensity = 1; return true;
        // The outputs stay untouched here, and SetTerrainQuality then leaves the terrain as the
        // scene has it.
        default: return false;
    }
}

void QualityManager::SetTerrainQuality() {
    engine::Terrain* terrain = engine::Terrain::activeTerrain();
    if (!terrain) return;
    const int level = instance ? instance->determinedLevel : engine::QualitySettings::GetQualityLevel();
    int lod = 0;
    float error = 0, density = 0;
    if (!TerrainSettings(level, lod, error, density)) return;
    terrain->heightmapMaximumLOD = lod;
    terrain->heightmapPixelError = error;
    terrain->detailObjectDensity = density;
}

void QualityManager::DebugInfo() {
    using engine::Device;
    engine::Log::Info("deviceModel=" + Device::deviceModel());
    engine::Log::Info("operatingSystem=" + Device::operatingSystem());
    engine::Log::Info("graphicsMemorySize=" + std::to_string(Device::graphicsMemorySize()));
    engine::Log::Info("processorCount=" + std::to_string(Device::processorCount()));
    engine::Log::Info("systemMemorySize=" + std::to_string(Device::systemMemorySize()));
    engine::Log::Info("The game will be running at quality level " +
                      std::to_string(engine::QualitySettings::GetQualityLevel()));
}

void QualityManager::Start() {
    // A later copy returns before it registers a handler, so the level is not picked again.
    if (instance && instance != this) {
        SetEnabled(false);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
    DetermineLevel(DataManager::qualityConfig);
    SetTerrainQuality();
    sceneLoaded_ = engine::SceneManager::AddSceneLoaded([](const engine::Scene&) { SetTerrainQuality(); });
}

void QualityManager::OnDestroy() {
    // A switched-off duplicate must not clear the kept instance or remove a handler it never
    // added.
    if (instance != this) return;
    instance = nullptr;
    engine::SceneManager::RemoveSceneLoaded(sceneLoaded_);
}

void TerrainQuality::Start() {
    if (auto* terrain = GetComponent<engine::Terrain>()) {
        terrain->heightmapPixelError = static_cast<float>(maxError);
        terrain->detailObjectDensity = 0.0f;
    }
    if (engine::GameObject* deco = expensiveDecoration.Resolve(gameObject)) deco->SetActive(false);
}

}  // namespace Brindle
