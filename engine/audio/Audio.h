#pragma once
// The audio back end behind every AudioSource: SDL2_mixer when the game runs
// with a window, a headless recorder otherwise (tests, scripted replays).
// The listener volume is global and scales everything that plays.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts the clip on the source from its beginning (restarting what played there).
    virtual void Play(AudioSource& source, const AudioClip& clip, bool loop, float volume) = 0;
    // Plays the clip over whatever the source plays; it does not count as the source's playing.
    virtual void PlayOneShot(AudioSource& source, const AudioClip& clip, float volume) = 0;
    virtual void Stop(AudioSource& source) = 0;
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    virtual void SetVolume(AudioSource& source, float volume) = 0;
    virtual void SetListenerVolume(float volume) = 0;
    // The source has left the world.
    virtual void Forget(AudioSource& source) = 0;
};

// What the headless back end heard, in order.
struct AudioEvent {
    std::string object;  // path of the source's object
    std::string kind;    // "play", "oneshot", "stop"
    std::string clip;
    bool loop = false;
    double time = 0.0;   // real seconds since start
};

class Audio {
public:
    // The back end in use. Without a choice made it is the mixer when the run
    // has a window and the mixer opens, else the headless one.
    static AudioBackend& Backend();
    static void UseHeadless();
    // Opens SDL2_mixer; false (and the headless back end stays) when it cannot.
    static bool UseMixer();
    static bool usingMixer();

    // Headless only: what played so far; empty under the mixer.
    static const std::vector<AudioEvent>& Events();
    static void ClearEvents();

    // Back to the headless back end, nothing recorded, listener volume 1.
    static void Reset();
};

}  // namespace engine
