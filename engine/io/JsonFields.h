#pragma once
// JSON form of reflected structs: one member per field in declaration order,
// rows as nested objects, lists as arrays. Reading matches members by exact
// name; a missing or null member keeps the field's current value, so reading
// into a freshly built object leaves the constructor's values.
#include <algorithm>
#include <array>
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
// A corrupt text may hold a problem per element: all are counted, the first
// kKept are kept for the message.
struct ReadReport {
    static constexpr size_t kKept = 8;
    bool reportUnknown = false;  // also complain about members that name no field
    std::vector<std::string> errors;  // the first kKept problems
    size_t count = 0;                 // every problem
    // The first list found beyond its limit: such a text is not taken even in part.
    std::string refused;
    void add(const std::string& place, const std::string& what) {
        ++count;
        if (errors.size() < kKept) errors.push_back((place.empty() ? std::string("(root)") : place) + ": " + what);
    }
    void refuse(const std::string& place, const std::string& what) {
        if (refused.empty()) refused = (place.empty() ? std::string("(root)") : place) + ": " + what;
        add(place, what);
    }
    // Adds another report's problems to this one.
    void take(const ReadReport& other) {
        for (const auto& e : other.errors)
            if (errors.size() < kKept) errors.push_back(e);
        count += other.count;
        if (refused.empty()) refused = other.refused;
    }
    bool ok() const { return count == 0; }
    // One line for all of them: "a; b; c (and 12 more)".
    std::string Summary() const {
        std::string line;
        for (const auto& e : errors) line += (line.empty() ? "" : "; ") + e;
        if (count > errors.size()) line += " (and " + std::to_string(count - errors.size()) + " more)";
        return line;
    }
};

namespace detail {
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

// `limit`: the field's own limit (LIMITS), if it has one.
template <class T>
void from_json_value(const Json& j, T& out, const std::string& place, ReadReport* report,
                     const FieldLimit* limit = nullptr);

namespace detail {
template <class T>
concept has_limits = requires { T::reflect_limits; };

template <class T>
constexpr const FieldLimit* find_limit(const char* name) {
    if constexpr (has_limits<T>)
        for (const FieldLimit& l : T::reflect_limits)
            if (SameName(l.field, name)) return &l;
    return nullptr;
}

// Each field's limit, in the order FIELDS visits them.
template <class T>
constexpr auto limits_by_position() {
    std::array<const FieldLimit*, std::remove_cv_t<decltype(T::reflect_fields)>::size> table{};
    size_t i = 0;
    ForEachField(T::reflect_fields, [&](auto f) { table[i++] = find_limit<T>(f.name); });
    return table;
}

template <class T> constexpr const char* unlimited_list();

template <class T, class F>
constexpr const char* unlimited_in(const char* name) {
    if constexpr (is_vector<F>::value) {
        const FieldLimit* l = find_limit<T>(name);
        if (!l || !l->limitsRows()) return name;
        if constexpr (is_reflected_v<typename F::value_type>) return unlimited_list<typename F::value_type>();
        return nullptr;
    } else if constexpr (is_reflected_v<F> && !JsonForm<F>::enabled) {
        return unlimited_list<F>();
    } else {
        return nullptr;
    }
}

template <class T>
constexpr const char* unlimited_list() {
    const char* found = nullptr;
    ForEachField(T::reflect_fields, [&](auto f) {
        if (!found) found = unlimited_in<T, typename decltype(f)::type>(f.name);
    });
    return found;
}

inline std::string range_text(const FieldLimit& l) {
    if (l.max == std::numeric_limits<int64_t>::max()) return "at least " + std::to_string(l.min);
    return std::to_string(l.min) + " to " + std::to_string(l.max);
}
}  // namespace detail

// The name of the first list field of T, or of the rows it holds, that has no
// row limit; nullptr when every list is bounded. Whatever reads text from
// outside into T (the records) checks it while compiling.
template <class T>
constexpr const char* UnlimitedList() {
    return detail::unlimited_list<T>();
}

template <class T>
void read_fields(const Json& j, T& obj, const std::string& place, ReadReport* report) {
    if (!j.is_object()) {
        if (report) report->add(place, std::string("expected an object, found ") + detail::kind(j));
        return;
    }
    [[maybe_unused]] static constexpr auto limits = detail::limits_by_position<T>();
    [[maybe_unused]] size_t at = 0;
    visit_fields(obj, [&](const char* name, auto& field) {
        const FieldLimit* limit = limits[at++];
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return;
        from_json_value(*it, field, detail::join(place, name), report, limit);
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
void from_json_value(const Json& j, T& out, const std::string& place, ReadReport* report, const FieldLimit* limit) {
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
        U v{};
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            if (!std::in_range<U>(u)) return outOfRange();
            v = static_cast<U>(u);
        } else if (j.is_number_integer()) {
            int64_t i = j.get<int64_t>();
            if (!std::in_range<U>(i)) return outOfRange();
            v = static_cast<U>(i);
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            if (std::isfinite(d) && std::floor(d) != d) return mismatch("an integer");
            if (!DoubleToInteger(d, v)) return outOfRange();
        } else {
            return mismatch("an integer");
        }
        if (limit && (std::cmp_less(v, limit->min) || std::cmp_greater(v, limit->max))) {
            if (report)
                report->add(place, std::string("number ") + DumpNumber(j) + " out of range (" +
                                       detail::range_text(*limit) + ")");
            return;
        }
        out = v;
    } else if constexpr (std::is_floating_point_v<U>) {
        if (!j.is_number()) {
            mismatch("a number");
        } else {
            double d = j.get<double>();
            if (!FiniteIn<U>(d)) {
                if (report) report->add(place, std::string("number ") + DumpNumber(j) + " out of range");
            } else if (limit && (d < static_cast<double>(limit->min) || d > static_cast<double>(limit->max))) {
                if (report)
                    report->add(place, std::string("number ") + DumpNumber(j) + " out of range (" +
                                           detail::range_text(*limit) + ")");
            } else {
                out = static_cast<U>(d);
            }
        }
    } else if constexpr (std::is_same_v<U, std::string>) {
        if (j.is_string()) out = j.get<std::string>();
        else mismatch("a string");
    } else if constexpr (detail::is_vector<U>::value) {
        if (!j.is_array()) { mismatch("an array"); return; }
        if (limit && j.size() > limit->rows) {
            // Taking the first rows would pass a corrupt list off as the saved one.
            if (report)
                report->refuse(place, std::to_string(j.size()) + " entries, more than the " +
                                          std::to_string(limit->rows) + " this list holds");
            return;
        }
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
    size_t before = r->count;
    read_fields(j, obj, "", r);
    return r->count == before;
}

}  // namespace engine
