#pragma once
// SDL2_mixer back end: one mixer channel per audio source, further channels for
// one-shot effects, clips decoded once and kept. A clip plays, in this order:
// its packaged file under resources/Sounds, the installed file the sound table
// gives it, the table's generator recipe, or (a clip the table lacks) a plain
// tone, logged once. A MIDI file plays on the mixer's one music stream, so one
// source at a time plays music from a file: a later source's music takes the
// stream over, and a one-shot of a music clip plays the clip's recipe.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct SoundRecipe;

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

    // What a clip plays from, decoding it on first use: "packaged" (its file
    // under resources/Sounds), "file" (the table's installed file), "music"
    // (the table's MIDI file), "generated" (the table's recipe) or "tone" (no
    // entry); and its length in seconds (0 when the decoder cannot tell).
    struct Sound {
        std::string from;
        std::string file;  // the file decoded, "" for generated sounds
        double seconds = 0.0;
    };
    Sound Describe(const AudioClip& clip);
    // Stops everything and frees every decoded clip: the next play of each
    // asks the sound table, the packages' folders and the soundfont again.
    void Unload();

private:
    MixerAudio() = default;
    struct Loaded {
        Sound sound;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        std::vector<unsigned char> pcm;  // a generated sound's samples, which the chunk points into
    };
    Loaded& load(const AudioClip& clip);
    Mix_Chunk* generated(Loaded& l, const SoundRecipe& recipe, const std::string& seed);
    // The chunk of a clip for a channel: a music clip played as a one-shot is its recipe's sound.
    Mix_Chunk* chunkOf(const AudioClip& clip);
    int channelOf(const AudioSource& source);
    void ensureChannels();
    void haltMusicOf(const AudioSource& source);
    void applyMusicVolume();

    std::map<std::string, Loaded> loaded_;
    std::map<std::string, Loaded> musicShots_;  // music clips played as one-shots: their recipes
    std::map<const AudioSource*, int> channels_;
    std::vector<int> freeChannels_;
    int sourceChannels_ = 0;
    int frequency_ = 44100;
    unsigned short format_ = 0;
    int outChannels_ = 2;
    const AudioSource* musicOwner_ = nullptr;
    float musicVolume_ = 1.0f;
    float listenerVolume_ = 1.0f;
    static constexpr int kOneShotChannels = 16;
};

}  // namespace engine
