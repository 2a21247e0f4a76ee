/*
 * Picks the one back end that audio calls go through, and supplies the recorder that stands in
 * when nothing is to be heard. The choice falls on the first Backend() call unless UseHeadless or
 * UseMixer made it earlier, and is kept in two file-wide variables. The recorder is a single
 * static object, so its events survive a switch of back end until ClearEvents or Reset empties
 * them.
 */
#include "engine/audio/Audio.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudio.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Plays nothing and remembers everything: what started and stopped on which
// source, and for how long each clip would sound (so is-playing ends with it).
class HeadlessAudio : public AudioBackend {
public:
    const char* name() const override { return "headless"; }

    void Play(AudioSource& s, const AudioClip& clip, bool loop, float) override {
        Voice& v = voices_[&s];
        v.clip = clip;
        v.loop = loop;
        v.start = Time::unscaledTime;
        v.length = clip.length();
        v.active = true;
        record(s, "play", clip, loop);
    }
    void PlayOneShot(AudioSource& s, const AudioClip& clip, float) override { record(s, "oneshot", clip, false); }
    void Stop(AudioSource& s) override {
        auto it = voices_.find(&s);
        // Only Stop clears active, so a second Stop records nothing, while the first Stop after a
        // clip ran out by time is still recorded.
        if (it == voices_.end() || !it->second.active) return;
        it->second.active = false;
        record(s, "stop", it->second.clip, it->second.loop);
    }
    bool IsPlaying(const AudioSource& s) const override {
        auto it = voices_.find(&s);
        if (it == voices_.end() || !it->second.active) return false;
        const Voice& v = it->second;
        // A loop plays until stopped; otherwise the clock decides: a clip of 0.4 s started at 10.0
        // plays at 10.3 and no longer at 10.5.
        return v.loop || Time::unscaledTime - v.start < static_cast<double>(v.length);
    }
    void SetVolume(AudioSource&, float) override {}
    void SetListenerVolume(float) override {}
    // Voices are keyed by address, so the entry must go before another source can be created at
    // the same one.
    void Forget(AudioSource& s) override { voices_.erase(&s); }

    std::vector<AudioEvent> events;

private:
    struct Voice {
        AudioClip clip;
        bool loop = false;
        bool active = false;
        double start = 0.0;
        float length = 0.0f;
    };
    void record(AudioSource& s, const char* kind, const AudioClip& clip, bool loop) {
        events.push_back(AudioEvent{s.objectPath(), kind, clip.name, loop, Time::unscaledTime});
    }
    std::map<const AudioSource*, Voice> voices_;
};

HeadlessAudio& headless() {
    static HeadlessAudio h;
    return h;
}

AudioBackend* g_backend = nullptr;
bool g_chosen = false;
const std::vector<AudioEvent> kNoEvents;

}  // namespace

AudioBackend& Audio::Backend() {
    if (!g_chosen) {
        g_chosen = true;
        g_backend = &headless();
        if (!Application::isHeadless) UseMixer();
    }
    return *g_backend;
}

void Audio::UseHeadless() {
    g_chosen = true;
    g_backend = &headless();
}

bool Audio::UseMixer() {
    g_chosen = true;
    if (MixerAudio* m = MixerAudio::Open()) {
        g_backend = m;
        // The volume may have been set before the mixer opened, so the stored value is handed over
        // here.
        m->SetListenerVolume(AudioListener::volume());
        return true;
    }
    Log::Warning("Audio: the mixer could not be opened; sound is recorded, not played");
    g_backend = &headless();
    return false;
}

// Asking this does not trigger the choice: it is false until one has been made.
bool Audio::usingMixer() { return g_chosen && g_backend != &headless(); }

const std::vector<AudioEvent>& Audio::Events() { return usingMixer() ? kNoEvents : headless().events; }

void Audio::ClearEvents() { headless().events.clear(); }

void Audio::Reset() {
    // The recorder must be chosen first: setVolume below calls Backend(), which could otherwise
    // open the mixer.
    UseHeadless();
    headless().events.clear();
    AudioListener::setVolume(1.0f);
}

}  // namespace engine
