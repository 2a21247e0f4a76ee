#pragma once
// The scene camera as far as the game needs it without drawing: screen rays for
// taps and the projection of world points to the screen. Screen positions are
// pixels with the origin at the bottom left; the pixel rectangle is the
// viewport `rect` (fractions of the screen) of Screen's size.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/io/JsonFields.h"
#include "engine/physics/Physics.h"

namespace engine {

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height of the viewport
    FIELDS(fieldOfView, orthographic, orthographicSize, nearClipPlane, farClipPlane, rect)

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // The ray from the camera through a screen point (x, y in pixels; z unused).
    Ray ScreenPointToRay(const glm::vec3& screenPosition) const;
    // Pixels (x, y) and the distance in front of the camera (z).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at the screen position, z world units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPosition) const;

    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;
};

}  // namespace engine
