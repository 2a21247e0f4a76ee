#pragma once
// Field-list reflection shared by records, rows and scene components.
//
//   struct FarmTile {
//       int x = 0; std::string status;
//       FIELDS(x, status)
//   };
//
// FIELDS generates a static visitor that walks the listed fields in the order
// given, handing the visitor each field's name and a reference to it. The order
// of the list is the declaration order that the saved JSON form keeps. It also
// lists each field's name and type for checks made while compiling.
//
// LIMITS, after the field list, bounds what a reader takes from outside:
//
//   LIMITS(engine::Rows("tiles", 700), engine::AtLeast("plantingDay", 0))
//
// A list with more entries than its Rows is refused whole; an integer outside
// its Range is refused and the field keeps its value. A limit that names no
// field, a Rows on a field that is no list or a Range on one that is no
// number does not compile.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#define ENGINE_PARENS ()
#define ENGINE_EXPAND(...) ENGINE_EXPAND4(ENGINE_EXPAND4(ENGINE_EXPAND4(ENGINE_EXPAND4(__VA_ARGS__))))
#define ENGINE_EXPAND4(...) ENGINE_EXPAND3(ENGINE_EXPAND3(ENGINE_EXPAND3(ENGINE_EXPAND3(__VA_ARGS__))))
#define ENGINE_EXPAND3(...) ENGINE_EXPAND2(ENGINE_EXPAND2(ENGINE_EXPAND2(ENGINE_EXPAND2(__VA_ARGS__))))
#define ENGINE_EXPAND2(...) ENGINE_EXPAND1(ENGINE_EXPAND1(ENGINE_EXPAND1(ENGINE_EXPAND1(__VA_ARGS__))))
#define ENGINE_EXPAND1(...) __VA_ARGS__
#define ENGINE_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_EXPAND(ENGINE_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ENGINE_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(ENGINE_FOR_EACH_AGAIN ENGINE_PARENS(macro, __VA_ARGS__))
#define ENGINE_FOR_EACH_AGAIN() ENGINE_FOR_EACH_HELPER

#define ENGINE_VISIT_FIELD(f) visitor(#f, self.f);
#define ENGINE_FIELD_INFO(f) ::engine::FieldInfo<decltype(f)>{#f},

// Up to 256 fields per struct.
#define FIELDS(...)                                                  \
    template <class Self, class Visitor>                             \
    static void reflect_visit([[maybe_unused]] Self& self, [[maybe_unused]] Visitor&& visitor) { \
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, __VA_ARGS__)             \
    }                                                                \
    static constexpr auto reflect_fields = ::engine::FieldList{ENGINE_FOR_EACH(ENGINE_FIELD_INFO, __VA_ARGS__)}; \
    static constexpr bool reflect_enabled = true;

// A struct that derives from a reflected base and adds fields of its own.
// The base's fields come first, as they are declared first.
#define FIELDS_WITH_BASE(Base, ...)                                  \
    template <class Self, class Visitor>                             \
    static void reflect_visit([[maybe_unused]] Self& self, [[maybe_unused]] Visitor&& visitor) { \
        Base::reflect_visit(self, visitor);                          \
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, __VA_ARGS__)             \
    }                                                                \
    static constexpr auto reflect_fields =                           \
        ::engine::JoinFields(Base::reflect_fields, ::engine::FieldList{ENGINE_FOR_EACH(ENGINE_FIELD_INFO, __VA_ARGS__)}); \
    static constexpr bool reflect_enabled = true;

// The limits of a struct's fields (see above); after its FIELDS or RECORD.
#define LIMITS(...)                                                  \
    static constexpr ::engine::FieldLimit reflect_limits[] = {__VA_ARGS__}; \
    static_assert(::engine::detail::LimitsFit(reflect_limits, reflect_fields), \
                  "a limit names no field of this struct, or does not fit the field's kind");

namespace engine {

// A field's name and type, as FIELDS lists them.
template <class T>
struct FieldInfo {
    const char* name;
    using type = T;
};

// Every field of a struct: the types in the pack, the names in order. (Kept
// this plain because every struct with FIELDS instantiates one.)
template <class... T>
struct FieldList {
    static constexpr size_t size = sizeof...(T);
    const char* names[sizeof...(T) + 1];
    constexpr FieldList(FieldInfo<T>... f) : names{f.name..., nullptr} {}
};
template <class... T>
FieldList(FieldInfo<T>...) -> FieldList<T...>;

template <class... A, class... B>
constexpr FieldList<A..., B...> JoinFields(const FieldList<A...>& a, const FieldList<B...>& b) {
    return [&]<size_t... I, size_t... J>(std::index_sequence<I...>, std::index_sequence<J...>) {
        return FieldList<A..., B...>(FieldInfo<A>{a.names[I]}..., FieldInfo<B>{b.names[J]}...);
    }(std::index_sequence_for<A...>{}, std::index_sequence_for<B...>{});
}

// Calls f(FieldInfo<type>{name}) for every field, in order.
template <class... T, class F>
constexpr void ForEachField(const FieldList<T...>& list, F&& f) {
    [[maybe_unused]] size_t i = 0;
    (f(FieldInfo<T>{list.names[i++]}), ...);
}

// What a reader takes for one field: a list of at most `rows` entries, or an
// integer from `min` to `max`.
struct FieldLimit {
    const char* field;
    size_t rows = std::numeric_limits<size_t>::max();
    int64_t min = std::numeric_limits<int64_t>::min();
    int64_t max = std::numeric_limits<int64_t>::max();
    constexpr bool limitsRows() const { return rows != std::numeric_limits<size_t>::max(); }
};
constexpr FieldLimit Rows(const char* field, size_t rows) { return {field, rows}; }
constexpr FieldLimit Range(const char* field, int64_t min, int64_t max) {
    return {field, std::numeric_limits<size_t>::max(), min, max};
}
constexpr FieldLimit AtLeast(const char* field, int64_t min) {
    return Range(field, min, std::numeric_limits<int64_t>::max());
}

namespace detail {
template <class T> struct is_vector : std::false_type {};
template <class T, class A> struct is_vector<std::vector<T, A>> : std::true_type {};

constexpr bool SameName(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// Whether every limit names one field of the list, once, and fits its kind.
template <size_t N, class Fields>
constexpr bool LimitsFit(const FieldLimit (&limits)[N], const Fields& fields) {
    for (size_t i = 0; i < N; ++i) {
        int named = 0;
        bool fits = true;
        ForEachField(fields, [&](auto f) {
            if (!SameName(f.name, limits[i].field)) return;
            using F = typename decltype(f)::type;
            ++named;
            if (limits[i].limitsRows() && !is_vector<F>::value) fits = false;
            if (!limits[i].limitsRows() && !std::is_arithmetic_v<F>) fits = false;
        });
        if (named != 1 || !fits || limits[i].min > limits[i].max) return false;
        for (size_t k = 0; k < i; ++k)
            if (SameName(limits[k].field, limits[i].field)) return false;
    }
    return true;
}
}  // namespace detail

template <class T, class = void>
struct is_reflected : std::false_type {};
template <class T>
struct is_reflected<T, std::void_t<decltype(T::reflect_enabled)>> : std::true_type {};
template <class T>
inline constexpr bool is_reflected_v = is_reflected<std::remove_cv_t<T>>::value;

// Walks every reflected field of obj: visitor(const char* name, auto& field).
template <class T, class Visitor>
void visit_fields(T& obj, Visitor&& visitor) {
    std::remove_cv_t<T>::reflect_visit(obj, std::forward<Visitor>(visitor));
}

}  // namespace engine
