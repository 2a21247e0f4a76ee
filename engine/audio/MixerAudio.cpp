/*
 * Plays sources through SDL2_mixer. A clip is resolved once by name into a decoded chunk, a MIDI
 * tune or generated samples, and kept until Unload. Each source that plays gets its own channel
 * from a reserved range at the front, while one-shots share the channels behind it. The mixer has
 * a single music stream, so musicOwner_ notes which source holds it, and the calls on a source
 * have to look after both that stream and its channel.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MidiFile.h"
#include "engine/audio/Sounds.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Maps 0 .. 1 to the mixer's 0 .. 128, so 0.5 becomes 64. The clamp matters below zero too:
// SDL_mixer takes a negative volume as a query and changes nothing.
int mixVolume(float v) {
    if (v < 0.0f) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}
}  // namespace

MixerAudio* MixerAudio::Open() {
    // Only a success is remembered, so a failed open is tried again on the next call.
    static MixerAudio* opened = nullptr;
    if (opened) return opened;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MID);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: the mixer did not open: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto* m = new MixerAudio();  // lives for the run, as the audio device does
    // The device may not have opened exactly as asked; clip lengths and generated samples are
    // computed from what is read back here.
    Mix_QuerySpec(&m->frequency_, &m->format_, &m->outChannels_);
    Mix_AllocateChannels(kOneShotChannels);
    opened = m;
    return m;
}

MixerAudio::Loaded& MixerAudio::load(const AudioClip& clip) {
    if (auto it = loaded_.find(clip.name); it != loaded_.end()) return it->second;
    // The entry exists from the first attempt on, so a clip that falls back to a generated sound
    // is neither searched for nor warned about again until Unload.
    Loaded& l = loaded_[clip.name];
    auto decode = [&](const std::string& file, const char* from) {
        l.chunk = Mix_LoadWAV(file.c_str());
        if (!l.chunk) {
            Log::Warning("Audio: cannot decode " + file + ": " + Mix_GetError());
            return false;
        }
        // Size over bytes a second in the output format: at 44100 Hz, stereo, 16 bits that is
        // 176400, so 352800 bytes last 2 s.
        l.sound = {from, file, static_cast<double>(l.chunk->alen) / (frequency_ * outChannels_ * (SDL_AUDIO_BITSIZE(format_) / 8))};
        return true;
    };
    // Sources are tried in order: the packaged file, the table entry's installed file, then its
    // recipe. A file that fails to decode falls through to the next.
    if (std::string file = clip.File(); !file.empty() && decode(file, "packaged")) return l;
    SoundEntryPtr entry = Sounds::Find(clip.name);
    if (!entry) {
        Log::Warning("sound '" + clip.name + "': no file and no entry in the sound table (" + Sounds::kFile +
                     ".json): a plain tone plays");
        generated(l, SoundRecipe{"tone"}, clip.name);
        l.sound.from = "tone";
        return l;
    }
    if (std::string file = entry->InstalledFile(); !file.empty()) {
        if (!entry->IsMidi()) {
            if (decode(file, "file")) return l;
        } else if (std::string font = Sounds::SoundFont(); !font.empty()) {
            // MIDI needs instruments: the soundfont of the setting, read as the tune is.
            Mix_SetSoundFonts(font.c_str());
            if ((l.music = Mix_LoadMUS(file.c_str()))) {
                // The MIDI decoders cannot tell a length: the file's own notes do.
                double seconds = Mix_MusicDuration(l.music);
                l.sound = {"music", file, seconds > 0.0 ? seconds : std::max(0.0, MidiSeconds(file))};
                return l;
            }
            Log::Warning("Audio: cannot decode " + file + ": " + Mix_GetError());
        }
    }
    // Reached when no file is installed, when decoding failed, or when a MIDI file has no
    // soundfont to play with.
    generated(l, entry->recipe, clip.name);
    return l;
}

// Renders the recipe at the device's rate and writes each mono sample once per output channel, in
// the device's sample format.
Mix_Chunk* MixerAudio::generated(Loaded& l, const SoundRecipe& recipe, const std::string& seed) {
    std::vector<float> samples = SoundGenerator::Make(recipe, seed, frequency_);
    bool isFloat = SDL_AUDIO_ISFLOAT(format_);
    int sampleBytes = SDL_AUDIO_BITSIZE(format_) / 8;
    l.pcm.assign(samples.size() * outChannels_ * sampleBytes, 0);
    unsigned char* out = l.pcm.data();
    for (float s : samples) {
        for (int ch = 0; ch < outChannels_; ++ch) {
            if (isFloat && sampleBytes == 4) {
                std::memcpy(out, &s, 4);
            } else if (sampleBytes == 2) {
                auto v = static_cast<int16_t>(s * 32767.0f);
                // Flipping the top bit turns signed into unsigned: silence moves from 0 to 0x8000,
                // the middle of the range.
                if (!SDL_AUDIO_ISSIGNED(format_)) v = static_cast<int16_t>(static_cast<uint16_t>(v) ^ 0x8000u);
                std::memcpy(out, &v, 2);  // native order: the mixer was opened in the system's order
            } else if (sampleBytes == 1) {
                auto v = static_cast<int8_t>(s * 127.0f);
                *out = SDL_AUDIO_ISSIGNED(format_) ? static_cast<unsigned char>(v) : static_cast<unsigned char>(v + 128);
            }
            out += sampleBytes;
        }
    }
    // The chunk points into l.pcm without copying, so pcm must not be resized or freed while the
    // chunk is in use. An empty rendering gives a null chunk, which the play calls skip.
    l.chunk = l.pcm.empty() ? nullptr : Mix_QuickLoad_RAW(l.pcm.data(), static_cast<Uint32>(l.pcm.size()));
    l.sound = {"generated", "", static_cast<double>(samples.size()) / frequency_};
    return l.chunk;
}

Mix_Chunk* MixerAudio::chunkOf(const AudioClip& clip) {
    Loaded& l = load(clip);
    if (!l.music) return l.chunk;
    // A one-shot cannot take the music stream: the clip's recipe plays instead.
    Loaded& shot = musicShots_[clip.name];
    // Rendered on first use and kept apart from loaded_, where the same name still holds the tune
    // for Play.
    if (!shot.chunk) {
        SoundEntryPtr entry = Sounds::Find(clip.name);
        generated(shot, entry ? entry->recipe : SoundRecipe{"tone"}, clip.name);
    }
    return shot.chunk;
}

MixerAudio::Sound MixerAudio::Describe(const AudioClip& clip) { return load(clip).sound; }

void MixerAudio::Unload() {
    // All sound stops before its memory is freed. The sources keep their channels, and their next
    // Play loads the clip afresh.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    musicOwner_ = nullptr;
    for (auto* clips : {&loaded_, &musicShots_}) {
        for (auto& [name, l] : *clips) {
            if (l.chunk) Mix_FreeChunk(l.chunk);  // a generated chunk's samples are its pcm, freed with it
            if (l.music) Mix_FreeMusic(l.music);
        }
        clips->clear();
    }
}

void MixerAudio::ensureChannels() {
    // Allocation comes first because the mixer cannot reserve more channels than exist. With 3
    // source channels, 0 to 2 are reserved and a one-shot's search starts at 3.
    Mix_AllocateChannels(sourceChannels_ + kOneShotChannels);
    Mix_ReserveChannels(sourceChannels_);
}

// A source gets its channel on its first Play and keeps it until Forget; returned channels are
// reused before the range grows.
int MixerAudio::channelOf(const AudioSource& source) {
    if (auto it = channels_.find(&source); it != channels_.end()) return it->second;
    int ch;
    if (!freeChannels_.empty()) {
        ch = freeChannels_.back();
        freeChannels_.pop_back();
    } else {
        // Growing takes the first one-shot channel: with two source channels in use, channel 2
        // passes to the third source.
        ch = sourceChannels_++;
        ensureChannels();
    }
    Mix_HaltChannel(ch);  // a one-shot may still have been sounding there
    channels_[&source] = ch;
    return ch;
}

void MixerAudio::haltMusicOf(const AudioSource& source) {
    if (musicOwner_ != &source) return;
    Mix_HaltMusic();
    musicOwner_ = nullptr;
}

void MixerAudio::applyMusicVolume() {
    // The listener volume is multiplied in here because the master volume does not reach the
    // music: 0.5 * 0.5 at a MIDI level of 1 gives 0.25, or 32.
    Mix_VolumeMusic(mixVolume(musicVolume_ * listenerVolume_ * Sounds::MidiLevel()));  // only MIDI takes the stream
}

void MixerAudio::Play(AudioSource& source, const AudioClip& clip, bool loop, float volume) {
    Loaded& l = load(clip);
    int ch = channelOf(source);
    // Both of the source's outputs stop first, since the new clip may use the other one: a chunk
    // played after a tune would otherwise sound over it.
    Mix_HaltChannel(ch);
    haltMusicOf(source);
    if (l.music) {
        // The music stream has room for one: a later source's music takes it over.
        musicOwner_ = &source;
        // Kept so that a later change of listener volume can work out the stream's level again.
        musicVolume_ = volume;
        applyMusicVolume();
        Mix_PlayMusic(l.music, loop ? -1 : 0);
        return;
    }
    if (!l.chunk) return;
    Mix_Volume(ch, mixVolume(volume));
    Mix_PlayChannel(ch, l.chunk, loop ? -1 : 0);
}

void MixerAudio::PlayOneShot(AudioSource&, const AudioClip& clip, float volume) {
    Mix_Chunk* c = chunkOf(clip);
    if (!c) return;
    // Takes the first free unreserved channel; when all are busy the result is -1 and the one-shot
    // is dropped.
    int ch = Mix_PlayChannel(-1, c, 0);
    // A channel keeps the volume of its last sound, so it is set for every one-shot, once the
    // channel is known.
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

void MixerAudio::Stop(AudioSource& source) {
    if (auto it = channels_.find(&source); it != channels_.end()) Mix_HaltChannel(it->second);
    haltMusicOf(source);
}

bool MixerAudio::IsPlaying(const AudioSource& source) const {
    // Ownership outlasts a tune that ends by itself, so the stream is asked as well.
    if (musicOwner_ == &source && Mix_PlayingMusic()) return true;
    // Looks the channel up without channelOf, so that a mere question does not assign one.
    auto it = channels_.find(&source);
    return it != channels_.end() && Mix_Playing(it->second) != 0;
}

void MixerAudio::SetVolume(AudioSource& source, float volume) {
    if (auto it = channels_.find(&source); it != channels_.end()) Mix_Volume(it->second, mixVolume(volume));
    if (musicOwner_ == &source) {
        musicVolume_ = volume;
        applyMusicVolume();
    }
}

void MixerAudio::SetListenerVolume(float volume) {
    Mix_MasterVolume(mixVolume(volume));  // chunks only: the music stream has a volume of its own
    listenerVolume_ = volume;
    applyMusicVolume();
}

// Drops both records of the source's address, so a later source at that address inherits neither,
// and frees the channel for reuse.
void MixerAudio::Forget(AudioSource& source) {
    haltMusicOf(source);
    auto it = channels_.find(&source);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second);
    freeChannels_.push_back(it->second);
    channels_.erase(it);
}

}  // namespace engine
