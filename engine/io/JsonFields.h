#pragma once
// JSON form of reflected structs: one member per field in declaration order,
// rows as nested objects, lists as arrays. Reading matches members by exact
// name; a missing or null member keeps the field's current value, so reading
// into a freshly built object leaves the constructor's values.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/Numbers.h"
#include "engine/io/Reflect.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Collects what went wrong while reading, each with the dotted place in the
// input. Reading never stops at the first problem: every readable field loads.
struct ReadReport {
    bool reportUnknown = false;  // also complain about members that name no field
    std::vector<std::string> errors;
    void add(const std::string& place, const std::string& what) {
        errors.push_back((place.empty() ? std::string("(root)") : place) + ": " + what);
    }
    bool ok() const { return errors.empty(); }
};

namespace detail {
template <class T> struct is_vector : std::false_type {};
template <class T, class A> struct is_vector<std::vector<T, A>> : std::true_type {};

template <class T> struct is_glm_vec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q> struct is_glm_vec<glm::vec<L, T, Q>> : std::true_type {};

inline std::string join(const std::string& base, const std::string& name) {
    return base.empty() ? name : base + "." + name;
}
inline std::string index(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }

inline const char* kind(const Json& j) { return j.type_name(); }
}  // namespace detail

// A number as an integer of type T when it is finite, whole and in T's range;
// never a cast of a value T cannot hold.
template <class T>
bool DoubleToInteger(double d, T& out) {
    if (!std::isfinite(d) || std::floor(d) != d || !FitsInteger<T>(d)) return false;
    out = static_cast<T>(d);
    return true;
}

// Whether a number is finite and fits a field of floating type T.
template <class T>
bool FiniteIn(double d) {
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
}

// A number member as text for a message (never throws).
inline std::string DumpNumber(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <class T> Json to_json_value(const T& v);

// A field type with a JSON form of its own (an object reference written as a
// path, a sprite written as its name): specialise JsonForm with
//   static constexpr bool enabled = true;
//   static Json write(const T&);
//   static void read(const Json&, T&, const std::string& place, ReadReport*);
template <class T, class = void>
struct JsonForm {
    static constexpr bool enabled = false;
};

template <class T>
Json to_json_value(const T& v) {
    using U = std::remove_cv_t<T>;
    if constexpr (JsonForm<U>::enabled) {
        return JsonForm<U>::write(v);
    } else if constexpr (std::is_same_v<U, bool>) {
        return Json(v);
    } else if constexpr (std::is_integral_v<U>) {
        return Json(static_cast<int64_t>(v));
    } else if constexpr (std::is_floating_point_v<U>) {
        return Json(static_cast<double>(v));
    } else if constexpr (std::is_same_v<U, std::string>) {
        return Json(v);
    } else if constexpr (detail::is_vector<U>::value) {
        Json arr = Json::array();
        for (const auto& e : v) arr.push_back(to_json_value(e));
        return arr;
    } else if constexpr (detail::is_glm_vec<U>::value) {
        Json arr = Json::array();
        for (glm::length_t i = 0; i < U::length(); ++i) arr.push_back(static_cast<double>(v[i]));
        return arr;
    } else if constexpr (std::is_same_v<U, glm::quat>) {
        return Json::array({v.x, v.y, v.z, v.w});
    } else if constexpr (is_reflected_v<U>) {
        Json obj = Json::object();
        visit_fields(v, [&](const char* name, const auto& field) { obj[name] = to_json_value(field); });
        return obj;
    } else {
        static_assert(sizeof(U) == 0, "type has no JSON form");
    }
}

template <class T>
Json to_json(const T& obj) { return to_json_value(obj); }

// The shape of a type's JSON form: the JSON form of a freshly built value
// (the constructor's values), except that every list holds one freshly built
// entry, so that readers of other formats (the older XML saves) know what a
// list's entries are.
template <class T>
Json schema_of_value(const T& v) {
    using U = std::remove_cv_t<T>;
    if constexpr (detail::is_vector<U>::value) {
        Json arr = Json::array();
        if constexpr (std::is_default_constructible_v<typename U::value_type>) {
            typename U::value_type entry{};
            arr.push_back(schema_of_value(entry));
        }
        return arr;
    } else if constexpr (is_reflected_v<U> && !JsonForm<U>::enabled) {
        Json obj = Json::object();
        visit_fields(v, [&](const char* name, const auto& field) { obj[name] = schema_of_value(field); });
        return obj;
    } else {
        return to_json_value(v);
    }
}

template <class T>
Json schema_of() {
    std::remove_cv_t<T> sample{};
    return schema_of_value(sample);
}

template <class T>
void from_json_value(const Json& j, T& out, const std::string& place, ReadReport* report);

template <class T>
void read_fields(const Json& j, T& obj, const std::string& place, ReadReport* report) {
    if (!j.is_object()) {
        if (report) report->add(place, std::string("expected an object, found ") + detail::kind(j));
        return;
    }
    visit_fields(obj, [&](const char* name, auto& field) {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return;
        from_json_value(*it, field, detail::join(place, name), report);
    });
    if (report && report->reportUnknown) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            visit_fields(obj, [&](const char* name, auto&) { known = known || it.key() == name; });
            if (!known) report->add(detail::join(place, it.key()), "unknown field");
        }
    }
}

