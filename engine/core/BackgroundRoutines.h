#pragma once
// Routines that belong to no scene object: a service's request outlives the
// scene that asked for it (the cloud copy after a day change runs on while the
// next scene loads). They run on one hidden object kept across scene loads,
// made on first use; a world reset ends them with everything else.
//
//     engine::Task<bool> Agent::Save() {
//         engine::Task<bool> done;
//         engine::BackgroundRoutines::Start(saveRoutine(done), "Agent.Save");
//         return done;
//     }
//
// A routine that hands back a task holds an `Answer` for it, so the caller is
// answered even when the routine is stopped before it gets that far.
#include <string>
#include <utility>

#include "engine/core/Routine.h"

namespace engine {

class BackgroundRoutines {
public:
    static Coroutine Start(Routine routine, const std::string& name = "");
};

// The answer of a task that a routine fills: Set gives the value; a routine
// that ends (or is stopped) without one answers `fallback`.
template <class T>
class Answer {
public:
    Answer(Task<T> task, T fallback) : task_(std::move(task)), fallback_(std::move(fallback)) {}
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    ~Answer() { task_.set(std::move(fallback_)); }
    void Set(T value) { task_.set(std::move(value)); }

private:
    Task<T> task_;
    T fallback_;
};

}  // namespace engine
