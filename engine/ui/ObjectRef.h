#pragma once
// A reference from one component to another object, as layouts write it: a
// path of names relative to the owning object ("Content", "Panel/Icon",
// "../Label"), or from a root when it starts with '/' ("/Canvas/HUD").
// Code may also point it straight at an object.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/io/JsonFields.h"

namespace engine {

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const char* p) : path(p) {}  // NOLINT: a path reads naturally in code
    ObjectRef(std::string p) : path(std::move(p)) {}  // NOLINT
    ObjectRef(GameObject* obj) { Set(obj); }  // NOLINT

    std::string path;

    void Set(GameObject* obj);
    bool empty() const { return path.empty() && object_.expired(); }
    // The object referred to, seen from the owner; nullptr when there is none.
    // What a path finds is kept until that object goes away, so a reference is
    // looked up once however often it is read (a reference belongs to one owner).
    GameObject* Resolve(const GameObject* owner) const;
    template <class T> T* Get(const GameObject* owner) const {
        GameObject* o = Resolve(owner);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // The path from a root ("/A/B") of an object.
    static std::string PathOf(const GameObject* obj);

private:
    GameObject* walk(const GameObject* owner) const;
    mutable std::weak_ptr<GameObject> object_;
};

template <>
struct JsonForm<ObjectRef> {
    static constexpr bool enabled = true;
    static Json write(const ObjectRef& r) { return r.path.empty() ? Json() : Json(r.path); }
    static void read(const Json& j, ObjectRef& out, const std::string& place, ReadReport* report) {
        if (j.is_string()) out = ObjectRef(j.get<std::string>());
        else if (report) report->add(place, std::string("expected an object path, found ") + j.type_name());
    }
};

}  // namespace engine
