#pragma once
// The speech balloons of the park: one balloon per anchor (over an avatar's
// or a villager's head) while it shows, made from the balloon template under
// the overlay canvas. A new text on an anchor that still shows a balloon
// replaces its text and restarts its 5 s. Spent balloons wait, parked, in
// inactiveBalloonList and are taken again before a new one is made.
//
// The overlay canvas (canvasRect) is the one the name tags, balloons and
// pop-ups share: CanvasPosition turns a world point into a place on it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class BalloonWidget;

class BalloonController : public engine::Behaviour {
public:
    static inline float balloonShowTime = 5.0f;
    // Where hidden overlays sit.
    static constexpr float kOffScreen = 100000.0f;
    std::string balloonPF = "Template/Park/Balloon";
    engine::ObjectRef canvasRect;
    FIELDS(balloonPF, canvasRect)

    // The controller of the scene, found when not known yet.
    static BalloonController* Instance();
    // The overlay canvas's size (0 without a controller).
    static glm::vec2 CanvasSize();
    // The viewport point of a world point through the main camera and its
    // place on the overlay canvas; false without a main camera.
    static bool CanvasPosition(const glm::vec3& world, glm::vec2& viewport, glm::vec2& position);

    void Awake() override;
    void OnDestroy() override;

    // The balloon over an avatar (its balloonPos anchor); true.
    static bool AddBalloonToPlayer(const std::string& text, engine::GameObject* player);
    BalloonWidget* AddBalloon(const std::string& text, engine::GameObject* rootTarget, engine::GameObject* anchor);
    void RemoveBalloon(const engine::GameObject* anchor);

    // The balloon shown on that anchor, nullptr when none.
    BalloonWidget* BalloonOf(const engine::GameObject* anchor) const;
    // Every balloon made, shown or spent.
    std::vector<BalloonWidget*> Balloons() const;
    const std::vector<std::weak_ptr<engine::Component>>& inactiveBalloonList() const { return inactive_; }

private:
    static inline std::weak_ptr<engine::Component> instance_;
    std::map<const engine::GameObject*, std::weak_ptr<engine::Component>> targetToBalloonWidgetDic_;
    std::vector<std::weak_ptr<engine::Component>> inactive_;
    std::vector<std::weak_ptr<engine::Component>> all_;
};

}  // namespace Brindle
