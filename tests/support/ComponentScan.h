#pragma once
// Reads every component of a scene or template entry (and of its children) as
// the scene loader would, and hands each over read, with its registry entry:
// tests that look for what the packaged resources name (sprites, clips) go
// through it. Components of unknown types are passed over.
#include <functional>

#include "engine/core/ComponentRegistry.h"

namespace testing_support {

inline void ReadComponents(const engine::Json& entry,
                           const std::function<void(const engine::ComponentRegistry::Entry&, engine::Component&)>& f) {
    if (!entry.is_object()) return;
    if (auto cs = entry.find("components"); cs != entry.end() && cs->is_array())
        for (const auto& cj : *cs) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) continue;
            const std::string type = cj["type"].get<std::string>();
            const auto* reg = engine::ComponentRegistry::Find(type);
            if (!reg) continue;
            engine::Json fields = engine::Json::object();
            for (auto it = cj.begin(); it != cj.end(); ++it)
                if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") fields[it.key()] = it.value();
            if (auto nested = cj.find("fields"); nested != cj.end() && nested->is_object())
                for (auto it = nested->begin(); it != nested->end(); ++it) fields[it.key()] = it.value();
            auto comp = engine::ComponentRegistry::Make(type);
            engine::ReadReport rr;
            reg->read(*comp, fields, "", rr);
            f(*reg, *comp);
        }
    if (auto ch = entry.find("children"); ch != entry.end() && ch->is_array())
        for (const auto& c : *ch) ReadComponents(c, f);
}

}  // namespace testing_support
