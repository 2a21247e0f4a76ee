/*
 * Drives behaviours through waking, enabling, starting, per-frame passes and destruction, with
 * routines and delayed calls run between the passes. Callbacks may create, stop or destroy things
 * while a list is being walked, so removal has two stages: an entry is marked dead, cancelled or
 * emptied at once, and compact drops it at the end of Step. Flags on each behaviour record which
 * callbacks it has had, and Refresh turns them into membership of the ordered pass lists. Step
 * ties it together: it advances time first, then runs the phases, then flushes destroys.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// An object or a component went since the last sweep (the world is one).
bool g_deadParts = false;
// Waits compare accumulated float frame times; allow for their rounding.
constexpr double kTimeEpsilon = 1e-6;

// Lists a parent before its children. Callers walk this copy, so a callback that changes the tree
// does not disturb their loop.
void collectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (auto* c : obj->transform.children()) collectSubtree(c->gameObject, out);
}
}  // namespace

World& World::Get() {
    static World w;
    return w;
}

// ---------------- objects ----------------

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    auto obj = std::make_shared<GameObject>(name);
    obj->id_ = nextId_++;
    objects_.push_back(obj);
    if (parent) {
        ++batch_;  // nothing to wake yet
        obj->transform.SetParent(parent, false);
        --batch_;
    }
    return obj.get();
}

// Returns a fresh list, which lets DestroySceneObjects and Reset destroy roots while they walk it.
std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->alive() && !o->transform.parent()) out.push_back(o.get());
    return out;
}

// Only schedules: the object stays alive until flushDestroys finds its time has come. A negative
// destroyAt_ means not scheduled yet, so an object enters the list once and later requests can
// only bring the time forward. At time 10, a delay of 5 and then one of 1 give 11; the reverse
// order gives 11 too.
void World::Destroy(GameObject* obj, float delay) {
    if (!obj || !obj->alive()) return;
    double at = Time::time + std::max(0.0f, delay);
    if (obj->destroyAt_ < 0.0) {
        obj->destroyAt_ = at;
        pendingDestroy_.push_back(obj);
    } else {
        obj->destroyAt_ = std::min(obj->destroyAt_, at);
    }
}

void World::Destroy(Component* c) {
    if (!c || !c->alive()) return;
    // Held weakly, as the component may be gone before the flush. Asking twice is harmless, since
    // the flush skips one no longer alive.
    pendingComponents_.push_back(c->weak_from_this());
}

void World::DestroyImmediate(GameObject* obj) { destroyNow(obj); }

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The mark goes on the root, because scene loads look only at roots; keeping a child therefore
    // keeps its whole tree.
    obj->transform.root()->gameObject->keepOnLoad_ = true;
}

bool World::IsKeptOnLoad(const GameObject* obj) const {
    const Transform* t = &obj->transform;
    while (t->parent()) t = t->parent();
    return t->gameObject->keepOnLoad_;
}

void World::DestroySceneObjects() {
    for (auto* r : roots())
        if (!r->keepOnLoad_) destroyNow(r);
}

void World::Reset() {
    // Objects go first, so OnDestroy runs while routines, delayed calls and time are still in
    // place. The loop below then ends the routines that detaching their owners did not.
    for (auto* r : roots()) destroyNow(r);
    for (auto& s : routines_)
        if (!s->done && s->handle) {
            s->handle.destroy();
            s->done = true;
        }
    compact();
    objects_.clear();
    behaviours_.clear();
    startsDue_.Clear();
    fixedPass_.Clear();
    updatePass_.Clear();
    latePass_.Clear();
    routines_.clear();
    invokes_.clear();
    pendingDestroy_.clear();
    pendingComponents_.clear();
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        posted_.clear();
    }
    // Registered systems are left in place, and the id and order counters go on from where they
    // were.
    endHook_ = nullptr;
    fixedAccumulator_ = 0.0;
    batch_ = 0;
    Time::Reset();
    // Class-wide state of the game goes back to its start values.
    ClassState::ResetAll();
}

// Works in rounds over the whole subtree: first all disabling, then OnDestroy and detaching, and
// only then are the objects marked dead. An OnDestroy thus still finds the objects of its subtree
// alive. The memory stays until compact, so pointers held further up the stack remain valid for
// now.
void World::destroyNow(GameObject* obj) {
    if (!obj || !obj->alive()) return;
    std::vector<GameObject*> subtree;
    collectSubtree(obj, subtree);
    for (auto* o : subtree)
        for (auto& c : o->components_)
            if (auto* b = detail::CastComponent<Behaviour>(c.get()); b && b->alive() && b->enableCalled_) disable(b);
    for (auto* o : subtree)
        for (auto& c : o->components_) {
            if (!c->alive()) continue;
            if (auto* b = detail::CastComponent<Behaviour>(c.get()); b && b->awoken_) b->OnDestroy();
            detach(c.get());
        }
    for (auto* o : subtree) o->alive_ = false;
    // Only the top of the subtree is unlinked from its parent; the links inside it stay as they
    // are.
    if (auto* p = obj->transform.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj->transform), sib.end());
        obj->transform.parent_ = nullptr;
    }
    dirty_ = true;
    g_deadParts = true;
    HierarchyChanged();
}

// Ends everything that refers to the component: its routines, its delayed calls and its place in
// each list. OnDestroy is left to the callers, which run it before coming here.
void World::detach(Component* c) {
    if (!c->alive_) return;
    auto* b = detail::CastComponent<Behaviour>(c);
    if (b) {
        if (b->enableCalled_) disable(b);
        StopRoutines(b, nullptr);
        CancelInvokes(b, nullptr);
        // Emptied, not erased, so that a walk by index over behaviours_ keeps its place and the
        // other slots stay right until compact renumbers them.
        if (b->slot_ >= 0 && static_cast<size_t>(b->slot_) < behaviours_.size()) behaviours_[b->slot_] = nullptr;
    }
    c->alive_ = false;
    // Must follow the clearing of alive_, which is what makes Refresh take the behaviour out of
    // the lists.
    if (b) Refresh(b);
    c->OnDetach();
    dirty_ = true;
    g_deadParts = true;
    HierarchyChanged();
}

// ---------------- lifecycle ----------------

void World::wake(Behaviour* b) {
    // Set before the callback, so that a change Awake makes to its own behaviour cannot wake it a
    // second time.
    b->awoken_ = true;
    b->Awake();
}

void World::enable(Behaviour* b) {
    b->enableCalled_ = true;
    b->OnEnable();
    // Start is queued once in a behaviour's life. One that is disabled before its Start and
    // enabled again keeps its first startOrder_, and OnEnable may have destroyed it, hence the
    // check of alive.
    if (!b->started_ && !b->startQueued_ && b->alive()) {
        b->startQueued_ = true;
        b->startOrder_ = nextOrder_++;
        Refresh(b);
    }
}

void World::disable(Behaviour* b) {
    b->enableCalled_ = false;
    b->OnDisable();
}

void World::OnAttached(Component* c) {
    auto* b = detail::CastComponent<Behaviour>(c);
    if (!b) return;
    b->order_ = nextOrder_++;
    b->slot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    // During a batch, or under an inactive object, the behaviour is only registered; Activate
    // wakes it later.
    if (batch_ > 0 || !c->gameObject->activeInHierarchy()) return;
    wake(b);
    // Everything is asked again because Awake may have disabled, destroyed or deactivated it, or
    // already have enabled it.
    if (b->alive() && b->enabled_ && c->gameObject->activeInHierarchy() && !b->enableCalled_) enable(b);
}

// Awake and OnEnable run back to back for each behaviour, from the parent down. It can be called
// again on a tree that is partly awake, since the flags skip what has been done.
void World::Activate(GameObject* root) {
    if (!root || !root->activeInHierarchy()) return;
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    for (auto* o : subtree) {
        // Components added by an earlier wake must be visited too.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = detail::CastComponent<Behaviour>(o->components_[i].get());
            if (!b || !b->alive() || !o->activeInHierarchy()) continue;
            if (!b->awoken_) wake(b);
            if (b->alive() && b->enabled_ && !b->enableCalled_ && o->activeInHierarchy()) enable(b);
        }
    }
}

void World::OnActiveChanged(GameObject* obj, bool wasActive) {
    if (batch_ > 0) return;
    bool now = obj->activeInHierarchy();
    // Switching on a child under an inactive parent changes nothing in the hierarchy, so no
    // callback runs.
    if (now == wasActive) return;
    if (now) {
        Activate(obj);
        return;
    }
    std::vector<GameObject*> subtree;
    collectSubtree(obj, subtree);
    for (auto* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = detail::CastComponent<Behaviour>(o->components_[i].get());
            if (!b || !b->alive()) continue;
            if (b->enableCalled_) disable(b);
            // Deactivation ends routines for good, so coming back does not resume them. Delayed
            // calls are not cancelled here and go on.
            StopRoutines(b, nullptr);
        }
}

void World::OnActiveFlagChanged(GameObject* obj) {
    for (size_t i = 0; i < obj->components_.size(); ++i)
        if (auto* b = detail::CastComponent<Behaviour>(obj->components_[i].get())) Refresh(b);
}

// Works out from the flags where the behaviour belongs and touches a list only when the answer
// differs from the stored ready_ or live_, so extra calls cost little. One waiting for Start
// cannot be in a pass as well, as the two need opposite values of started_.
void World::Refresh(Behaviour* b) {
    const bool usable = b->alive() && b->enabled_ && b->gameObject && b->gameObject->activeInHierarchy();
    const bool ready = usable && b->startQueued_ && !b->started_;
    if (ready != b->ready_) {
        b->ready_ = ready;
        if (ready) startsDue_.Insert(b->startOrder_, b);
        else startsDue_.Remove(b->startOrder_, b);
    }
    const bool live = usable && b->started_;
    if (live == b->live_) return;
    b->live_ = live;
    const std::pair<OrderedList*, uint8_t> passes[] = {
        {&fixedPass_, Behaviour::kFixedUpdate}, {&updatePass_, Behaviour::kUpdate}, {&latePass_, Behaviour::kLateUpdate}};
    for (auto [list, bit] : passes) {
        // A behaviour without the bit for a phase is not listed there, so that pass spends nothing
        // on it.
        if (!(b->phases_ & bit)) continue;
        if (live) list->Insert(b->order_, b);
        else list->Remove(b->order_, b);
    }
}

// ---------------- the pass lists ----------------

namespace {
template <class Items>
auto findKey(Items& items, uint64_t key) {
    // Needs items sorted by key; holes keep their key, so the search still works across them.
    return std::lower_bound(items.begin(), items.end(), key,
                            [](const std::pair<uint64_t, Behaviour*>& e, uint64_t k) { return e.first < k; });
}
}  // namespace

void World::OrderedList::Insert(uint64_t key, Behaviour* b) {
    auto it = findKey(items, key);
    if (it != items.end() && it->first == key) {
        // The same behaviour's hole: it comes back to its place.
        if (!it->second) --holes;
        it->second = b;
        return;
    }
    // Taken before the insert, which may move the storage and make the iterator invalid.
    const size_t at = static_cast<size_t>(it - items.begin());
    items.insert(it, {key, b});
    // Keeps the cursor on the behaviour now running. With keys 3, 7, 9 and 7 running at index 1,
    // adding 5 shifts 7 to index 2 and the cursor with it, so 7 does not run twice and 5 waits for
    // the next pass. Adding 8 instead lands ahead and runs in this pass.
    if (running && at <= cursor) ++cursor;
}

void World::OrderedList::Remove(uint64_t key, Behaviour* b) {
    auto it = findKey(items, key);
    if (it == items.end() || it->first != key || it->second != b) return;
    it->second = nullptr;
    ++holes;
    // Closing the gaps only once they are more than half keeps removal cheap: a list of 10 is
    // packed at the sixth hole. During a pass this waits, as it would move entries under the
    // cursor.
    if (!running && holes * 2 > items.size()) Compact();
}

void World::OrderedList::Clear() {
    items.clear();
    cursor = 0;
    holes = 0;
}

void World::OrderedList::Compact() {
    if (running || holes == 0) return;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const std::pair<uint64_t, Behaviour*>& e) { return e.second == nullptr; }),
                items.end());
    holes = 0;
}

template <class F>
void World::OrderedList::Run(F&& f) {
    // A frame stepped from inside a callback runs a whole pass of its own;
    // the outer pass then goes on from its place.
    const bool outer = !running;
    const size_t resumeAt = cursor;
    running = true;
    // The size and the cursor are read anew each round, since the callback may insert entries and
    // shift both.
    for (cursor = 0; cursor < items.size(); ++cursor)
        if (Behaviour* b = items[cursor].second) f(b);
    if (outer) {
        running = false;
        Compact();
    } else {
        cursor = resumeAt;
    }
}

void World::runPass(OrderedList& list, void (Behaviour::*callback)()) {
    list.Run([callback](Behaviour* b) { (b->*callback)(); });
}

// A behaviour first enabled by another's Start gets a higher startOrder_, lands ahead of the
// cursor and so starts in this same pass.
void World::runStarts() {
    startsDue_.Run([this](Behaviour* b) {
        // Both flags change before Start runs, so that a frame stepped from inside Start does not
        // start it again.
        b->started_ = true;
        b->startQueued_ = false;
        Refresh(b);  // out of the starts due, into the passes
        b->Start();
    });
}

void World::OnBehaviourEnabledChanged(Behaviour* b, bool /*wasEnabled*/) {
    if (batch_ > 0 || !b->gameObject || !b->alive() || !b->gameObject->activeInHierarchy()) return;
    if (!b->awoken_) wake(b);
    if (b->enabled_ && !b->enableCalled_) enable(b);
    else if (!b->enabled_ && b->enableCalled_) disable(b);
}

