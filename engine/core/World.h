#pragma once
// The world: every live object, the behaviours' lifecycle, routines, delayed
// calls and the frame loop that drives them.
//
// One frame: posted main-loop calls → input systems → fixed steps → starts and
// per-frame updates → routines and delayed calls → movement systems (navigation,
// animation) → late updates → drawing → end-of-frame routines → pending destroys
// and a requested scene load.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

enum class Phase { Input, Fixed, Movement, Render, EndOfFrame };

class World {
public:
    static World& Get();

    // ---- objects ----
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Objects in creation order; destroyed ones are gone by the end of their frame.
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;
    void Destroy(GameObject* obj, float delay = 0.0f);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* obj);
    void DontDestroyOnLoad(GameObject* obj);
    bool IsKeptOnLoad(const GameObject* obj) const;
    // Destroys every object that is not kept alive across scene loads.
    void DestroySceneObjects();
    // Destroys everything and resets time and routines: a clean engine for a test.
    void Reset();

    // ---- lifecycle (used by GameObject and the scene loader) ----
    void OnAttached(Component* c);
    // Wakes and enables the behaviours of a new hierarchy once it is fully built.
    void Activate(GameObject* root);
    void OnActiveChanged(GameObject* obj, bool wasActive);
    void OnBehaviourEnabledChanged(Behaviour* b, bool wasEnabled);
    // The object's active-in-hierarchy flag has just turned (one object; the
    // caller walks the subtree).
    void OnActiveFlagChanged(GameObject* obj);
    // Puts a behaviour in or out of the lists of starts due and of each pass,
    // after anything they depend on changed (started, enabled, active, alive).
    void Refresh(Behaviour* b);
    // While set, newly attached components wait to be woken by Activate.
    void BeginBatch() { ++batch_; }
    void EndBatch() { --batch_; }
    // Counts changes of the tree's shape: a component attached or detached, an
    // object destroyed, re-parented or moved among its siblings. Caches of the
    // tree (the interface's layout) compare it to know they are still good; it
    // only grows, a world reset included.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }

    // ---- routines and delayed calls ----
    Coroutine StartRoutine(Behaviour* owner, Routine r, const std::string& name);
    void StopRoutine(const std::shared_ptr<RoutineState>& s);
    void StopRoutines(Behaviour* owner, const std::string* name);
    bool HasRoutine(const Behaviour* owner, const std::string& name) const;
    size_t RoutineCount() const;
    std::shared_ptr<RoutineState> CurrentRoutine() const { return current_; }

    void AddInvoke(Behaviour* owner, const std::string& name, float delay, float rate, std::function<void()> call);
    void CancelInvokes(const Behaviour* owner, const std::string* name);
    bool HasInvoke(const Behaviour* owner, const std::string* name) const;

    // ---- the frame ----
    void Step(float realDelta);
    // A call to run on the main loop at the start of the next frame; safe from any thread.
    void Post(std::function<void()> call);
    // Engine services (physics, navigation, animation, drawing, UI input) hook into a phase.
    int AddSystem(Phase phase, std::function<void()> run);
    void RemoveSystem(int id);
    // Runs at the end of the frame, after pending destroys (the scene loader uses it).
    void SetEndOfFrameHook(std::function<void()> hook) { endHook_ = std::move(hook); }

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Every live behaviour, in the order they were attached.
    template <class F> void ForEachBehaviour(F&& f) {
        for (size_t i = 0; i < behaviours_.size(); ++i)
            if (auto* b = behaviours_[i]) f(b);
    }

private:
    World() = default;
    void wake(Behaviour* b);
    void enable(Behaviour* b);
    void disable(Behaviour* b);
    void destroyNow(GameObject* obj);
    void detach(Component* c);
    void resume(const std::shared_ptr<RoutineState>& s);
    void runRoutines(bool endOfFrame);
    void runInvokes();
    void runSystems(Phase phase);
    void flushDestroys();
    void compact();

    // Behaviours in the order they were attached (or queued to start), with
    // holes where one left, so that a pass can go on while the list changes:
    // one put in behind the pass's place waits for the next pass, one put in
    // ahead of it is visited in this one, as a walk over every behaviour would.
    struct OrderedList {
        std::vector<std::pair<uint64_t, Behaviour*>> items;
        size_t cursor = 0;
        bool running = false;
        size_t holes = 0;
        void Insert(uint64_t key, Behaviour* b);
        void Remove(uint64_t key, Behaviour* b);
        void Clear();
        void Compact();
        template <class F> void Run(F&& f);
    };
    void runPass(OrderedList& list, void (Behaviour::*callback)());
    void runStarts();

    struct Invocation {
        Behaviour* owner;
        std::string name;
        double at;
        float rate;  // < 0: once
        std::function<void()> call;
        bool cancelled = false;
    };
    struct System {
        int id;
        Phase phase;
        std::function<void()> run;
    };

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    OrderedList startsDue_;                     // queued, not started, active and enabled
    OrderedList fixedPass_, updatePass_, latePass_;  // started, active and enabled
    uint64_t nextOrder_ = 1;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Invocation> invokes_;
    std::vector<System> systems_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<std::weak_ptr<Component>> pendingComponents_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::function<void()> endHook_;
    std::shared_ptr<RoutineState> current_;
    double fixedAccumulator_ = 0.0;
    uint64_t nextId_ = 1;
    uint64_t routineSeq_ = 0;
    uint64_t hierarchyVersion_ = 0;
    int nextSystem_ = 1;
    int batch_ = 0;
    bool dirty_ = false;
};

// Unity-style free helpers.
inline void Destroy(GameObject* obj, float delay = 0.0f) { World::Get().Destroy(obj, delay); }
inline void Destroy(Component* c) { World::Get().Destroy(c); }
inline void DestroyImmediate(GameObject* obj) { World::Get().DestroyImmediate(obj); }
inline void DontDestroyOnLoad(GameObject* obj) { World::Get().DontDestroyOnLoad(obj); }

// The first component of type T on an active object, in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (const auto& o : World::Get().objects()) {
        if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (const auto& o : World::Get().objects()) {
        if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (auto* c : o->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

}  // namespace engine
