#pragma once
// Reading members of the services' answers, which the game did not write:
// never a throw, never an undefined cast.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Numbers.h"
#include "engine/io/JsonFields.h"

namespace Brindle::servicejson {

// A member's text: a string as it is, a whole number as decimal text, else "".
inline std::string Text(const engine::Json& o, const char* key) {
    if (!o.is_object()) return "";
    auto it = o.find(key);
    if (it == o.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return "";
}

// A number (its whole part, held within the type's range) or decimal text; else 0.
template <class I = int32_t>
I Int(const engine::Json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<I>::max()) ? std::numeric_limits<I>::max()
                                                                        : static_cast<I>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < static_cast<int64_t>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
        if (i > static_cast<int64_t>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
        return static_cast<I>(i);
    }
    if (v.is_number()) return engine::SaturatingCast<I>(std::trunc(v.get<double>()));
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        if (!s.empty() && end && *end == '\0') return engine::SaturatingCast<I>(std::trunc(d));
    }
    return 0;
}

template <class I = int32_t>
I Int(const engine::Json& o, const char* key) {
    if (!o.is_object()) return 0;
    auto it = o.find(key);
    return it == o.end() ? 0 : Int<I>(*it);
}

}  // namespace Brindle::servicejson
