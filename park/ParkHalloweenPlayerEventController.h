#pragma once
// The avatar's Halloween event hook: pumpkins (tagged "Halloween") are its
// targets. A hit waits for the avatar to slow down, takes the input away,
// swings the bat (the other players see the swing when the target is the boss),
// deals the damage once the swing is over and gives the input back. The bat is
// made once per avatar, under the model's bone "RingFinger1_R".
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "park/PlayerEventController.h"

namespace Brindle {

class ParkMovement;
class ParkPlayerAnimationController;
class ParkPlayerController;

class ParkHalloweenPlayerEventController : public PlayerEventController {
public:
    static inline const std::string eventTag = "Halloween";
    static inline const std::string weaponBone = "RingFinger1_R";
    static inline const glm::vec3 baseballBatPos{-0.0025f, 0.005f, -0.0188f};
    static inline const glm::vec3 baseballBatRot{-63.0527f, -3.404189e-6f, -1.653826e-7f};
    static inline const std::string hitAnimTrigger = "Hit";
    // The longest wait for the swing's state to begin and to end: a model
    // without the swing must not leave the player without input.
    static constexpr float kSwingWait = 3.0f;
    static constexpr float kSlowSpeed = 0.3f;

    std::string baseballBatPrefab;  // the bat's template
    int hitDamage = 1;
    FIELDS(baseballBatPrefab, hitDamage)

    int hitState = engine::Animator::StringToHash("Base.Hit");

    bool IsClickOnEventTagForAttack(engine::GameObject* target) override;
    void Hit(engine::GameObject* target, engine::GameObject* model) override;
    void ShowHitAnimation(engine::GameObject* model) override;
    // Attaches the bat to the model's bone once; the bat, nullptr when it cannot be made.
    engine::GameObject* SetBaseBallBat(engine::GameObject* model);

    engine::GameObject* baseballBatObj() const;
    // Whether a hit or a swing is under way.
    bool IsHitting() const { return hitting_; }

    engine::Routine HitRoutine(std::weak_ptr<engine::GameObject> target, std::weak_ptr<engine::GameObject> model);
    engine::Routine ShowHitRoutine(std::weak_ptr<engine::GameObject> model);

private:
    ParkPlayerController* player();
    ParkMovement* movement();
    ParkPlayerAnimationController* animCtrl();
    void showBat(bool shown);
    engine::Routine waitForSwing();

    std::weak_ptr<engine::GameObject> bat_;
    std::weak_ptr<engine::Component> player_, movement_, animCtrl_;
    bool hitting_ = false;
};

}  // namespace Brindle
