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
// of the list is the declaration order that the saved JSON form keeps.
#include <type_traits>
#include <utility>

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

// Up to 256 fields per struct.
#define FIELDS(...)                                                  \
    template <class Self, class Visitor>                             \
    static void reflect_visit([[maybe_unused]] Self& self, [[maybe_unused]] Visitor&& visitor) { \
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, __VA_ARGS__)             \
    }                                                                \
    static constexpr bool reflect_enabled = true;

// A struct that derives from a reflected base and adds fields of its own.
// The base's fields come first, as they are declared first.
#define FIELDS_WITH_BASE(Base, ...)                                  \
    template <class Self, class Visitor>                             \
    static void reflect_visit([[maybe_unused]] Self& self, [[maybe_unused]] Visitor&& visitor) { \
        Base::reflect_visit(self, visitor);                          \
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, __VA_ARGS__)             \
    }                                                                \
    static constexpr bool reflect_enabled = true;

namespace engine {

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
