/*
 * Puts a bonus on screen as text or picture, floats it upward, fades it and switches the object
 * off. Show and ShowImage fill in the content and hand over to begin, which resets height and
 * opacity and starts the Float routine. The showing_ flag marks a run in progress, so OnEnable
 * starts one only when something else switched the object on.
 */
#include "farm/ShowBonus.h"

#include "data/kit/SpriteAnimator.h"
#include "data/kit/Tweens.h"
#include "engine/core/ClassState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Brindle {

REGISTER_COMPONENT(ShowBonus)

std::string ShowBonus::lastShown;
static const engine::ClassState resetBonus("ShowBonus", ShowBonus::lastShown);

// Makes the copy without calling Show or ShowImage. A null anchor gives a copy without a parent;
// the result is nullptr without a template or a ShowBonus on the copy.
ShowBonus* ShowBonus::Spawn(engine::GameObject* bonusTemplate, engine::GameObject* anchor) {
    if (!bonusTemplate) return nullptr;
    engine::GameObject* copy = engine::Instantiate(bonusTemplate, anchor ? &anchor->transform : nullptr);
    return copy ? copy->GetComponent<ShowBonus>() : nullptr;
}

void ShowBonus::OnEnable() {
    // Switched on by the scene: the stored amount.
    if (!showing_) Show(amount);
}

void ShowBonus::begin() {
    // Set before SetActive, so an OnEnable that it triggers does not call Show again.
    showing_ = true;
    engine::RectTransform::Of(gameObject)->anchoredPosition.y = 0.0f;
    gameObject->SetActive(true);
    if (auto* g = gameObject->GetComponent<engine::CanvasGroup>()) g->alpha = 1.0f;
    // A bonus shown during a run restarts the timing instead of leaving two Float routines on one
    // object.
    StopCoroutine("Float");
    StartCoroutine(Float(), "Float");
}

void ShowBonus::Show(int shown) {
    amount = shown;
    if (engine::GameObject* l = label.Resolve(gameObject)) {
        l->SetActive(true);
        if (auto* t = l->GetComponent<engine::Text>()) t->text = "+" + std::to_string(shown);
    }
    if (engine::GameObject* i = image.Resolve(gameObject)) i->SetActive(false);
    lastShown = "+" + std::to_string(shown);
    // The scene is searched once per label, whether or not a coin is found.
    if (!coinLooked_) {
        coinLooked_ = true;
        if (engine::GameObject* c = engine::GameObject::Find("Coin")) coin_ = c->GetComponent<SpriteAnimator>();
    }
    if (coin_) {
        coin_->Stop();
        coin_->Play();
    }
    begin();
}

void ShowBonus::ShowImage(const engine::SpritePtr& picture) {
    if (engine::GameObject* l = label.Resolve(gameObject)) l->SetActive(false);
    if (engine::GameObject* i = image.Resolve(gameObject)) {
        i->SetActive(true);
        if (auto* img = i->GetComponent<engine::Image>()) img->sprite = picture;
    }
    lastShown = picture ? picture->name : "";
    begin();
}

engine::Routine ShowBonus::Float() {
    co_await engine::WaitForSeconds(0.2f);
    TweenRectPosition::Begin(gameObject, 0.3f, glm::vec3(0.0f, 50.0f, 0.0f));
    co_await engine::WaitForSeconds(0.3f);
    auto* group = gameObject->GetComponent<engine::CanvasGroup>();
    for (float t = 0.0f; t < 0.2f; t += engine::Time::unscaledDeltaTime) {
        // Halfway, at t = 0.1, alpha is 0.5; the line after the loop sets the exact 0.
        if (group) group->alpha = 1.0f - t / 0.2f;
        co_await engine::NextFrame();
    }
    if (group) group->alpha = 0.0f;
    co_await engine::WaitForSeconds(0.2f);
    showing_ = false;
    gameObject->SetActive(false);
}

}  // namespace Brindle