// ---------------- routines ----------------

Coroutine World::StartRoutine(Behaviour* owner, Routine r, const std::string& name) {
    if (!r) return {};
    if (!owner || !owner->alive() || !owner->gameObject->activeInHierarchy()) {
        Log::Error("StartCoroutine: " + (owner ? owner->gameObject->name : std::string("(none)")) +
                   " is inactive; the routine " + name + " was not started");
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->handle = r.release();
    s->owner = owner;
    s->name = name;
    s->seq = ++routineSeq_;
    s->handle.promise().state = s;
    routines_.push_back(s);
    resume(s);
    return Coroutine(s);
}

void World::resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->running) return;
    // Routines nest when one starts another, so the outer one is put back as current afterwards.
    auto prev = current_;
    current_ = s;
    s->running = true;
    // Cleared so that the next suspension is judged by its own wait, not by the one just over.
    s->wait() = RoutineWait{};
    s->handle.resume();
    s->running = false;
    current_ = prev;
    // The coroutine is suspended again here, which destroying it requires. A stop asked for while
    // it ran is carried out now.
    if (s->handle.done() || s->stopRequested) {
        s->handle.destroy();
        s->handle = {};
        s->done = true;
        dirty_ = true;
    }
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    if (s->running) {
        // It is on the stack: end it when it next suspends.
        s->stopRequested = true;
        return;
    }
    s->handle.destroy();
    s->handle = {};
    s->done = true;
    dirty_ = true;
}

