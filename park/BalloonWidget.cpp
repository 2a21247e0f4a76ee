/*
 * Runs one balloon from its text to its return to the pool. SetupText binds the text, anchor and
 * speaker and starts the countdown; each FixedUpdate then places the balloon, measures it once
 * more on the first step and counts down. DestroyThis ends the run by parking the widget and
 * handing it back to BalloonController; the object itself lives on for the next SetupText.
 */
#include "park/BalloonWidget.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "park/BalloonController.h"
#include "park/RendererExtensions.h"

namespace Brindle {

REGISTER_COMPONENT(BalloonWidget)

engine::GameObject* BalloonWidget::target() const {
    auto t = target_.lock();
    return t && t->alive() && !t->destroyPending() ? t.get() : nullptr;
}

engine::GameObject* BalloonWidget::rootTarget() const {
    auto t = rootTarget_.lock();
    return t && t->alive() && !t->destroyPending() ? t.get() : nullptr;
}

engine::Text* BalloonWidget::label() const { return showText.Get<engine::Text>(gameObject); }
engine::RectTransform* BalloonWidget::rectTrf() const { return engine::RectTransform::Of(gameObject); }
float BalloonWidget::showTime() const { return BalloonController::balloonShowTime; }

bool BalloonWidget::IsShown() const {
    auto* r = rectTrf();
    return isActive && r && r->anchoredPosition.x < BalloonController::kOffScreen;
}

void BalloonWidget::SetupText(const std::string& text, engine::GameObject* anchor, engine::GameObject* root) {
    // Keeps a reused balloon from showing at its old place until the first physics step puts it
    // over the new anchor.
    if (auto* r = rectTrf()) r->anchoredPosition = {0.0f, 10000.0f};
    if (engine::Text* t = label()) t->text = text;
    target_ = anchor ? anchor->weak() : std::weak_ptr<engine::GameObject>();
    key_ = anchor;
    rootTarget_ = root ? root->weak() : std::weak_ptr<engine::GameObject>();
    renTarget_.reset();
    // Without this reset a reused balloon could go on testing the previous speaker's renderer.
    looked_ = false;
    GetRenTarget();
    checkSizeStep = 0;
    cntTime = showTime();
    SetSizeDelta();
    isActive = true;
    gameObject->SetActive(true);
}

// Keeps the renderer found while it lives. While the speaker exists a failed search is repeated on
// the next call, so a head that appears later is still picked up.
bool BalloonWidget::GetRenTarget() {
    if (auto r = renTarget_.lock(); r && r->alive()) return true;
    if (looked_ && renTarget_.expired() && !rootTarget()) return false;
    looked_ = true;
    engine::Renderer* found = RendererExtensions::FindRenderer(rootTarget(), "head");
    // "ead" fits both "Head" and "head"; a renderer with any other name gives way to a search for
    // the hair.
    if (found && found->gameObject->name.find("ead") == std::string::npos)
        found = RendererExtensions::FindRenderer(rootTarget(), "hair");
    renTarget_ = found ? found->weak_from_this() : std::weak_ptr<engine::Component>();
    return found != nullptr;
}

void BalloonWidget::SetSizeDelta() {
    engine::Text* t = label();
    if (!t) return;
    float width = t->preferredWidth() + gapText;
    if (width < minWidth) width = minWidth;
    // With the default limits, a text 50 wide gives 80, raised to 120, and one 500 wide gives 530,
    // cut to 460; the balloon around them is 150 or 490 wide.
    if (width >= maxWidth) width = maxWidth;
    // Height depends on the final width, so it must be measured after the clamping.
    float height = t->preferredHeight(width) + 30.0f;
    if (auto* lr = engine::RectTransform::Of(t->gameObject)) lr->SetSize({width, height});
    sizeDelta = {width + 30.0f, height + 30.0f};
    if (auto* r = rectTrf()) r->SetSize(sizeDelta);
}

void BalloonWidget::place() {
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* anchor = target();
    bool shown = false;
    if (cam && anchor && GetRenTarget()) {
        auto r = renTarget_.lock();
        shown = RendererExtensions::IsVisibleFrom(static_cast<engine::Renderer*>(r.get()), cam) &&
                BalloonController::CanvasPosition(anchor->transform.position(), viewportPos, screenPos);
    }
    // Hiding moves the balloon instead of deactivating it, so FixedUpdate and its countdown go on.
    if (auto* rt = rectTrf())
        rt->anchoredPosition = shown ? screenPos : glm::vec2(BalloonController::kOffScreen);
}

void BalloonWidget::FixedUpdate() {
    if (!isActive) return;
    if (!target()) {
        DestroyThis();
        return;
    }
    place();
    if (checkSizeStep == 0) SetSizeDelta();
    ++checkSizeStep;
    cntTime -= engine::Time::fixedDeltaTime;
    if (cntTime <= 0.0f) DestroyThis();
}

void BalloonWidget::DestroyThis() {
    isActive = false;
    // Uses key_, not target(), which is nullptr once the anchor is destroyed and would leave the
    // entry in the map. Clearing it afterwards keeps a second call from pooling the balloon twice.
    if (BalloonController* c = BalloonController::Instance()) c->RemoveBalloon(key_);
    key_ = nullptr;
    if (auto* r = rectTrf()) r->anchoredPosition = glm::vec2(BalloonController::kOffScreen);
    target_.reset();
}

}  // namespace Brindle
