#pragma once
// Two tests on renderers and sight lines for the park's overlays.
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace Brindle {

class RendererExtensions {
public:
    // The renderer's bounding box lies at least partly inside the camera's view.
    static bool IsVisibleFrom(const engine::Renderer* renderer, const engine::Camera* camera);
    // A ray from `from` towards `to` hits a collider, and the first one hit is `to`'s.
    static bool IsClearSight(const engine::Transform& from, const engine::Transform& to);
    // The first enabled renderer under root (root included), in hierarchy order,
    // on an active object; with a part of the name given (lower case), one whose
    // object's name holds it comes first. nullptr when none.
    static engine::Renderer* FindRenderer(engine::GameObject* root, const char* preferName = nullptr);
};

}  // namespace Brindle