// A null name stops all of the owner's routines. One that stops its own owner's routines is merely
// marked and runs on to its next suspension.
void World::StopRoutines(Behaviour* owner, const std::string* name) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        const RoutineState& r = *routines_[i];
        if (r.owner != owner || r.done || (name && r.name != *name)) continue;
        auto s = routines_[i];  // held while it stops, as stopping may move the list
        StopRoutine(s);
    }
}

// A routine told to stop while running no longer counts here, though RoutineCount includes it
// until it ends.
bool World::HasRoutine(const Behaviour* owner, const std::string& name) const {
    for (const auto& s : routines_)
        if (s->owner == owner && !s->done && !s->stopRequested && s->name == name) return true;
    return false;
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (const auto& s : routines_) n += s->done ? 0 : 1;
    return n;
}

void World::runRoutines(bool endOfFrame) {
    // Fixed beforehand: routines started during this walk have already run to their first wait and
    // are not looked at again until the next call.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* raw = routines_[i].get();
        if (raw->done || raw->running) continue;
        const RoutineWait& w = raw->wait();
        bool ready = false;
        if (endOfFrame) {
            ready = w.kind == WaitKind::EndOfFrame;
        } else {
            switch (w.kind) {
                case WaitKind::None: ready = true; break;
                // The allowance lets a wait until 1.0 end at 0.9999995, instead of a frame late
                // through rounding.
                case WaitKind::Scaled: ready = Time::time + kTimeEpsilon >= w.until; break;
                case WaitKind::Real: ready = Time::unscaledTime + kTimeEpsilon >= w.until; break;
                case WaitKind::NextFrame: ready = Time::frameCount > w.frame; break;
                case WaitKind::EndOfFrame: ready = false; break;
                // With no condition set it does not become ready, and the routine waits until it
                // is stopped.
                case WaitKind::Until: ready = w.condition && w.condition(); break;
                // If the awaited routine stands earlier in the list and ends in this walk, the
                // waiter goes on in the same frame; otherwise on the next one.
                case WaitKind::Routine: ready = !w.other || w.other->done; break;
            }
        }
        if (ready) {
            // Resuming may add routines and move the list, so the state is held by its own
            // pointer.
            auto keep = routines_[i];
            resume(keep);
        }
    }
}

