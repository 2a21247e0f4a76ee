#pragma once
// A small map of the world around a followed object, drawn as markers on a
// UI rectangle: north up, the followed object in the middle, every marker
// placed by its target's x and z (within `worldRadius` of the middle; farther
// ones wait on the edge). The compass needle turns with its source's heading.
// Markers are child objects of the map (an Image each: icon, colour and size);
// the caller may destroy a marker, and one whose target has gone goes too.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {

class Minimap : public Behaviour {
public:
    float worldRadius = 25.0f;
    ObjectRef compassNeedle;  // turned to the compass source's heading
    FIELDS(worldRadius, compassNeedle)

    void SetTarget(GameObject* target);
    GameObject* target() const;
    void SetCompassSource(GameObject* source);
    // A marker on the map for that object.
    GameObject* AddMarker(GameObject* target, float size, const glm::vec4& color, const std::string& icon);
    struct Marker {
        std::weak_ptr<GameObject> target, marker;
    };
    // The markers still standing, with their targets.
    std::vector<std::pair<GameObject*, GameObject*>> Markers() const;
    void LateUpdate() override;

private:
    std::weak_ptr<GameObject> target_, compass_;
    std::vector<Marker> markers_;
};

}  // namespace engine
