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

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::shared_ptr<Component>()> make;
        std::function<void(Component&, const Json&, const std::string& place, ReadReport&)> read;
        std::function<Json(const Component&)> write;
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
            e.make = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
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
