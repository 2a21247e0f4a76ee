#pragma once
// One speech balloon: its text over an anchor for 5 s (running while it is
// hidden too), shown while the speaker's renderer is in the main camera's
// view, else parked off screen. Its size follows the text at the first
// physics step after a new one: at least 120, at most 460 wide, with room
// around the label.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Renderer;
class RectTransform;
class Text;
}  // namespace engine

namespace Brindle {

class BalloonWidget : public engine::Behaviour {
public:
    float gapText = 30.0f;
    float minWidth = 120.0f;
    float maxWidth = 460.0f;
    engine::ObjectRef showText;
    FIELDS(gapText, minWidth, maxWidth, showText)

    int checkSizeStep = 0;
    glm::vec2 viewportPos{0.0f}, screenPos{0.0f}, sizeDelta{0.0f};
    float cntTime = 0.0f;
    bool isActive = false;

    void SetupText(const std::string& text, engine::GameObject* anchor, engine::GameObject* rootTarget);
    void SetSizeDelta();
    void DestroyThis();
    bool GetRenTarget();
    void FixedUpdate() override;

    engine::GameObject* target() const;
    engine::GameObject* rootTarget() const;
    engine::Text* label() const;
    engine::RectTransform* rectTrf() const;
    float showTime() const;
    // Shown on screen now (not parked).
    bool IsShown() const;

private:
    void place();
    std::weak_ptr<engine::GameObject> target_, rootTarget_;
    std::weak_ptr<engine::Component> renTarget_;
    const engine::GameObject* key_ = nullptr;  // the anchor as the controller knows it, gone or not
    bool looked_ = false;
};

}  // namespace Brindle
