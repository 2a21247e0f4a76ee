#pragma once
// Components that scene and template files may name, by type name. A component
// whose class lists its fields with FIELDS(...) has them read from the file.
//
//   class Spinner : public engine::Behaviour { public: float speed = 1; FIELDS(speed) };
//   REGISTER_COMPONENT(Spinner)
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/JsonFields.h"

namespace engine {

// One field's value from a component to its copy, as its JSON form would carry
// it: plain values directly (a number that form would refuse stays as it was),
// anything else through that form.
template <class F>
void CopyField(const F& from, F& to) {
    if constexpr (std::is_same_v<F, bool> || std::is_integral_v<F> || std::is_same_v<F, std::string>) {
        to = from;
    } else if constexpr (std::is_floating_point_v<F>) {
        if (FiniteIn<F>(static_cast<double>(from))) to = from;
    } else if constexpr (detail::is_glm_vec<F>::value) {
        using E = typename F::value_type;
        for (glm::length_t i = 0; i < F::length(); ++i)
            if (!FiniteIn<E>(static_cast<double>(from[i]))) return;
        to = from;
    } else {
        from_json_value(to_json_value(from), to, "", nullptr);
    }
}

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::shared_ptr<Component>()> make;
        std::function<void(Component&, const Json&, const std::string& place, ReadReport&)> read;
        std::function<Json(const Component&)> write;
        // Copies the fields from one component of this type to another, as
        // writing one and reading the other would, without the JSON between.
        std::function<void(const Component& from, Component& to)> copy;
    };

    static void Add(Entry entry);
    static const Entry* Find(const std::string& name);
    static std::vector<std::string> Names();
    // Creates and attaches a component by type name; nullptr (and an error) when unknown.
    static Component* Create(GameObject& owner, const std::string& name);
    // Makes the component without attaching it, so that fields can be read first.
    static std::shared_ptr<Component> Make(const std::string& name);
    static void Attach(GameObject& owner, std::shared_ptr<Component> c);

    template <class T>
    struct Registrar {
        explicit Registrar(const char* name) {
            Entry e;
            e.name = name;
            e.make = [] {
                auto c = std::make_shared<T>();
                MarkPhases(*c);
                return std::static_pointer_cast<Component>(c);
            };
            e.read = [](Component& c, const Json& j, const std::string& place, ReadReport& r) {
                if constexpr (is_reflected_v<T>) {
                    read_fields(j, static_cast<T&>(c), place, &r);
                } else {
                    for (auto it = j.begin(); it != j.end(); ++it)
                        r.add(place.empty() ? it.key() : place + "." + it.key(), "unknown field");
                }
            };
            e.write = [](const Component& c) -> Json {
                if constexpr (is_reflected_v<T>) return to_json(static_cast<const T&>(c));
                else return Json::object();
            };
            e.copy = [](const Component& from, Component& to) {
                if constexpr (is_reflected_v<T>) {
                    const T& src = static_cast<const T&>(from);
                    T& dst = static_cast<T&>(to);
                    // Both are of the one class: a field of one lies where the other's does.
                    visit_fields(dst, [&](const char*, auto& field) {
                        using F = std::remove_reference_t<decltype(field)>;
                        const std::ptrdiff_t at = reinterpret_cast<char*>(&field) - reinterpret_cast<char*>(&dst);
                        CopyField(*reinterpret_cast<const F*>(reinterpret_cast<const char*>(&src) + at), field);
                    });
                }
            };
            Add(std::move(e));
        }
    };

private:
    static std::map<std::string, Entry>& table();
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define REGISTER_COMPONENT(Type) \
    static ::engine::ComponentRegistry::Registrar<Type> ENGINE_CONCAT(engine_registrar_, __COUNTER__)(#Type);
#define REGISTER_COMPONENT_AS(Type, Name) \
    static ::engine::ComponentRegistry::Registrar<Type> ENGINE_CONCAT(engine_registrar_, __COUNTER__)(Name);
