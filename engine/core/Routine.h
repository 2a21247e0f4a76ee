#pragma once
// Frame-stepped routines: C++20 coroutines started on a behaviour and resumed
// by the frame loop when what they wait for has come.
//
//   Routine Fade() {
//       co_await WaitForSeconds(0.5f);       // scaled: stands still at time scale 0
//       co_await WaitForSecondsRealtime(1);  // real time
//       co_await NextFrame();
//       co_await WaitForEndOfFrame();
//       co_await WaitUntil([&] { return done; });
//       co_await Other();                    // runs Other on the same behaviour, waits for it
//       int v = co_await someTask;           // a value that arrives later
//   }
//   StartCoroutine(Fade());
#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class Behaviour;
struct RoutineState;

enum class WaitKind { None, Scaled, Real, NextFrame, EndOfFrame, Until, Routine };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    int64_t frame = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> other;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::weak_ptr<RoutineState> state;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // `co_await Child()` inside a routine runs the child on the same behaviour.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle h_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready();
    bool await_suspend(Handle parent);
    void await_resume() {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// A running routine as the frame loop holds it.
struct RoutineState {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::string name;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
    uint64_t seq = 0;
    RoutineWait& wait() { return handle.promise().wait; }
};

// Handle to a started routine: stop it or wait on it.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool done() const { return !s_ || s_->done; }
    explicit operator bool() const { return static_cast<bool>(s_); }
    const std::shared_ptr<RoutineState>& state() const { return s_; }

    bool await_ready() const { return done(); }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w = RoutineWait{};
        w.kind = WaitKind::Routine;
        w.other = s_;
    }
    void await_resume() const {}

private:
    std::shared_ptr<RoutineState> s_;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitForEndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// A value that arrives later, possibly from another thread. A routine awaiting
// it resumes on the main loop in the first frame after the value is set.
template <class T>
class Task {
public:
    struct State {
        std::mutex mutex;
        std::optional<T> value;
        std::atomic<bool> ready{false};
    };
    Task() : s_(std::make_shared<State>()) {}
    explicit Task(std::shared_ptr<State> s) : s_(std::move(s)) {}

    bool ready() const { return s_->ready.load(std::memory_order_acquire); }
    T get() const {
        std::lock_guard<std::mutex> lock(s_->mutex);
        return *s_->value;
    }
    // Safe from any thread; the first value wins.
    void set(T v) const {
        std::lock_guard<std::mutex> lock(s_->mutex);
        if (s_->value) return;
        s_->value = std::move(v);
        s_->ready.store(true, std::memory_order_release);
    }

    bool await_ready() const { return ready(); }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w = RoutineWait{};
        w.kind = WaitKind::Until;
        auto s = s_;
        w.condition = [s] { return s->ready.load(std::memory_order_acquire); };
    }
    T await_resume() const { return get(); }

private:
    std::shared_ptr<State> s_;
};

}  // namespace engine
