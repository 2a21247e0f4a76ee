/*
 * Writes a pumpkin's position and hit points as XML children and reads them back.
 */
#include "park/PumpkinData.h"

namespace Brindle {

void PumpkinData::WriteFields(engine::XmlElement& root) const {
    WriteVector(root, "position", position);
    root.Add("hp", std::to_string(hp));
}

bool PumpkinData::ReadFields(const engine::XmlElement& root) {
    // Parses into copies, so a bad number or unknown child leaves the record untouched; an absent
    // child keeps its present value.
    glm::vec3 p = position;
    int h = hp;
    for (const auto& c : root.children) {
        if (c.name == "position") {
            if (!ReadVector(c, p)) return false;
        } else if (c.name == "hp") {
            if (!ReadInt(c, h)) return false;
        } else {
            return false;
        }
    }
    position = p;
    hp = h;
    return true;
}

}  // namespace Brindle
