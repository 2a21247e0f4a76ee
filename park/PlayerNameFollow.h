#pragma once
// One name tag over an avatar's head anchor: shown while the avatar's
// renderer is in the main camera's view (and the local avatar stands in the
// park), else parked off screen; gone with its avatar. Its width follows the
// name at the first physics step after a new one.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Brindle {

class PlayerNameFollow : public engine::Behaviour {
public:
    float gapText = 20.0f;
    engine::ObjectRef nameText;
    FIELDS(gapText, nameText)

    glm::vec2 viewportPos{0.0f}, screenPos{0.0f}, sizeDelta{0.0f};
    int checkSizeStep = 0;
    bool isActive = false, isStart = false;

    void Active(const std::string& name, engine::GameObject* target, engine::GameObject* rootTarget);
    void ChangeName(const std::string& name);
    void DestroyName();
    bool GetRenTarget();
    void SetSizeDelta();
    void FixedUpdate() override;

    engine::GameObject* Target() const;
    engine::GameObject* rootTarget() const;
    engine::Text* label() const;
    engine::RectTransform* rectTrf() const;
    bool IsShown() const;

private:
    std::weak_ptr<engine::GameObject> target_, rootTarget_;
    std::weak_ptr<engine::Component> renTarget_;
};

}  // namespace Brindle
