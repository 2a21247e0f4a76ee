#pragma once
// The farmer's poses as parameter changes on his state machines. Every part of
// the game plays the farmer's poses only through these class-wide operations,
// which act on the scene's farmer (and do nothing in a scene without one).
#include <memory>
#include <string>

#include "engine/ui/ObjectRef.h"
#include "shell/BaseAnimator.h"

namespace Brindle {

class PlayerAnimation : public BaseAnimator {
public:
    engine::ObjectRef character;     // whose state machines are collected
    engine::ObjectRef mouthObj;      // the open mouth shown while eating
    engine::ObjectRef shadowPlayer;  // hidden while he sleeps
    FIELDS(character, mouthObj, shadowPlayer)

    static PlayerAnimation* instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Queries on the current state of the farmer's first state machine.
    static bool IsIdle();
    static bool IsWalking();
    static bool IsTired();

    // isShow: he holds something that is neither a tool nor a seed;
    // needBackToIdle: after a finished action.
    static void PlayIdle(bool isShow, bool needBackToIdle = false);
    static void BackToIdle();
    static void PlayWalk(bool isShow = false);
    static void PlayWalkback(bool isShow = false);
    static void ShowTools();
    static void ShowItems();
    static void ShowItemsIgnoreTimeScale();
    static void UseTools(const std::string& id);
    static void RefuseWater();
    static void ThrowItem();
    static void ThrowItemIgnoreTimeScale();
    static void ReturnItemToBag();
    static void Tired();
    static void Tired2();
    static void TiredFalling();
    static void FallingDown();
    static void SleepJump();
    static void JumpFromSleep();
    static void StartFishing();
    static void Fishing();
    static void EndFishing();
    static void Eating();

private:
    static void show(const engine::ObjectRef& ref, bool on);
    static void shoes(PlayerAnimation& p);
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
