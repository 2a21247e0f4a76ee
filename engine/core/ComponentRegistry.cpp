#include "engine/core/ComponentRegistry.h"

#include "engine/base/Log.h"

#include <string_view>
#include <unordered_map>

namespace engine {

std::map<std::string, ComponentRegistry::Entry>& ComponentRegistry::table() {
    static std::map<std::string, Entry> t;
    return t;
}

namespace {
// The entries by name in a hash index: every component a scene builds is
// made by name, and the ordered table's string comparisons were a good part
// of a load. The index points into the table, whose entries stay put.
std::unordered_map<std::string_view, const ComponentRegistry::Entry*>& index() {
    static std::unordered_map<std::string_view, const ComponentRegistry::Entry*> i;
    return i;
}
}  // namespace

void ComponentRegistry::Add(Entry entry) {
    auto name = entry.name;
    index().erase(name);  // its key is the name held by the entry replaced
    Entry& kept = table()[name];
    kept = std::move(entry);
    index().emplace(kept.name, &kept);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    auto it = index().find(name);
    return it == index().end() ? nullptr : it->second;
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
