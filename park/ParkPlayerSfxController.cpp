/*
 * Plays an avatar's emote voices and footsteps through one shared audio source, so whichever
 * starts later replaces the clip of the other. PlaySFX only loads its clip and leaves the start to
 * a delayed InvokeSFX, while PlayWalk cancels that delayed call and plays at once.
 */
#include "park/ParkPlayerSfxController.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

namespace Brindle {

REGISTER_COMPONENT(ParkPlayerSfxController)

void ParkPlayerSfxController::Awake() { RegisterMethod("InvokeSFX", [this] { InvokeSFX(); }); }

engine::AudioSource* ParkPlayerSfxController::audioSource() const {
    return gameObject->GetComponent<engine::AudioSource>();
}

const engine::AudioClip* ParkPlayerSfxController::clip(ParkPlayerSfxAction action) const {
    if (action < 0 || static_cast<size_t>(action) >= sfxList.size()) {
        engine::Log::Warning("ParkPlayerSfxController: " + gameObject->name + " has no sound " +
                             std::to_string(static_cast<int>(action)));
        return nullptr;
    }
    return &sfxList[action];
}

void ParkPlayerSfxController::PlaySFX(ParkPlayerSfxAction action) {
    engine::AudioSource* source = audioSource();
    const engine::AudioClip* c = clip(action);
    if (!source || !c) return;
    source->Stop();
    source->loop = false;
    source->clip = *c;
    // Restarts the one second wait, so two emotes in quick succession end in one Play, with the
    // second clip.
    CancelInvoke("InvokeSFX");
    Invoke("InvokeSFX", 1.0f);
}

void ParkPlayerSfxController::InvokeSFX() {
    if (engine::AudioSource* source = audioSource()) source->Play();
}

void ParkPlayerSfxController::PlayWalk(ParkPlayerSfxAction action, bool loop) {
    engine::AudioSource* source = audioSource();
    const engine::AudioClip* c = clip(action);
    if (!source || !c) return;
    // Repeated calls during looping footsteps leave them running; without this check each call
    // would cut the clip back to its beginning.
    if (source->clip == *c && loop && source->loop && source->isPlaying()) return;
    source->Stop();
    CancelInvoke("InvokeSFX");
    source->clip = *c;
    source->loop = loop;
    source->Play();
}

void ParkPlayerSfxController::StopWalkSound() {
    engine::AudioSource* source = audioSource();
    if (!source || sfxList.size() <= WALK) return;
    // An emote clip on the source, playing or still waiting for InvokeSFX, differs from the
    // footsteps and is left alone.
    if (source->clip == sfxList[WALK] && source->isPlaying()) {
        source->Stop();
        source->loop = false;
        source->clip = engine::AudioClip();
    }
}

}  // namespace Brindle
