/*
 * Finds the main camera and converts between world space and screen pixels. rect holds the
 * camera's part of the screen as fractions, origin in x and y, size in z and w. The matrices and
 * the ray and point functions share the same aspect, field of view and orthographic size, so
 * ScreenToWorldPoint undoes WorldToScreenPoint; a change to one must be made in the other.
 */
#include "engine/physics/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {

Camera* Camera::main() {
    // Searched anew at each call; nullptr when no tagged object has an active, enabled camera.
    for (auto* obj : GameObject::FindGameObjectsWithTag("MainCamera"))
        for (auto* cam : obj->GetComponents<Camera>())
            if (cam->isActiveAndEnabled()) return cam;
    return nullptr;
}

// Never below 1, so aspect and toNdc don't divide by zero.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(rect.z * Screen::width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(rect.w * Screen::height))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the height: 5 at an aspect of 2 shows 10 by 20 units.
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

// The camera looks along its +Z; view space looks along -Z, hence the flip.
glm::mat4 Camera::worldToCameraMatrix() const {
    glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const Transform& t = transform();
    // Scale is left out, so a scaled transform does not stretch the view.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return flip * glm::inverse(world);
}

namespace {
// Normalised device x, y in [-1, 1] from pixels.
glm::vec2 toNdc(const Camera& c, const glm::vec3& s) {
    // With rect x and z at 0.5 on a screen 1000 wide, pixel 750 gives 0, the middle of the
    // camera's part.
    float px = c.rect.x * Screen::width, py = c.rect.y * Screen::height;
    return {(s.x - px) / c.pixelWidth() * 2.0f - 1.0f, (s.y - py) / c.pixelHeight() * 2.0f - 1.0f};
}
}  // namespace

Ray Camera::ScreenPointToRay(const glm::vec3& screenPosition) const {
    glm::vec2 ndc = toNdc(*this, screenPosition);
    const Transform& t = transform();
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        // Orthographic rays are parallel, so the pixel moves the origin and not the direction.
        glm::vec3 origin = t.position() + t.right() * (ndc.x * w) + t.up() * (ndc.y * h) + t.forward() * nearClipPlane;
        return Ray(origin, t.forward());
    }
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec3 dir = t.forward() + t.right() * (ndc.x * tanHalf * aspect()) + t.up() * (ndc.y * tanHalf);
    dir = glm::normalize(dir);
    // From the near plane, as a tap starts on the glass.
    float along = nearClipPlane / glm::dot(dir, t.forward());
    // Dividing by the cosine reaches the near plane at any angle: near 0.3 and cosine 0.5 give 0.6
    // along the ray.
    return Ray(t.position() + dir * along, dir);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // Keeps a point level with the camera from dividing by zero.
    glm::vec3 ndc = glm::vec3(clip) / (std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f);
    float px = rect.x * Screen::width, py = rect.y * Screen::height;
    // z is the depth along the camera's forward, negative behind it, where a perspective x and y
    // come out mirrored.
    return {px + (ndc.x + 1.0f) * 0.5f * pixelWidth(), py + (ndc.y + 1.0f) * 0.5f * pixelHeight(), -view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPosition) const {
    glm::vec2 ndc = toNdc(*this, screenPosition);
    const Transform& t = transform();
    float depth = screenPosition.z;
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return t.position() + t.right() * (ndc.x * w) + t.up() * (ndc.y * h) + t.forward() * depth;
    }
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Depth is measured along forward, not along the ray, so the sideways offsets grow with it;
    // depth 0 gives the camera's own position.
    return t.position() + t.forward() * depth + t.right() * (ndc.x * tanHalf * aspect() * depth) +
           t.up() * (ndc.y * tanHalf * depth);
}

REGISTER_COMPONENT(Camera)

}  // namespace engine