// ---------------- delayed calls ----------------

void World::AddInvoke(Behaviour* owner, const std::string& name, float delay, float rate, std::function<void()> call) {
    if (!owner || !owner->alive()) return;
    // Due times are in scaled seconds, so a time scale of 0 holds these calls back. A negative
    // delay counts as 0.
    invokes_.push_back(Invocation{owner, name, Time::time + std::max(0.0f, delay), rate, std::move(call)});
}

void World::CancelInvokes(const Behaviour* owner, const std::string* name) {
    for (auto& inv : invokes_)
        if (inv.owner == owner && (!name || inv.name == *name)) inv.cancelled = true;
    dirty_ = true;
}

bool World::HasInvoke(const Behaviour* owner, const std::string* name) const {
    for (const auto& inv : invokes_)
        if (!inv.cancelled && inv.owner == owner && (!name || inv.name == *name)) return true;
    return false;
}

void World::runInvokes() {
    // Calls added during the walk wait for the next frame, even with no delay.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || Time::time + kTimeEpsilon < invokes_[i].at) continue;
        auto call = invokes_[i].call;  // the call may add invocations and move the list
        if (invokes_[i].rate < 0.0f) {
            // Marked before the call, so that inside it HasInvoke no longer finds this entry and
            // the call may schedule itself anew.
            invokes_[i].cancelled = true;
            dirty_ = true;
        } else {
            // Counts from the planned time, not from now, so repeats do not drift. Each runs at
            // most once a frame: due at 1.0 with rate 0.5 and time 2.1, it runs now and is next
            // due at 1.5, so it catches up over the following frames. The minimum keeps a rate of
            // 0 moving forward.
            invokes_[i].at += std::max(invokes_[i].rate, 1e-4f);
        }
        if (call) call();
    }
}

