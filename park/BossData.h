#pragma once
// The shared state of one seasonal creature of the park (the Halloween boss
// pumpkin "b_pumpkin01", the Christmas Santa "santa01"), as the cloud keeps it
// under "BossData/<bossId>".
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/io/JsonFields.h"
#include "park/MiniData.h"

namespace Brindle {

class BossData : public MiniData {
public:
    std::string bossId;
    bool isActive = false;
    int64_t delayTime = 0;  // UTC ticks (park/UtcTicks.h): the boss's next spawn; 0 unset
    glm::vec3 position{0.0f};
    int hp = 0;

    // The database form: "bossId", "isActive", "hp", "delay" (ISO 8601 UTC),
    // "posX", "posY", "posZ".
    engine::Json ToCloud() const;
    // A record from the database node's members; none for a node without
    // members. Unreadable members keep their defaults, except an unreadable
    // "delay", which counts as `now` (UTC ticks) so that the spawn checks go on.
    static std::shared_ptr<BossData> FromCloud(const engine::Json& node, int64_t now);

protected:
    const char* RootName() const override { return "BossData"; }
    void WriteFields(engine::XmlElement& root) const override;
    bool ReadFields(const engine::XmlElement& root) override;
};

}  // namespace Brindle
