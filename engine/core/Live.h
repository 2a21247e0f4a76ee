#pragma once
#include <memory>

#include "engine/core/Object.h"

namespace engine {

// The component a weak reference holds while it is alive, as T; else null.
template <class T>
T* Live(const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return c && c->alive() ? static_cast<T*>(c.get()) : nullptr;
}

}  // namespace engine
