/*
 * Converts a boss record to and from two forms with different rules. The cloud form is read
 * leniently, member by member, so one bad value does not lose the record. The XML form is strict:
 * one bad or unknown element rejects the whole, and the object stays as it was. The key names
 * differ too, such as "delay" against "delayTime", so a new field must be added to both pairs of
 * methods.
 */
#include "park/BossData.h"

#include "park/UtcTicks.h"

namespace Brindle {

engine::Json BossData::ToCloud() const {
    return engine::Json{{"bossId", bossId},   {"isActive", isActive},   {"hp", hp},
                        {"delay", UtcTicks::ToIso(delayTime)},          {"posX", position.x},
                        {"posY", position.y}, {"posZ", position.z}};
}

std::shared_ptr<BossData> BossData::FromCloud(const engine::Json& node, int64_t now) {
    if (!node.is_object() || node.empty()) return nullptr;
    auto r = std::make_shared<BossData>();
    if (auto it = node.find("bossId"); it != node.end() && it->is_string()) r->bossId = it->get<std::string>();
    if (auto it = node.find("isActive"); it != node.end() && it->is_boolean()) r->isActive = it->get<bool>();
    if (auto it = node.find("hp"); it != node.end() && it->is_number()) {
        int hp = 0;
        // A number that does not convert to int leaves hp at 0.
        if (engine::DoubleToInteger(it->get<double>(), hp)) r->hp = hp;
    }
    // Set before the lookup, so a missing, non-text or unparsable delay all end up as now.
    r->delayTime = now;
    if (auto it = node.find("delay"); it != node.end() && it->is_string())
        if (auto t = UtcTicks::FromIso(it->get<std::string>())) r->delayTime = *t;
    const char* axes[] = {"posX", "posY", "posZ"};
    // Each axis stands alone: posX 3, posY "x" and posZ 5 give (3, 0, 5).
    for (int i = 0; i < 3; ++i)
        if (auto it = node.find(axes[i]); it != node.end() && it->is_number() && engine::FiniteIn<float>(it->get<double>()))
            r->position[i] = static_cast<float>(it->get<double>());
    return r;
}

void BossData::WriteFields(engine::XmlElement& root) const {
    root.Add("bossId", bossId);
    root.Add("isActive", isActive ? "true" : "false");
    root.Add("delayTime", UtcTicks::ToIso(delayTime));
    WriteVector(root, "position", position);
    root.Add("hp", std::to_string(hp));
}

bool BossData::ReadFields(const engine::XmlElement& root) {
    // Works on a copy seeded with the current values: an absent element keeps its value, and an
    // early return changes nothing here.
    BossData r;
    r.bossId = bossId;
    r.isActive = isActive;
    r.delayTime = delayTime;
    r.position = position;
    r.hp = hp;
    for (const auto& c : root.children) {
        if (c.name == "bossId") {
            r.bossId = c.text;
        } else if (c.name == "isActive") {
            if (!ReadBool(c, r.isActive)) return false;
        } else if (c.name == "delayTime") {
            auto t = UtcTicks::FromIso(c.text);
            if (!t) return false;
            r.delayTime = *t;
        } else if (c.name == "position") {
            if (!ReadVector(c, r.position)) return false;
        } else if (c.name == "hp") {
            if (!ReadInt(c, r.hp)) return false;
        } else {
            return false;
        }
    }
    // Reached only when every child was read, so the fields change together or not at all.
    bossId = r.bossId;
    isActive = r.isActive;
    delayTime = r.delayTime;
    position = r.position;
    hp = r.hp;
    return true;
}

}  // namespace Brindle