// ---------------- the frame ----------------

void World::Post(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(call));
}

int World::AddSystem(Phase phase, std::function<void()> run) {
    int id = nextSystem_++;
    systems_.push_back(System{id, phase, std::move(run)});
    return id;
}

void World::RemoveSystem(int id) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [id](const System& s) { return s.id == id; }),
                   systems_.end());
}

void World::runSystems(Phase phase) {
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == phase) {
            // Copied, because the system may add or remove systems and so move the list it is
            // stored in.
            auto run = systems_[i].run;
            run();
        }
}

void World::flushDestroys() {
    // Taken out first: components that an OnDestroy asks to destroy go to the emptied list and
    // wait for the next flush.
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& w : comps)
        if (auto c = w.lock(); c && c->alive()) {
            auto* b = detail::CastComponent<Behaviour>(c.get());
            if (b && b->enableCalled_) disable(b);
            if (b && b->awoken_) b->OnDestroy();
            detach(c.get());
        }
    if (pendingDestroy_.empty()) return;
    std::vector<GameObject*> due;
    std::vector<GameObject*> later;
    for (auto* o : pendingDestroy_) {
        if (!o->alive()) continue;
        (o->destroyAt_ <= Time::time + kTimeEpsilon ? due : later).push_back(o);
    }
    // Stored before anything is destroyed, so that requests made by an OnDestroy are added to it
    // and kept for the next frame.
    pendingDestroy_ = std::move(later);
    for (auto* o : due) destroyNow(o);
}

