/*
 * Plays the park's event sounds by type through a rotating pool of audio sources, and scales the
 * sky picture to the screen width. Callers use the static PlaySFX, which does nothing unless a
 * live manager holds the shared instance.
 */
#include "park/ParkSoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"

namespace Brindle {

REGISTER_COMPONENT(ParkSoundManager)
REGISTER_COMPONENT(ParkSkyColourController)

ParkSoundManager* ParkSoundManager::Instance() {
    auto c = instance_.lock();
    // A manager waiting to be destroyed already counts as gone, so that the next one to wake can
    // take its place.
    if (!c || !c->alive() || !c->gameObject->alive() || c->gameObject->destroyPending()) return nullptr;
    return static_cast<ParkSoundManager*>(c.get());
}

void ParkSoundManager::Awake() {
    // Another park's manager that still stands keeps the place.
    if (!Instance()) instance_ = weak_from_this();
}

void ParkSoundManager::OnDestroy() {
    if (instance_.lock().get() == this) instance_.reset();
}

void ParkSoundManager::PlaySFX(HalloweenSfxType type) {
    if (ParkSoundManager* m = Instance()) m->StartPlaySFX(type);
}

void ParkSoundManager::StartPlaySFX(HalloweenSfxType type) {
    switch (type) {
        case HalloweenSfxType::HIT: return PlaySFX(halloweenSfx.hit);
        case HalloweenSfxType::DESTROYPUMPKIN: return PlaySFX(halloweenSfx.destroyPumpkin);
    }
}

void ParkSoundManager::PlaySFX(const engine::AudioClip& clip) {
    engine::AudioSource* source = GetAudioSource();
    if (!source || clip.empty()) return;
    source->clip = clip;
    source->Play();
}

engine::AudioSource* ParkSoundManager::GetAudioSource() {
    if (audioList.empty()) return nullptr;
    // Copied before the erase, which would leave a reference dangling. A pool of A, B, C becomes
    // B, C, A and A is used; the fourth sound comes back to A and replaces its clip.
    engine::ObjectRef first = audioList.front();
    audioList.erase(audioList.begin());
    audioList.push_back(first);
    return first.Get<engine::AudioSource>(gameObject);
}

void ParkSkyColourController::Start() {
    auto* sky = gameObject->GetComponent<engine::ScreenPicture>();
    if (!sky || engine::Screen::width <= 0) return;
    // A screen 640 wide doubles the inset. The factor multiplies the current value, so running
    // this twice would scale twice.
    sky->pixelInset *= static_cast<float>(engine::Screen::width) / 320.0f;
}

}  // namespace Brindle
