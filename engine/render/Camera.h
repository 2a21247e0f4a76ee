#pragma once
// The camera that draws the world: a perspective or orthographic view from
// its object's transform (looking along its forward, +Z). Screen points are
// pixels from the bottom left with z the distance in front of the camera.
//
// A top-down camera is an object rotated (90, 0, 0): it looks straight down.
#include <vector>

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

private:
    // The view's matrices, asked for several times for every sprite of every
    // frame: made again only when what they come from (the poses up the
    // object's parents, the lens, the screen's size) differs from last time.
    struct Pose {
        const Transform* t;
        glm::vec3 position, scale;
        glm::quat rotation;
    };
    struct View {
        std::vector<Pose> poses;
        bool orthographic = false;
        float size = 0, fov = 0, nearClip = 0, farClip = 0;
        int screenW = 0, screenH = 0;
        glm::mat4 worldToCamera{1.0f}, cameraToWorld{1.0f}, projection{1.0f}, viewProjection{1.0f};
        bool valid = false;
    };
    mutable View view_;
    const View& view() const;
};

}  // namespace engine
