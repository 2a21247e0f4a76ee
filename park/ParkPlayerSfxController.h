#pragma once
// The avatar's sounds on its own audio source: an emote's voice 1 s after the
// emote starts (a later sound or the footsteps cancel it), and the looping
// footsteps.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace Brindle {

class ParkPlayerSfxController : public engine::Behaviour {
public:
    // Index into sfxList: male emotes even, female odd, then the footsteps.
    enum ParkPlayerSfxAction {
        FEMO1 = 1, FEMO2 = 3, FEMO3 = 5, FEMO4 = 7, FEMO5 = 9,
        MEMO1 = 0, MEMO2 = 2, MEMO3 = 4, MEMO4 = 6, MEMO5 = 8,
        WALK = 10,
    };

    std::vector<engine::AudioClip> sfxList;
    FIELDS(sfxList)

    void Awake() override;
    // Stops what plays and plays the clip 1 s later, once.
    void PlaySFX(ParkPlayerSfxAction action);
    void InvokeSFX();
    // Starts the clip at once (looping when asked), unless it already loops.
    void PlayWalk(ParkPlayerSfxAction action, bool loop);
    // Stops the footsteps only.
    void StopWalkSound();
    engine::AudioSource* audioSource() const;

private:
    const engine::AudioClip* clip(ParkPlayerSfxAction action) const;
};

}  // namespace Brindle