template <class T>
void from_json_value(const Json& j, T& out, const std::string& place, ReadReport* report) {
    using U = std::remove_cv_t<T>;
    auto mismatch = [&](const char* want) {
        if (report) report->add(place, std::string("expected ") + want + ", found " + detail::kind(j));
    };
    if constexpr (JsonForm<U>::enabled) {
        JsonForm<U>::read(j, out, place, report);
    } else if constexpr (std::is_same_v<U, bool>) {
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer()) out = j.get<int64_t>() != 0;
        else mismatch("a boolean");
    } else if constexpr (std::is_integral_v<U>) {
        // A number the field cannot hold keeps the field's value: wrapping it
        // round would turn a huge balance into a debt.
        auto outOfRange = [&] {
            if (report) report->add(place, std::string("number ") + DumpNumber(j) + " out of range");
        };
        if (j.is_number_unsigned()) {
            uint64_t v = j.get<uint64_t>();
            if (std::in_range<U>(v)) out = static_cast<U>(v);
            else outOfRange();
        } else if (j.is_number_integer()) {
            int64_t v = j.get<int64_t>();
            if (std::in_range<U>(v)) out = static_cast<U>(v);
            else outOfRange();
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            if (std::isfinite(d) && std::floor(d) != d) mismatch("an integer");
            else if (!DoubleToInteger(d, out)) outOfRange();
        } else {
            mismatch("an integer");
        }
    } else if constexpr (std::is_floating_point_v<U>) {
        if (!j.is_number()) {
            mismatch("a number");
        } else {
            double d = j.get<double>();
            if (FiniteIn<U>(d)) out = static_cast<U>(d);
            else if (report) report->add(place, std::string("number ") + DumpNumber(j) + " out of range");
        }
    } else if constexpr (std::is_same_v<U, std::string>) {
        if (j.is_string()) out = j.get<std::string>();
        else mismatch("a string");
    } else if constexpr (detail::is_vector<U>::value) {
        if (!j.is_array()) { mismatch("an array"); return; }
        U list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename U::value_type e{};
            if (!j[i].is_null()) from_json_value(j[i], e, detail::index(place, i), report);
            list.push_back(std::move(e));
        }
        out = std::move(list);
    } else if constexpr (detail::is_glm_vec<U>::value) {
        if (!j.is_array()) { mismatch("an array of numbers"); return; }
        using E = typename U::value_type;
        const size_t n = std::min(static_cast<size_t>(U::length()), j.size());
        bool fits = true;
        for (size_t i = 0; fits && i < n; ++i) fits = j[i].is_number() && FiniteIn<E>(j[i].get<double>());
        if (!fits) { mismatch("an array of finite numbers"); return; }
        for (size_t i = 0; i < n; ++i) out[static_cast<glm::length_t>(i)] = static_cast<E>(j[i].get<double>());
    } else if constexpr (std::is_same_v<U, glm::quat>) {
        bool fits = j.is_array() && j.size() == 4;
        for (size_t i = 0; fits && i < 4; ++i) fits = j[i].is_number() && FiniteIn<float>(j[i].get<double>());
        if (!fits) { mismatch("an array of four finite numbers"); return; }
        out = glm::quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    } else if constexpr (is_reflected_v<U>) {
        read_fields(j, out, place, report);
    } else {
        static_assert(sizeof(U) == 0, "type has no JSON form");
    }
}

// Reads a whole object's fields from JSON; returns false when anything failed.
template <class T>
bool from_json(const Json& j, T& obj, ReadReport* report = nullptr) {
    ReadReport local;
    ReadReport* r = report ? report : &local;
    size_t before = r->errors.size();
    read_fields(j, obj, "", r);
    return r->errors.size() == before;
}

}  // namespace engine
