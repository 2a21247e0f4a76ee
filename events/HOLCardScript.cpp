/*
 * Turns one lucky card between its back and a reward, driven by Update. OpenCard and CloseCard
 * only set up state; each following frame advances the turn by one step at most. A tap is passed
 * on to the shop, which decides whether it counts and calls OpenCard in return.
 */
#include "events/HOLCardScript.h"

#include "data/kit/Tweens.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "events/HouseOfLuckShopInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(HOLCardScript)

namespace {
void setSprite(engine::Image* img, const std::string& name) {
    if (img) img->sprite = engine::Sprites::Get(name);
}
}  // namespace

void HOLCardScript::Awake() {
    if (auto* b = gameObject->GetComponent<engine::Button>()) b->onClick.AddListener([this] { ClickCard(); });
    SetStartCard();
}

void HOLCardScript::ClickCard() {
    if (HouseOfLuckShopInterfaceManager* shop = HouseOfLuckShopInterfaceManager::Instance()) shop->RandomCard(this);
}

void HOLCardScript::OpenCard(const std::string& id, const std::string& amountText, std::function<void()> callback) {
    rewardID = id;
    amount = amountText;
    openCardCallback = std::move(callback);
    // Opening and closing cancel each other, so two turns do not fight over the same rotation.
    isClosing = false;
    closingStep = 1;
    isOpening = true;
    openingStep = 1;
    openingTime = 0.0f;
}

void HOLCardScript::CloseCard() {
    // A card closed while still opening drops that opening, and its callback does not run.
    isOpening = false;
    openingStep = 1;
    isClosing = true;
    closingStep = 1;
    closingTime = 0.0f;
}

void HOLCardScript::SetStartCard() {
    if (engine::GameObject* r = rewardSpr.Resolve(gameObject)) r->SetActive(false);
    if (auto* t = amountLB.Get<engine::Text>(gameObject)) t->text = "";
    setSprite(card.Get<engine::Image>(gameObject), kBack);
    if (engine::GameObject* p = particle.Resolve(gameObject)) p->SetActive(false);
}

void HOLCardScript::showReward() {
    if (engine::GameObject* r = rewardSpr.Resolve(gameObject)) {
        r->SetActive(true);
        if (auto* img = r->GetComponent<engine::Image>()) {
            setSprite(img, rewardID);
            // The native size comes from the sprite, so the sprite has to be set first.
            img->SetNativeSize();
        }
    }
    if (auto* t = amountLB.Get<engine::Text>(gameObject)) t->text = amount;
    setSprite(card.Get<engine::Image>(gameObject), kFace);
}

// Works on the caller's step and timer, so opening and closing share the code. Each step takes at
// least one frame, so a long frame cannot skip the swap. At 0.02 s a frame, frame 1 starts the
// turn, frame 4 swaps the face (0.06 >= 0.05) and frame 7 ends it.
bool HOLCardScript::turn(int& step, float& time, bool opening) {
    switch (step) {
        case 1:
            tweenRot = TweenRectRotation::Begin(gameObject, kHalfTurn, {0.0f, 90.0f, 0.0f});
            step = 2;
            time = 0.0f;
            return false;
        case 2:
            time += engine::Time::unscaledDeltaTime;
            if (time < kHalfTurn) return false;
            // At 90 degrees the card is edge-on, which hides the change of picture.
            if (opening) showReward();
            else SetStartCard();
            tweenRot = TweenRectRotation::Begin(gameObject, kHalfTurn, {0.0f, 0.0f, 0.0f});
            step = 3;
            time = 0.0f;
            return false;
        default:
            time += engine::Time::unscaledDeltaTime;
            if (time < kHalfTurn) return false;
            // Stopped before the rotation is forced to zero, so the card ends exactly flat
            // whatever the tween had reached.
            if (tweenRot) tweenRot->isPlaying = false;
            gameObject->transform.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
            step = 1;
            return true;
    }
}

void HOLCardScript::Update() {
    if (isOpening && turn(openingStep, openingTime, true)) {
        isOpening = false;
        // Only a card opened with a callback gets the effect; the shop passes none for the cards
        // that were not chosen. SetStartCard switches the effect off again at the next closing.
        if (openCardCallback) {
            if (engine::GameObject* p = particle.Resolve(gameObject)) p->SetActive(true);
            // Taken first: the callback may open this card again.
            std::function<void()> done = std::move(openCardCallback);
            openCardCallback = nullptr;
            done();
        }
    }
    // Checked after the opening, so a close requested by the callback begins in the same frame.
    if (isClosing && turn(closingStep, closingTime, false)) isClosing = false;
}

std::string HOLCardScript::FaceSprite() const {
    auto* img = card.Get<engine::Image>(gameObject);
    return img && img->sprite ? img->sprite->name : "";
}

std::string HOLCardScript::ShownReward() const {
    engine::GameObject* r = rewardSpr.Resolve(gameObject);
    // An inactive picture may still hold an old sprite, so its active flag is checked before the
    // name is read.
    auto* img = r && r->activeSelf() ? r->GetComponent<engine::Image>() : nullptr;
    return img && img->sprite ? img->sprite->name : "";
}

std::string HOLCardScript::ShownAmount() const {
    auto* t = amountLB.Get<engine::Text>(gameObject);
    return t ? t->text : "";
}

}  // namespace Brindle
