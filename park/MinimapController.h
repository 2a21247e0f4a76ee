#pragma once
// The park's minimap: it follows the local avatar's model (its compass turns
// with it) and shows a marker for each other player.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Minimap;
}

namespace Brindle {

class MinimapController : public engine::Behaviour {
public:
    static constexpr float kMarkerSize = 10.0f;
    engine::ObjectRef minimapObj, minimap;
    std::string anotherPlayerSpr = "MinimapPlayer";
    glm::vec4 anotherPlayerColor{1.0f, 0.0f, 0.0f, 1.0f};
    FIELDS(minimapObj, minimap, anotherPlayerSpr, anotherPlayerColor)

    // The scene's controller, found when not known yet.
    static MinimapController* Instance();
    void Awake() override;
    void OnDestroy() override;

    void SetMainTarget(engine::GameObject* playerObj);
    engine::GameObject* SetAnotherPlayer(engine::GameObject* anotherPlayerObj);
    engine::Minimap* map() const;

private:
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
