#pragma once
// The camera that draws the world: a perspective or orthographic view from
// its object's transform (looking along its forward, +Z). Screen points are
// pixels from the bottom left with z the distance in front of the camera.
//
// A top-down camera is an object rotated (90, 0, 0): it looks straight down.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Geometry.h"

namespace engine {

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;             // cameras draw in increasing depth
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    FIELDS(orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth, backgroundColor)

    // The enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    float aspect() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    Ray ScreenPointToRay(const glm::vec3& screen) const;
    // x, y in pixels, z the distance along the view; z < 0 behind the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // Whether any part of the box lies inside the view.
    bool IsVisible(const Bounds& b) const;
};

}  // namespace engine
