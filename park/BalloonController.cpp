/*
 * Pools speech balloons and maps each anchor to the one it shows. AddBalloon looks up the anchor
 * first, then the spent list, and only then instantiates the template; SetupText then starts the
 * balloon either way. When a balloon ends, it calls RemoveBalloon, which moves its handle from the
 * map to the spent list. The lists hold weak handles, so a widget destroyed elsewhere is simply
 * skipped on the next lookup.
 */
#include "park/BalloonController.h"

#include "engine/core/Hook.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "park/BalloonWidget.h"
#include "park/ParkPlayerController.h"

namespace Brindle {

REGISTER_COMPONENT(BalloonController)

namespace {

// The cast is unchecked: only handles taken from a BalloonWidget may enter the map and the two
// lists.
BalloonWidget* widget(const std::weak_ptr<engine::Component>& w) {
    auto c = w.lock();
    if (!c || !c->alive() || !c->gameObject->alive() || c->gameObject->destroyPending()) return nullptr;
    return static_cast<BalloonWidget*>(c.get());
}
}  // namespace

BalloonController* BalloonController::Instance() {
    auto c = instance_.lock();
    if (c && c->alive() && c->gameObject->alive() && !c->gameObject->destroyPending())
        return static_cast<BalloonController*>(c.get());
    BalloonController* found = engine::FindObjectOfType<BalloonController>();
    if (found) instance_ = found->weak_from_this();
    return found;
}

void BalloonController::Awake() { instance_ = weak_from_this(); }

void BalloonController::OnDestroy() {
    // A newer controller may have taken the slot in Awake, and the end of an older one must not
    // clear it.
    if (instance_.lock().get() == this) instance_.reset();
}

glm::vec2 BalloonController::CanvasSize() {
    BalloonController* c = Instance();
    if (!c) return glm::vec2(0.0f);
    auto* r = c->canvasRect.Get<engine::RectTransform>(c->gameObject);
    return r ? r->size() : glm::vec2(0.0f);
}

bool BalloonController::CanvasPosition(const glm::vec3& world, glm::vec2& viewport, glm::vec2& position) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    glm::vec3 v = cam->WorldToViewportPoint(world);
    glm::vec2 size = CanvasSize();
    viewport = {v.x, v.y};
    // Viewport 0..1 becomes an offset from the canvas centre: with a width of 1000, v.x 0.75 gives
    // 750 - 500 = 250, and 0.5 gives 0.
    position = {v.x * size.x - size.x / 2.0f, v.y * size.y - size.y / 2.0f};
    return true;
}

bool BalloonController::AddBalloonToPlayer(const std::string& text, engine::GameObject* player) {
    BalloonController* c = Instance();
    auto* p = player ? player->GetComponent<ParkPlayerController>() : nullptr;
    if (c && p) c->AddBalloon(text, player, p->balloonPos.Resolve(player));
    return true;
}

BalloonWidget* BalloonController::BalloonOf(const engine::GameObject* anchor) const {
    auto it = targetToBalloonWidgetDic_.find(anchor);
    return it == targetToBalloonWidgetDic_.end() ? nullptr : widget(it->second);
}

std::vector<BalloonWidget*> BalloonController::Balloons() const {
    std::vector<BalloonWidget*> out;
    for (const auto& w : all_)
        if (BalloonWidget* b = widget(w)) out.push_back(b);
    return out;
}

BalloonWidget* BalloonController::AddBalloon(const std::string& text, engine::GameObject* rootTarget,
                                             engine::GameObject* anchor) {
    if (!anchor) return nullptr;
    BalloonWidget* b = BalloonOf(anchor);
    if (!b) {
        // A spent balloon is taken again before a new one is made.
        while (!inactive_.empty() && !b) {
            // Dead handles come back as nullptr and are dropped, so the loop runs until a live
            // balloon turns up or the list is empty.
            b = widget(inactive_.back());
            inactive_.pop_back();
        }
        if (!b) {
            engine::GameObject* o = engine::Instantiate(balloonPF, &transform());
            b = o ? o->GetComponent<BalloonWidget>() : nullptr;
            if (!b) {
                // A template without a BalloonWidget would leave a stray object under the
                // controller at each call.
                if (o) engine::World::Get().Destroy(o);
                return nullptr;
            }
            all_.push_back(b->weak_from_this());
        }
        targetToBalloonWidgetDic_[anchor] = b->weak_from_this();
    }
    b->SetupText(text, anchor, rootTarget);
    return b;
}

void BalloonController::RemoveBalloon(const engine::GameObject* anchor) {
    auto it = targetToBalloonWidgetDic_.find(anchor);
    if (it == targetToBalloonWidgetDic_.end()) return;
    // The anchor serves only as a map key and is not dereferenced, so this works after the anchor
    // is destroyed.
    inactive_.push_back(it->second);
    targetToBalloonWidgetDic_.erase(it);
}

}  // namespace Brindle
