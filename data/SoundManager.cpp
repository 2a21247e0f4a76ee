/*
 * Plays music, effects and interface sounds, and sets the global volume from the preference
 * "Sound". SoundManager finds its two channel objects by name on each call and does nothing when
 * one is missing. SoundControl and UISoundManager each keep one instance across scene loads, and
 * later copies step aside. Interface sounds run from a button or tap through PlaySFX to the next
 * source of the pool, while trigger volumes play on a source of their own.
 */
#include "data/SoundManager.h"

#include "engine/physics/Physics.h"
#include "engine/ui/Widgets.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"

namespace Brindle {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

namespace {
// Nothing is cached, so a scene change cannot leave a stale pointer behind. Callers must check for
// nullptr; the warning is already logged here.
AudioSource* sourceOn(const char* objectName) {
    GameObject* o = GameObject::Find(objectName);
    if (!o) {
        engine::Log::Warning(std::string("SoundManager: the scene has no object ") + objectName);
        return nullptr;
    }
    auto* s = o->GetComponent<AudioSource>();
    if (!s) engine::Log::Warning(std::string("SoundManager: ") + objectName + " has no audio source");
    return s;
}

AudioSource* ownSource(engine::Component& c) {
    auto* s = c.GetComponent<AudioSource>();
    return s ? s : c.gameObject->AddComponent<AudioSource>();
}
}  // namespace

// ---- SoundManager ----

void SoundManager::Play(AudioSource* source, const AudioClip& clip) { Play(source, clip, false); }

void SoundManager::Play(AudioSource* source, const AudioClip& clip, bool loop) {
    // The busy check comes before clip and loop are touched, so a dropped call leaves the running
    // sound as it was. A looping sound blocks later calls until it is stopped.
    if (!source || source->isPlaying()) return;
    source->clip = clip;
    source->loop = loop;
    source->Play();
}

int SoundManager::VolumeSound() { return engine::PlayerPrefs::GetInt("Sound", 1); }

AudioSource* SoundManager::BGMSource() { return sourceOn("BGM"); }
AudioSource* SoundManager::EffectSource() { return sourceOn("BGM_Effect"); }

void SoundManager::SetSoundBGM(const AudioClip& clip) {
    AudioSource* s = BGMSource();
    if (!s) return;
    if (s->clip == clip) {
        // Undisturbed while it plays; music that was stopped comes back.
        if (!s->isPlaying()) s->Play();
        return;
    }
    s->clip = clip;
    s->Play();
}

void SoundManager::StopBGM() {
    if (AudioSource* s = BGMSource()) s->Stop();
}

void SoundManager::EffectBGM(const AudioClip& clip, bool loop) {
    AudioSource* s = EffectSource();
    if (!s) return;
    s->clip = clip;
    s->loop = loop;
    s->Play();
}

// The clip is taken by value because the routine outlives the call that made it; a reference could
// dangle by the time the wait ends. The channel is looked up only after the delay, in whatever
// scene is loaded then.
engine::Routine SoundManager::EffectBGM(AudioClip clip, bool loop, float delay) {
    co_await engine::WaitForSeconds(delay);
    EffectBGM(clip, loop);
}

void SoundManager::StopEffectBGM() {
    if (AudioSource* s = EffectSource()) s->Stop();
}

// ---- SoundControl ----

SoundControl* SoundControl::instance = nullptr;

void SoundControl::Start() {
    // The alive() test lets a new control take over from one that is already destroyed. A surplus
    // copy is only disabled, not destroyed.
    if (instance && instance != this && instance->alive()) {
        // The run already has its sound control; this copy came with a later scene.
        SetEnabled(false);
        return;
    }
    engine::DontDestroyOnLoad(gameObject);
    instance = this;
}

void SoundControl::OnDestroy() {
    // A surplus copy is destroyed too, and must not clear the pointer to the control still in use.
    if (instance == this) instance = nullptr;
}

AudioSource* SoundControl::source() {
    if (!bgmSource) bgmSource = ownSource(*this);
    return bgmSource;
}

void SoundControl::StartScene() {
    auto* found = engine::FindObjectOfType<engine::AudioListener>();
    if (instance) instance->listener = found;
    engine::AudioListener::setVolume(SoundManager::VolumeSound() == 1 ? 1.0f : 0.0f);
}

// Changes only the volume, not the preference, so the next StartScene applies the stored setting
// again.
void SoundControl::TurnOnSound() { engine::AudioListener::setVolume(1.0f); }

void SoundControl::TurnOffSound() { engine::AudioListener::setVolume(0.0f); }

void SoundControl::PlayParkBGM() {
    if (!instance) {
        engine::Log::Warning("SoundControl: no sound control to play the park music");
        return;
    }
    AudioSource* s = instance->source();
    if (s->clip != instance->parkBGM || !s->isPlaying()) {
        s->clip = instance->parkBGM;
        s->loop = true;
        s->Play();
    }
}

// ---- UISoundManager ----

namespace {
// Weak, so the cache does not keep a destroyed manager in memory; Instance() searches again once
// the lock or alive() fails.
std::weak_ptr<engine::Component> g_uiSound;
}

UISoundManager* UISoundManager::Instance() {
    if (auto c = g_uiSound.lock(); c && c->alive()) return static_cast<UISoundManager*>(c.get());
    auto* found = engine::FindObjectOfType<UISoundManager>();
    g_uiSound = found ? found->weak_from_this() : std::weak_ptr<engine::Component>();
    return found;
}

void UISoundManager::Awake() {
    // Whichever manager Instance() settles on stays; any other removes its whole object before it
    // fills a pool.
    if (Instance() != this) {
        engine::Destroy(gameObject);
        return;
    }
    engine::DontDestroyOnLoad(gameObject);
    if (audioList.empty()) audioList = gameObject->GetComponentsInChildren<AudioSource>(true);
}

void UISoundManager::PlaySFX(UISFXTYPE type) {
    if (UISoundManager* m = Instance()) m->play(type);
}

void UISoundManager::play(UISFXTYPE type) {
    if (audioList.empty()) return;
    // The front source is used and moved to the back: A, B, C sound in that order, and the fourth
    // sound restarts A even if it is still playing. The empty check above is needed, since front()
    // and begin() + 1 require an element.
    AudioSource* s = audioList.front();
    std::rotate(audioList.begin(), audioList.begin() + 1, audioList.end());
    switch (type) {
        case UISFXTYPE::TAP: s->clip = tapClip; break;
        case UISFXTYPE::BUY: s->clip = buyClip; break;
        case UISFXTYPE::S1: s->clip = s1Clip; break;
    }
    s->Play();
}

// ---- TriggerSound ----

void ButtonSoundScript::Awake() {
    // A button takes precedence, and the return keeps an object that also has an event trigger
    // from sounding twice per tap.
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { Play(); });
        return;
    }
    // A picture that acts through an event trigger sounds on each of its taps.
    if (auto* trigger = GetComponent<engine::EventTrigger>())
        for (auto& entry : trigger->triggers)
            if (entry.id() == engine::EventTrigger::Type::PointerClick) entry.callback.AddListener([this] { Play(); });
}

void TriggerSound::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    if (!source) source = ownSource(*this);
    // Walking in again while the clip still sounds neither restarts it nor logs a second line.
    if (source->isPlaying()) return;
    engine::Log::Info("Play: " + gameObject->name);
    source->clip = clip;
    source->Play();
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::SoundControl, "SoundControl")
REGISTER_COMPONENT_AS(Brindle::UISoundManager, "UISoundManager")
REGISTER_COMPONENT_AS(Brindle::ButtonSoundScript, "ButtonSoundScript")
REGISTER_COMPONENT_AS(Brindle::TriggerSound, "TriggerSound")
