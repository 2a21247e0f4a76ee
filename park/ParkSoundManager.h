#pragma once
// The park's pool of sound sources for event sounds: each sound takes the
// next source in turn, so that overlapping sounds play side by side.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class AudioSource;
}

namespace Brindle {

enum class HalloweenSfxType { HIT = 0, DESTROYPUMPKIN = 1 };

struct HalloweenSfx {
    engine::AudioClip hit;
    engine::AudioClip destroyPumpkin;
    FIELDS(hit, destroyPumpkin)
};

class ParkSoundManager : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> audioList;
    HalloweenSfx halloweenSfx;
    FIELDS(audioList, halloweenSfx)

    static ParkSoundManager* Instance();
    void Awake() override;
    void OnDestroy() override;

    // An event sound, when the park has a sound manager.
    static void PlaySFX(HalloweenSfxType type);
    void StartPlaySFX(HalloweenSfxType type);
    void PlaySFX(const engine::AudioClip& clip);
    // The next source of the pool, which goes to the end of it; nullptr for an empty pool.
    engine::AudioSource* GetAudioSource();

private:
    static inline std::weak_ptr<engine::Component> instance_;
};

// The park's sky backdrop, laid out for a screen 320 pixels wide: scaled to the device when it starts.
class ParkSkyColourController : public engine::Behaviour {
public:
    FIELDS()
    void Start() override;
};

}  // namespace Brindle
