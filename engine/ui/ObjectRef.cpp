/*
 * Turns a path of names into an object and remembers it weakly, so the tree is searched again only
 * when no living object is held.
 */
#include "engine/ui/ObjectRef.h"

#include <sstream>
#include <vector>

namespace engine {

void ObjectRef::Set(GameObject* obj) {
    object_ = obj ? obj->weak() : std::weak_ptr<GameObject>();
    path = obj ? PathOf(obj) : "";
}

std::string ObjectRef::PathOf(const GameObject* obj) {
    std::vector<std::string> names;
    // Names are gathered from the object up to its root, then joined backwards: C, B, A becomes
    // "/A/B/C".
    for (const Transform* t = &obj->transform; t; t = t->parent()) names.push_back(t->gameObject->name);
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) out += "/" + *it;
    return out;
}

GameObject* ObjectRef::Resolve(const GameObject* owner) const {
    // A living remembered object wins over the path, even after it was renamed or moved.
    if (auto o = object_.lock(); o && o->alive()) return o.get();
    if (path.empty()) return nullptr;
    GameObject* found = nullptr;
    if (path[0] == '/') found = GameObject::FindByPath(path.substr(1));
    else if (owner) found = walk(owner);
    if (found) object_ = found->weak();
    return found;
}

GameObject* ObjectRef::walk(const GameObject* owner) const {
    const Transform* at = &owner->transform;
    std::stringstream ss(path);
    std::string part;
    // The walk ends with nullptr as soon as a step leads nowhere, such as ".." above a root.
    while (at && std::getline(ss, part, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") at = at->parent();
        else at = at->Find(part);
    }
    return at ? at->gameObject : nullptr;
}

}  // namespace engine
