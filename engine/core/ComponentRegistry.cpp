#include "engine/core/ComponentRegistry.h"

#include "engine/base/Log.h"

namespace engine {

std::map<std::string, ComponentRegistry::Entry>& ComponentRegistry::table() {
    static std::map<std::string, Entry> t;
    return t;
}

void ComponentRegistry::Add(Entry entry) {
    auto name = entry.name;
    table()[name] = std::move(entry);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, e] : table()) out.push_back(n);
    return out;
}

std::shared_ptr<Component> ComponentRegistry::Make(const std::string& name) {
    const Entry* e = Find(name);
    if (!e) return nullptr;
    auto c = e->make();
    c->typeName_ = name;
    return c;
}

void ComponentRegistry::Attach(GameObject& owner, std::shared_ptr<Component> c) { owner.attach(std::move(c)); }

Component* ComponentRegistry::Create(GameObject& owner, const std::string& name) {
    auto c = Make(name);
    if (!c) {
        Log::Error("unknown component type '" + name + "'");
        return nullptr;
    }
    Component* raw = c.get();
    owner.attach(std::move(c));
    return raw;
}

}  // namespace engine
