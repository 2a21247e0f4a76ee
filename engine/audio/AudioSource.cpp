/*
 * Forwards a source's calls to the back end, which is asked for on every call so that a switch
 * takes effect at once. The back end knows a source by its address, hence OnDetach has it forget
 * the source.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

namespace engine {

namespace {
float g_listenerVolume = 1.0f;
}

void AudioSource::Play() {
    if (clip.empty()) return;
    Audio::Backend().Play(*this, clip, loop, volume);
}

void AudioSource::Stop() { Audio::Backend().Stop(*this); }

bool AudioSource::isPlaying() const { return Audio::Backend().IsPlaying(*this); }

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (oneShot.empty()) return;
    // The scale multiplies the source's own volume: 0.5 and 0.5 play at 0.25.
    Audio::Backend().PlayOneShot(*this, oneShot, volume * volumeScale);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    Audio::Backend().SetVolume(*this, v);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Audio::Backend().Stop(*this); }

void AudioSource::OnDetach() { Audio::Backend().Forget(*this); }

std::string AudioSource::objectPath() const {
    std::string path = gameObject->name;
    for (const Transform* t = gameObject->transform.parent(); t; t = t->parent()) path = t->gameObject->name + "/" + path;
    return path;
}

float AudioListener::volume() { return g_listenerVolume; }

void AudioListener::setVolume(float v) {
    // Stored before Backend() is called, because that call may open the mixer, which reads this
    // value.
    g_listenerVolume = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    Audio::Backend().SetListenerVolume(g_listenerVolume);
}

}  // namespace engine

REGISTER_COMPONENT_AS(engine::AudioSource, "AudioSource")
REGISTER_COMPONENT_AS(engine::AudioListener, "AudioListener")