// Drops what was marked during the frame. The lists shift here, so it runs at the end of Step and
// in Reset, after their own walks are over.
void World::compact() {
    if (!dirty_) return;
    dirty_ = false;
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    // Erasing moved the entries, and detach finds a behaviour by its slot.
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = static_cast<int>(i);
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::shared_ptr<RoutineState>& s) { return s->done; }),
                    routines_.end());
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const Invocation& i) { return i.cancelled; }),
                   invokes_.end());
    // Routines and invocations end far more often than objects go.
    if (!g_deadParts) return;
    g_deadParts = false;
    for (auto& o : objects_) {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const std::shared_ptr<Component>& c) { return !c->alive(); }),
                 cs.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::shared_ptr<GameObject>& o) { return !o->alive(); }),
                   objects_.end());
}

void World::Step(float realDelta) {
    Time::Advance(realDelta);

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        // Swapped out under the lock and run without it, so a posted call may itself Post without
        // deadlock; that one runs next frame.
        posted.swap(posted_);
    }
    for (auto& p : posted) p();

    runSystems(Phase::Input);

    runStarts();
    // A step of zero or less switches fixed updates off.
    if (Time::fixedDeltaTime > 0.0f) {
        fixedAccumulator_ += Time::deltaTime;
        int steps = 0;
        // A frame of 0.05 with a step of 0.02 runs two steps and carries 0.01 over to the next
        // frame.
        while (fixedAccumulator_ + kTimeEpsilon >= Time::fixedDeltaTime) {
            runPass(fixedPass_, &Behaviour::FixedUpdate);
            runSystems(Phase::Fixed);
            fixedAccumulator_ -= Time::fixedDeltaTime;
            if (++steps >= 8) {  // a long frame must not spiral
                // After eight steps the remainder is dropped: a frame of 1 s at 0.02 simulates
                // only 0.16 s.
                fixedAccumulator_ = 0.0;
                break;
            }
        }
    }

    runStarts();  // what the fixed steps woke
    runPass(updatePass_, &Behaviour::Update);

    runRoutines(false);
    runInvokes();
    runSystems(Phase::Movement);

    runPass(latePass_, &Behaviour::LateUpdate);

    runSystems(Phase::Render);
    runRoutines(true);
    runSystems(Phase::EndOfFrame);
    // Comes after the last callbacks of the frame, so what was destroyed during it could still be
    // used until now.
    flushDestroys();
    if (endHook_) {
        // Runs from a copy, since the hook may replace or clear endHook_, as Reset does.
        auto hook = endHook_;
        hook();
    }
    compact();
}

void World::SendApplicationPause(bool paused) {
    ForEachBehaviour([&](Behaviour* b) {
        // Asked at the moment of the call, so one that an earlier callback disabled is left out.
        if (b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    });
}

void World::SendApplicationQuit() {
    ForEachBehaviour([&](Behaviour* b) {
        if (b->isActiveAndEnabled()) b->OnApplicationQuit();
    });
}

}  // namespace engine
