#pragma once
// A sound emitter on an object: one clip at a time, optionally looping, plus
// one-shot effects laid over it.
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioClip clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;
    FIELDS(clip, loop, volume, playOnAwake)

    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    void SetVolume(float v);

    void Start() override;
    void OnDisable() override;
    void OnDetach() override;

    // The object's path of names from its root, as logs and the harness show it.
    std::string objectPath() const;
};

// The scene's ears. Its volume is global: 0 mutes every source, 1 is full.
class AudioListener : public Behaviour {
public:
    FIELDS()
    static float volume();
    static void setVolume(float v);
};

}  // namespace engine
