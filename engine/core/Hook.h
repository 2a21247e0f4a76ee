#pragma once
// A hook: the seam through which a lower folder of the game calls up into a
// higher one (docs/architecture.md has the order of the folders). A call down
// is a direct call; a hook exists only where the caller stands below the
// feature that answers it: the HUD's panel router reaching a feature's screen,
// the day's steps, a warp asking the villagers to move.
//
// A hook is a typed, empty-by-default function slot. The caller declares it
// in its class, in a `struct Hooks`, named after the class and operation that
// answer it, and calls it as if it were that operation; while nothing fills
// it, a call does nothing and answers the empty value of its type (false, 0, "").
//
//     // shell/GameInterfaceManager.h, in the class
//     struct Hooks {
//         static inline engine::Hook<bool()> GymManager_IsStartExercise{"GymManager.IsStartExercise"};
//     };
//     // shell/GameInterfaceManager.cpp
//     if (!Hooks::GymManager_IsStartExercise()) setControl(true);
//
// The higher feature fills it from its own source file, so the caller never
// includes the feature's folder:
//
//     // economy/Gym.cpp
//     static const engine::FillHook fillExercising(GameInterfaceManager::Hooks::GymManager_IsStartExercise,
//                                                  [] { return ExerciseMachineManager::IsStartExercise(); });
//
// A test sees a hook fire or stay empty: `Calls()` counts the calls since the
// last world reset, `Filled()` tells whether anything answers, and `Set(fn)`
// puts a test's own answer in force until the next world reset, when the
// feature's filled answer (if any) comes back.
//
// A hook is constant-initialised (its constructor is constexpr), so a feature
// may fill it during start-up from any file without an order problem.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/ClassState.h"

namespace engine {

template <class Sig>
class Hook;

template <class R, class... A>
class Hook<R(A...)> {
public:
    using Answer = std::function<R(A...)>;

    constexpr explicit Hook(const char* name) : name_(name) {}
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    // The answering feature's answer; kept across world resets.
    void Fill(Answer answer) { state().filled = std::move(answer); }
    // A test's answer, in force until the next world reset.
    void Set(Answer answer) { state().set = std::move(answer); }
    // Whether anything answers the call.
    bool Filled() const { return state_ && (state_->set || state_->filled); }
    // The calls since the last world reset, answered or not.
    int Calls() const { return state_ ? state_->calls : 0; }
    // "Class.Operation" of the answer it waits for.
    const char* Name() const { return name_; }

    R operator()(A... args) const {
        State& s = state();
        ++s.calls;
        if (s.set) return s.set(std::forward<A>(args)...);
        if (s.filled) return s.filled(std::forward<A>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    struct State {
        Answer filled, set;
        int calls = 0;
    };
    // Made on first use and registered with the reset registry; never freed
    // (hooks live as long as the program).
    State& state() const {
        if (!state_) {
            state_ = new State();
            State* s = state_;
            ClassState::Register(name_, [s] {
                s->set = nullptr;
                s->calls = 0;
            });
        }
        return *state_;
    }

    const char* name_;
    mutable State* state_ = nullptr;
};

// Fills a hook during start-up: one object at namespace scope in the answering
// feature's source file.
struct FillHook {
    template <class Sig, class F>
    FillHook(Hook<Sig>& hook, F&& answer) {
        hook.Fill(std::forward<F>(answer));
    }
};

}  // namespace engine
