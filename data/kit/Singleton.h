#pragma once
// Base of a component of which a scene holds one: Instance finds the first
// active one on first use, and again after it was destroyed (a scene change).
// It never creates one; callers test for nothing.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Brindle {

template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (auto c = _instance.lock(); c && c->alive() && c->gameObject && c->gameObject->alive())
            return static_cast<T*>(c.get());
        _instance.reset();
        for (const auto& o : engine::World::Get().objects()) {
            if (!o->alive() || !o->activeInHierarchy()) continue;
            if (T* t = o->template GetComponent<T>()) {
                _instance = t->weak_from_this();
                return t;
            }
        }
        return nullptr;
    }

protected:
    static inline std::weak_ptr<engine::Component> _instance;
};

}  // namespace Brindle
