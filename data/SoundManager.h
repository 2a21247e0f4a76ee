#pragma once
// The game's sound: scene music on the object "BGM", jingles and ambience on
// "BGM_Effect", one-shot effects on the sources of single objects, interface
// sounds from a pool of sources, and the global mute of the preference "Sound".
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class SoundManager {
public:
    // Plays the clip once on the source unless the source is busy: effects on
    // one source never cut each other, the second is dropped.
    static void Play(engine::AudioSource* source, const engine::AudioClip& clip);
    static void Play(engine::AudioSource* source, const engine::AudioClip& clip, bool loop);
    // The preference "Sound": 1 on, 0 off (1 while the key is missing).
    static int VolumeSound();
    // The scene's music: a different clip replaces it, the clip that already
    // plays goes on undisturbed.
    static void SetSoundBGM(const engine::AudioClip& clip);
    static void StopBGM();
    // The effect channel always restarts with the clip.
    static void EffectBGM(const engine::AudioClip& clip, bool loop);
    // The same after delay seconds of game time; the caller starts the routine.
    static engine::Routine EffectBGM(engine::AudioClip clip, bool loop, float delay);
    static void StopEffectBGM();

    // The sources of the two channel objects, nullptr when the scene lacks one.
    static engine::AudioSource* BGMSource();
    static engine::AudioSource* EffectSource();
};

// Global volume and the park music; lives for the whole run.
class SoundControl : public engine::Behaviour {
public:
    engine::AudioListener* listener = nullptr;  // the scene's, found again at every scene start
    engine::AudioClip parkBGM;
    engine::AudioSource* bgmSource = nullptr;   // its own, taken on first use
    static SoundControl* instance;
    FIELDS(parkBGM)

    void Start() override;
    void OnDestroy() override;

    // Applies the preference "Sound" to the listener volume (1 on, else 0).
    static void StartScene();
    static void TurnOnSound();
    static void TurnOffSound();
    // The park music on its own source, unless it already plays.
    static void PlayParkBGM();

private:
    engine::AudioSource* source();
};

enum class UISFXTYPE { TAP = 0, BUY = 1, S1 = 2 };

// The pool of interface sound sources; lives for the whole run, one copy.
class UISoundManager : public engine::Behaviour {
public:
    // Used in turn. Filled in the scene; when the scene gives none, the audio
    // sources on this object and below it.
    std::vector<engine::AudioSource*> audioList;
    engine::AudioClip tapClip;
    engine::AudioClip buyClip;
    engine::AudioClip s1Clip;
    FIELDS(tapClip, buyClip, s1Clip)

    // The first active UISoundManager, cached until it is destroyed.
    static UISoundManager* Instance();

    void Awake() override;
    // Plays the interface sound on the next source of the pool; nothing
    // without an instance or with an empty pool.
    static void PlaySFX(UISFXTYPE type);

private:
    void play(UISFXTYPE type);
};

// The interface sound of a button.
class ButtonSoundScript : public engine::Behaviour {
public:
    int type = 0;  // a UISFXTYPE
    FIELDS(type)
    UISFXTYPE sfx() const { return static_cast<UISFXTYPE>(type); }
    // What the button's click runs.
    void Play() const { UISoundManager::PlaySFX(sfx()); }
    // Attaches the sound to the click of the button on this object or, on an
    // object without a button, to every tap entry of its event trigger.
    void Awake() override;
};

// A sound that plays when the farmer walks into a trigger volume.
class TriggerSound : public engine::Behaviour {
public:
    engine::AudioClip clip;
    engine::AudioSource* source = nullptr;  // its own, taken on first use
    FIELDS(clip)
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Brindle
