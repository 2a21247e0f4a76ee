/*
 * Fills in what a suspended routine is waiting for. The await_suspend methods reset the wait
 * record in the promise, so nothing of an earlier wait is left, then set its kind and the time,
 * frame or condition to wait for. A child routine is started at once under the parent's owner.
 */
#include "engine/core/Routine.h"

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown so the catch clauses can tell its type. Nothing leaves this function, so a
        // failed routine goes on to its final suspend.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

bool Routine::ChildAwaiter::await_ready() { return !child; }

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    auto ps = parent.promise().state.lock();
    // An expired state gives the child a null owner.
    Behaviour* owner = ps ? ps->owner : nullptr;
    Coroutine c = World::Get().StartRoutine(owner, std::move(child), "");
    if (c.done()) return false;  // finished without waiting: carry straight on
    auto& w = parent.promise().wait;
    w = RoutineWait{};
    w.kind = WaitKind::Routine;
    w.other = c.state();
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = WaitKind::Scaled;
    // An absolute time: at 10, waiting 0.5 gives 10.5.
    w.until = Time::time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = WaitKind::Real;
    w.until = Time::unscaledTime + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = WaitKind::NextFrame;
    w.frame = Time::frameCount;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = WaitKind::EndOfFrame;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = WaitKind::Until;
    w.condition = condition;
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = WaitKind::Until;
    // Copied, so the lambda does not depend on this awaiter's lifetime.
    auto c = condition;
    w.condition = [c] { return !c(); };
}

}  // namespace engine
