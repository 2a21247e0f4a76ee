#pragma once
// One lucky card. It turns in three steps on unscaled time (the shop pauses
// the game): a quarter turn, the face swapped at the edge, the turn back.
// Opening shows a reward and runs the callback at the end; closing shows the
// back again.
#include <functional>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class TweenRectRotation;

class HOLCardScript : public engine::Behaviour {
public:
    static constexpr float kHalfTurn = 0.05f;  // seconds of each half of a turn
    static constexpr const char* kFace = "Card00";
    static constexpr const char* kBack = "Card01";

    // ---- set in the layout ----
    engine::ObjectRef card = ".";  // the face image
    engine::ObjectRef rewardSpr;  // the reward picture
    engine::ObjectRef amountLB;   // the amount label
    engine::ObjectRef particle;   // an effect shown when the chosen card has opened
    FIELDS(card, rewardSpr, amountLB, particle)

    bool isOpening = false;
    int openingStep = 1;
    float openingTime = 0.0f;
    bool isClosing = false;
    int closingStep = 1;
    float closingTime = 0.0f;
    std::function<void()> openCardCallback;
    std::string rewardID, amount;
    TweenRectRotation* tweenRot = nullptr;

    void Awake() override;
    void Update() override;

    // The card's button.
    void ClickCard();
    void OpenCard(const std::string& id, const std::string& amountText, std::function<void()> callback);
    void CloseCard();
    // The back: no reward picture, no amount.
    void SetStartCard();
    void ShowParticle() {}

    // ---- what is on screen (the harness and tests read it) ----
    std::string FaceSprite() const;
    // The reward picture's sprite while it shows, else "".
    std::string ShownReward() const;
    std::string ShownAmount() const;
    bool Turning() const { return isOpening || isClosing; }

private:
    // One frame of a turn; true when it has ended.
    bool turn(int& step, float& time, bool opening);
    void showReward();
};

}  // namespace Brindle
