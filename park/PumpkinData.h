#pragma once
// One pumpkin of the Halloween event: where it stands and its hit points left.
// Its XML form (root "PumpkinData", children "position" with "x", "y", "z",
// and "hp") is what the boss's stream carries.
#include <glm/glm.hpp>

#include "park/MiniData.h"

namespace Brindle {

class PumpkinData : public MiniData {
public:
    glm::vec3 position{0.0f};
    int hp = 0;

    PumpkinData() = default;
    PumpkinData(const glm::vec3& at, int hitPoints) : position(at), hp(hitPoints) {}

protected:
    const char* RootName() const override { return "PumpkinData"; }
    void WriteFields(engine::XmlElement& root) const override;
    bool ReadFields(const engine::XmlElement& root) override;
};

}  // namespace Brindle
