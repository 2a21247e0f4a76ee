/*
 * Runs the park's HUD: emote requests go out through the network character, the coin label is
 * filled from the avatar profile, and the avatar button fades the screen before the network scene
 * change. The static methods reach the HUD through the shared instance set in Awake, and do
 * nothing to it when none is alive.
 */
#include "park/ParkUIController.h"

#include "data/DataManager.h"
#include "engine/core/Hook.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "park/FadeScreenController.h"
#include "park/NetworkController.h"
#include "park/NetworkSyncCharacter.h"
#include "park/ParkDataManager.h"
#include "park/ParkPlayerController.h"
#include "shell/ParkSceneDataManager.h"

namespace Brindle {

REGISTER_COMPONENT(ParkUIController)

namespace {

// Each emote button ends here with its own state; without a network character the press has no
// effect.
void emote(ParkMovement::PlayerEmotionState s) {
    if (NetworkSyncCharacter* sync = NetworkSyncCharacter::Instance()) sync->SendEmotion(s);
}
}  // namespace

ParkUIController* ParkUIController::Instance() {
    auto c = instance_.lock();
    if (!c || !c->alive() || !c->gameObject->alive() || c->gameObject->destroyPending()) return nullptr;
    return static_cast<ParkUIController*>(c.get());
}

void ParkUIController::Awake() {
    // The newest HUD takes the place even if an older one still stands. The older one's OnDestroy
    // then finds another instance here and leaves it alone.
    instance_ = weak_from_this();
    RegisterMethod("ChangeEmotion01", [this] { ChangeEmotion01(); });
    RegisterMethod("ChangeEmotion02", [this] { ChangeEmotion02(); });
    RegisterMethod("ChangeEmotion03", [this] { ChangeEmotion03(); });
    RegisterMethod("ChangeEmotion04", [this] { ChangeEmotion04(); });
    RegisterMethod("ChangeEmotion05", [this] { ChangeEmotion05(); });
    RegisterMethod("ChangeToAvatarScene", [this] { ChangeToAvatarScene(); });
}

void ParkUIController::Start() { UpdatePointText(); }

void ParkUIController::OnDestroy() {
    if (instance_.lock().get() == this) instance_.reset();
}

void ParkUIController::UpdatePointText() {
    ParkUIController* ui = Instance();
    const AvatarParkProfile* a = DataManager::avatarParkProfile;
    // Without a HUD or a loaded profile the label keeps its present text.
    if (!ui || !a) return;
    if (auto* t = ui->pointText.Get<engine::Text>(ui->gameObject)) t->text = std::to_string(a->EventCoin);
}

void ParkUIController::ActiveAvatarButton() {
    if (ParkUIController* ui = Instance())
        if (engine::GameObject* b = ui->avatarBT.Resolve(ui->gameObject)) b->SetActive(true);
}

void ParkUIController::InactiveAvatarButton() {
    if (ParkUIController* ui = Instance())
        if (engine::GameObject* b = ui->avatarBT.Resolve(ui->gameObject)) b->SetActive(false);
}

void ParkUIController::RefreshShader(engine::GameObject* object) {
    if (!object) return;
    for (auto* r : object->GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (r->sprite) r->sprite = engine::Sprites::Get(r->sprite->name);
}

void ParkUIController::ChangeEmotion01() { emote(ParkMovement::PlayerEmotionState::HI); }
void ParkUIController::ChangeEmotion02() { emote(ParkMovement::PlayerEmotionState::REVEL); }
void ParkUIController::ChangeEmotion03() { emote(ParkMovement::PlayerEmotionState::NO); }
void ParkUIController::ChangeEmotion04() { emote(ParkMovement::PlayerEmotionState::SIT); }
void ParkUIController::ChangeEmotion05() { emote(ParkMovement::PlayerEmotionState::DANCE); }

void ParkUIController::ChangeToAvatarScene() {
    StartCoroutine(FadeBeforeGoToAvatarScene(), "FadeBeforeGoToAvatarScene");
}

// Runs as a coroutine so that the fade can show while it waits. The one second is a fixed delay,
// not a signal from the fade, so a longer fade needs a longer wait here. The network controller is
// looked up only after the wait, because one fetched earlier could be gone by then.
engine::Routine ParkUIController::FadeBeforeGoToAvatarScene() {
    if (FadeScreenController* f = FadeScreenController::Instance()) f->FadeOutScreen();
    co_await engine::WaitForSeconds(1.0f);
    if (NetworkController* net = NetworkController::Instance()) net->LoadNetworkScene(ParkSceneDataManager::avatarScene);
}

}  // namespace Brindle
