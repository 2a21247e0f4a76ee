#pragma once
// One character may carry several state machines on itself and its children;
// BaseAnimator drives them as one: every parameter change goes to all of them,
// and state queries read the first one that still exists.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"

namespace Brindle {

class BaseAnimator : public engine::Behaviour {
public:
    // Full-path hashes, comparable with what a state machine reports for its current state.
    int idleState = engine::Animator::StringToHash("Base.Idle");
    int runState = engine::Animator::StringToHash("Base.Run");
    int fasterRunState = engine::Animator::StringToHash("Base.FasterRun");
    int holdAndRunState = engine::Animator::StringToHash("Base.holdandrun");
    int fasterHoldAndRunState = engine::Animator::StringToHash("Base.FasterHoldAndRun");
    int holdingState = engine::Animator::StringToHash("Base.Holding");
    std::string tired1Name = "tired1";
    std::string tired2Name = "tired2";
    std::string fallingdownName = "fallingdown";

    // Fills the list once from the owner and its children; a later call with a
    // filled list does nothing (state machines added afterwards are not driven).
    void GetAnimator(engine::GameObject* owner = nullptr);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    // true: scaled time (the normal update); false: keeps moving while the game is paused.
    void SetUseTimeScale(bool useTimeScale);
    // The full-path hash of the first existing state machine's current state; -1 when none.
    int GetNameHash() const;
    bool IsState(int hash) const { return GetNameHash() == hash; }
    bool IsName(const std::string& name) const;
    // The short name of the first existing state machine's current base-layer state ("Idle"); "" when none.
    std::string StateName() const;
    // The state machines driven, in lookup order (those destroyed since are skipped).
    std::vector<engine::Animator*> animators() const;

protected:
    // Parameter names shared by every character.
    static inline const std::string actionId = "action";
    static inline const std::string breakId = "break";
    static inline const std::string cropId = "crop";
    static inline const std::string digId = "dig";
    static inline const std::string eatId = "eat";
    static inline const std::string fillId = "fill";
    static inline const std::string handingId = "handing";
    static inline const std::string injectId = "inject";
    static inline const std::string keep1Id = "keep1";
    static inline const std::string keep2Id = "keep2";
    static inline const std::string pickupId = "pickup";
    static inline const std::string putinbagId = "putinbag";
    static inline const std::string selecttoolId = "selecttool";
    static inline const std::string throwId = "throw";
    static inline const std::string tired1Id = "tired1";
    static inline const std::string tired2Id = "tired2";
    static inline const std::string watering1Id = "watering1";
    static inline const std::string watering2Id = "watering2";
    static inline const std::string inseminateId = "inseminate";
    static inline const std::string fallingId = "falling";
    static inline const std::string backtoidleId = "backtoidle";
    static inline const std::string holdingId = "holding";
    static inline const std::string fishingId = "fishing";
    static inline const std::string sleepId = "sleep";
    static inline const std::string walkbackward = "walkbackward";
    static inline const std::string haveshoesId = "haveshoes";
    static inline const std::string velocityId = "velocity";

    std::vector<std::weak_ptr<engine::Component>> animList;

private:
    engine::Animator* first() const;
    template <class F> void each(F&& f) {
        GetAnimator();
        for (auto* a : animators()) f(*a);
    }
};

// Helpers over a single state machine (kept for tools; the game does not call them).
struct AnimatorExtensions {
    // Plays, on layer 0, the target's current state at the target's normalised time.
    static void SyncAnimator(engine::Animator& animator, engine::Animator& target);
    static void SyncIntParameter(engine::Animator& animator, engine::Animator& target, const std::string& name);
};

}  // namespace Brindle
