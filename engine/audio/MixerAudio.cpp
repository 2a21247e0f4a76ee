#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
int mixVolume(float v) {
    if (v < 0.0f) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}
}  // namespace

MixerAudio* MixerAudio::Open() {
    static MixerAudio* opened = nullptr;
    if (opened) return opened;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: the mixer did not open: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto* m = new MixerAudio();  // lives for the run, as the audio device does
    Mix_QuerySpec(&m->frequency_, &m->format_, &m->outChannels_);
    Mix_AllocateChannels(kOneShotChannels);
    opened = m;
    return m;
}

Mix_Chunk* MixerAudio::chunk(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.name); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::string file = clip.File();
    if (!file.empty()) {
        c = Mix_LoadWAV(file.c_str());
        if (!c) Log::Warning("Audio: cannot decode " + file + ": " + Mix_GetError() + "; a tone plays instead");
    }
    if (!c) c = tone(clip.name);
    chunks_[clip.name] = c;
    return c;
}

Mix_Chunk* MixerAudio::tone(const std::string& clipName) {
    Tone& t = tones_[clipName];
    if (t.chunk) return t.chunk;
    ToneSpec spec = ToneSpec::For(clipName);
    int frames = static_cast<int>(spec.seconds * static_cast<float>(frequency_));
    int ramp = std::max(1, frequency_ / 100);  // 10 ms in and out, so it does not click
    bool isFloat = SDL_AUDIO_ISFLOAT(format_);
    int sampleBytes = SDL_AUDIO_BITSIZE(format_) / 8;
    t.pcm.assign(static_cast<size_t>(frames) * outChannels_ * sampleBytes, 0);
    unsigned char* out = t.pcm.data();
    for (int i = 0; i < frames; ++i) {
        float env = std::min({1.0f, static_cast<float>(i) / ramp, static_cast<float>(frames - i) / ramp});
        float s = spec.amplitude * env *
                  std::sin(2.0f * static_cast<float>(M_PI) * spec.frequency * static_cast<float>(i) / frequency_);
        for (int ch = 0; ch < outChannels_; ++ch) {
            if (isFloat && sampleBytes == 4) {
                std::memcpy(out, &s, 4);
            } else if (sampleBytes == 2) {
                auto v = static_cast<int16_t>(s * 32767.0f);
                if (!SDL_AUDIO_ISSIGNED(format_)) v = static_cast<int16_t>(static_cast<uint16_t>(v) ^ 0x8000u);
                std::memcpy(out, &v, 2);  // native order: the mixer was opened in the system's order
            } else if (sampleBytes == 1) {
                auto v = static_cast<int8_t>(s * 127.0f);
                *out = SDL_AUDIO_ISSIGNED(format_) ? static_cast<unsigned char>(v) : static_cast<unsigned char>(v + 128);
            }
            out += sampleBytes;
        }
    }
    t.chunk = Mix_QuickLoad_RAW(t.pcm.data(), static_cast<Uint32>(t.pcm.size()));
    return t.chunk;
}

void MixerAudio::ensureChannels() {
    Mix_AllocateChannels(sourceChannels_ + kOneShotChannels);
    Mix_ReserveChannels(sourceChannels_);
}

int MixerAudio::channelOf(const AudioSource& source) {
    if (auto it = channels_.find(&source); it != channels_.end()) return it->second;
    int ch;
    if (!freeChannels_.empty()) {
        ch = freeChannels_.back();
        freeChannels_.pop_back();
    } else {
        ch = sourceChannels_++;
        ensureChannels();
    }
    Mix_HaltChannel(ch);  // a one-shot may still have been sounding there
    channels_[&source] = ch;
    return ch;
}

void MixerAudio::Play(AudioSource& source, const AudioClip& clip, bool loop, float volume) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    int ch = channelOf(source);
    Mix_Volume(ch, mixVolume(volume));
    Mix_PlayChannel(ch, c, loop ? -1 : 0);
}

void MixerAudio::PlayOneShot(AudioSource&, const AudioClip& clip, float volume) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    int ch = Mix_PlayChannel(-1, c, 0);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

void MixerAudio::Stop(AudioSource& source) {
    if (auto it = channels_.find(&source); it != channels_.end()) Mix_HaltChannel(it->second);
}

bool MixerAudio::IsPlaying(const AudioSource& source) const {
    auto it = channels_.find(&source);
    return it != channels_.end() && Mix_Playing(it->second) != 0;
}

void MixerAudio::SetVolume(AudioSource& source, float volume) {
    if (auto it = channels_.find(&source); it != channels_.end()) Mix_Volume(it->second, mixVolume(volume));
}

void MixerAudio::SetListenerVolume(float volume) { Mix_MasterVolume(mixVolume(volume)); }

void MixerAudio::Forget(AudioSource& source) {
    auto it = channels_.find(&source);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second);
    freeChannels_.push_back(it->second);
    channels_.erase(it);
}

}  // namespace engine
