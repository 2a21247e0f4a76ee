#pragma once
// SDL2_mixer back end: one mixer channel per audio source, further channels for
// one-shot effects, clips decoded once and kept.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace engine {

class MixerAudio : public AudioBackend {
public:
    // The open mixer, or nullptr when the audio device cannot be opened.
    static MixerAudio* Open();

    const char* name() const override { return "mixer"; }
    void Play(AudioSource& source, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(AudioSource& source, const AudioClip& clip, float volume) override;
    void Stop(AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void SetVolume(AudioSource& source, float volume) override;
    void SetListenerVolume(float volume) override;
    void Forget(AudioSource& source) override;

private:
    MixerAudio() = default;
    Mix_Chunk* chunk(const AudioClip& clip);
    Mix_Chunk* tone(const std::string& clipName);
    int channelOf(const AudioSource& source);
    void ensureChannels();

    struct Tone {
        std::vector<unsigned char> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Tone> tones_;
    std::map<const AudioSource*, int> channels_;
    std::vector<int> freeChannels_;
    int sourceChannels_ = 0;
    int frequency_ = 44100;
    unsigned short format_ = 0;
    int outChannels_ = 2;
    static constexpr int kOneShotChannels = 16;
};

}  // namespace engine
