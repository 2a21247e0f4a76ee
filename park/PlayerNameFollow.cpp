/*
 * Keeps a name label over a scene object by recomputing its canvas position on each physics step.
 * Active stores weak references to the anchor and the avatar root and sets isStart, without which
 * FixedUpdate does nothing. From then on each step destroys the label if the anchor is gone, finds
 * a renderer under the root if the cached one no longer serves, and writes either the screen
 * position or the off-screen value.
 */
#include "park/PlayerNameFollow.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "park/BalloonController.h"
#include "park/ParkPlayerController.h"
#include "park/RendererExtensions.h"

namespace Brindle {

REGISTER_COMPONENT(PlayerNameFollow)

engine::GameObject* PlayerNameFollow::Target() const {
    // An object already marked for destruction counts as gone, even while the weak pointer can
    // still be locked.
    auto t = target_.lock();
    return t && t->alive() && !t->destroyPending() ? t.get() : nullptr;
}

engine::GameObject* PlayerNameFollow::rootTarget() const {
    auto t = rootTarget_.lock();
    return t && t->alive() && !t->destroyPending() ? t.get() : nullptr;
}

engine::Text* PlayerNameFollow::label() const { return nameText.Get<engine::Text>(gameObject); }
engine::RectTransform* PlayerNameFollow::rectTrf() const { return engine::RectTransform::Of(gameObject); }

bool PlayerNameFollow::IsShown() const {
    auto* r = rectTrf();
    // Reads back what FixedUpdate wrote: a hidden tag has kOffScreen on both axes, so testing x is
    // enough.
    return isActive && r && r->anchoredPosition.x < BalloonController::kOffScreen;
}

void PlayerNameFollow::Active(const std::string& name, engine::GameObject* target, engine::GameObject* root) {
    isActive = true;
    if (engine::Text* t = label()) t->text = name;
    SetSizeDelta();
    checkSizeStep = 0;
    target_ = target ? target->weak() : std::weak_ptr<engine::GameObject>();
    rootTarget_ = root ? root->weak() : std::weak_ptr<engine::GameObject>();
    GetRenTarget();
    // Holds the tag far up until the first physics step works out its real place.
    if (auto* r = rectTrf()) r->anchoredPosition = {0.0f, 10000.0f};
    gameObject->SetActive(false);
    gameObject->SetActive(true);
    isStart = true;
}

void PlayerNameFollow::ChangeName(const std::string& name) {
    if (engine::Text* t = label()) t->text = name;
    checkSizeStep = 0;
}

void PlayerNameFollow::DestroyName() {
    target_.reset();
    rootTarget_.reset();
    isActive = false;
    engine::World::Get().Destroy(gameObject);
}

bool PlayerNameFollow::GetRenTarget() {
    // The cached renderer serves as long as it is alive and its object active; otherwise the root
    // is searched again, so a swapped avatar part is picked up.
    if (auto r = renTarget_.lock(); r && r->alive() && r->gameObject->activeInHierarchy()) return true;
    engine::Renderer* found = RendererExtensions::FindRenderer(rootTarget());
    renTarget_ = found ? found->weak_from_this() : std::weak_ptr<engine::Component>();
    return found != nullptr;
}

void PlayerNameFollow::SetSizeDelta() {
    engine::Text* t = label();
    if (!t) return;
    // The label's height as its layout asks for it (the text's own box).
    auto* lr = engine::RectTransform::Of(t->gameObject);
    float height = lr ? lr->sizeDelta.y : 0.0f;
    // A text 80 wide with the default gap of 20 gives a tag 100 wide. The height is only carried
    // over, so repeated calls do not make it grow.
    sizeDelta = {t->preferredWidth() + gapText, height};
    if (lr) lr->SetSize(sizeDelta);
    if (auto* r = rectTrf()) r->SetSize(sizeDelta);
}

void PlayerNameFollow::FixedUpdate() {
    if (!isStart) return;
    engine::GameObject* anchor = Target();
    if (!anchor) {
        DestroyName();
        return;
    }
    engine::Camera* cam = engine::Camera::main();
    bool shown = false;
    // The checks run from left to right: CanvasPosition is reached only with a renderer in view,
    // and screenPos is used only when it has returned true.
    if (GetRenTarget() && cam && ParkPlayerController::Instance()) {
        auto r = renTarget_.lock();
        shown = RendererExtensions::IsVisibleFrom(static_cast<engine::Renderer*>(r.get()), cam) &&
                BalloonController::CanvasPosition(anchor->transform.position(), viewportPos, screenPos);
    }
    if (auto* r = rectTrf()) r->anchoredPosition = shown ? screenPos : glm::vec2(BalloonController::kOffScreen);
    // Measures only at step 0, which Active and ChangeName bring back; text set on the label
    // directly would keep the old width.
    if (checkSizeStep == 0) SetSizeDelta();
    ++checkSizeStep;
}

}  // namespace Brindle
