#pragma once
// The reset registry: every class-wide mutable field of the game registers how
// it returns to its start value, once, next to the field's definition. A world
// reset (World::Reset, run by every test's set-up and tear-down and by the
// harness boot) runs them all, so a test starts clean without resetting
// statics by hand and a field added later cannot be forgotten by a fixture.
//
// Register the fields by naming them; their values at start-up are kept and
// put back on every reset (so the start value is written only once, in the
// field's own initialiser):
//
//     // player/PlayerController.cpp, after the includes
//     static const engine::ClassState resetPlayer("PlayerController", PlayerController::inHand,
//                                                 PlayerController::tileActive, PlayerController::walkAway);
//
// or give a function for state that is not a plain copy (a store to close, a
// list to clear):
//
//     static const engine::ClassState resetRegistry("DataManager", [] { DataManager::Close(); });
//
// Resets run in registration order. A class-wide pointer to the scene's
// manager ("instance") needs no entry when its OnDestroy clears it: the world
// reset destroys every object first.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class ClassState {
public:
    // Keeps the fields' current values (their start values, when this runs at
    // start-up) and puts them back on every reset.
    template <class... T>
    ClassState(const char* owner, T&... fields) {
        static_assert(sizeof...(T) > 0, "name the fields to reset");
        Register(owner, [refs = std::tuple<T&...>(fields...), start = std::tuple<T...>(fields...)]() mutable {
            refs = start;
        });
    }
    ClassState(const char* owner, std::function<void()> reset) { Register(owner, std::move(reset)); }

    static void Register(const char* owner, std::function<void()> reset);
    // Runs every registered reset (World::Reset calls it after destroying the objects).
    static void ResetAll();
    // The owners registered so far, in order (for tests and for finding a reset).
    static std::vector<std::string> Owners();
};

}  // namespace engine
