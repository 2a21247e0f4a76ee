#pragma once
// Events with listeners: code adds listeners, and a layout may name methods
// that a behaviour registered (Behaviour::RegisterMethod) on another object:
//
//   "onClick": [{"target": "../../ShopManager", "method": "OnBuy"}]
//
// Named methods take no arguments; the event's arguments go to code listeners.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {

struct PersistentCall {
    ObjectRef target;
    std::string method;
    FIELDS(target, method)
};

// Calls a method registered by name on any behaviour of the target object.
inline bool InvokePersistent(const PersistentCall& call, const GameObject* owner) {
    GameObject* target = call.target.Resolve(owner);
    if (!target) {
        Log::Error("event: no object at '" + call.target.path + "' for the method " + call.method);
        return false;
    }
    for (auto* b : target->GetComponents<Behaviour>())
        if (b->SendMessage(call.method)) return true;
    Log::Error("event: " + target->name + " has no method " + call.method);
    return false;
}

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    std::vector<PersistentCall> calls;  // from the layout

    int AddListener(Listener l) {
        listeners_.push_back({nextId_, std::move(l)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    // Removes the listeners added by code; the layout's calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // owner: the object whose component fires, for the layout's relative paths.
    void Invoke(const GameObject* owner, Args... args) {
        auto copy = listeners_;  // a listener may change the list
        for (auto& c : calls) InvokePersistent(c, owner);
        for (auto& [id, l] : copy)
            if (l) l(args...);
    }
    void Invoke(Args... args) { Invoke(nullptr, args...); }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

template <class... Args>
struct JsonForm<Event<Args...>> {
    static constexpr bool enabled = true;
    static Json write(const Event<Args...>& e) { return to_json_value(e.calls); }
    static void read(const Json& j, Event<Args...>& out, const std::string& place, ReadReport* report) {
        from_json_value(j, out.calls, place, report);
    }
};

}  // namespace engine
