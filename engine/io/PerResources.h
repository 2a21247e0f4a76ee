#pragma once
// A value read from the resources folder: read on first use and again whenever
// the folder changes (a test or a tool points Application::resourcesPath
// elsewhere), so a table of resources/ never outlives the folder it came from.
//
//   PerResources<Table> cache;
//   Table& t = cache.Get([](Table& fresh) { ... read resources/ into fresh ... });
#include <string>

#include "engine/base/Application.h"

namespace engine {

template <class T>
class PerResources {
public:
    // The value for the current folder; `read` fills a fresh T when there is
    // none. While it reads, Get hands back the value being read.
    template <class Read>
    T& Get(Read&& read) {
        if (!read_ || root_ != Application::resourcesPath) {
            value_ = T{};
            root_ = Application::resourcesPath;
            read_ = true;
            read(value_);
        }
        return value_;
    }
    // Forgets the value: the next Get reads it again.
    void Clear() {
        value_ = T{};
        read_ = false;
    }

private:
    T value_{};
    std::string root_;
    bool read_ = false;
};

}  // namespace engine
