#pragma once
// One clothing button of the wardrobe: a piece's icon, pressed to try it on.
// Two looks: the normal one, and the one of a worn piece that can be taken
// off (a hat or a pet), which stays pressable.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Button;
}

namespace Brindle {

struct ClothingData;

struct ClothColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    FIELDS(normalColor, pressedColor, disabledColor)
};

class ParkClothButtonInfoScript : public engine::Behaviour {
public:
    engine::ObjectRef clothImg;
    ClothColorBlock normalColorBlock;
    ClothColorBlock disabledColorBlock{{0.65f, 0.9f, 0.65f, 1.0f}, {0.5f, 0.75f, 0.5f, 1.0f}, {0.6f, 0.6f, 0.6f, 0.5f}};
    FIELDS(clothImg, normalColorBlock, disabledColorBlock)

    const ClothingData* data = nullptr;
    const std::string& id() const;
    engine::Button* bt() const;
    // "normal" or "deselect" (the look of a worn piece that can be taken off).
    const std::string& look() const { return look_; }

    void Awake() override;
    void Setup(const ClothingData* row);
    void ChangeElement();
    void Enable();
    void Disable();
    void SetCanDeselect();
    void CheckDisable();
    void Active();
    void InActive();

private:
    void setLook(const ClothColorBlock& block, const char* name);
    std::string look_ = "normal";
};

}  // namespace Brindle
