/*
 * Answers whether a renderer's bounds are in a camera's view, whether a ray reaches a given
 * object, and which renderer stands for an object tree. The functions keep no state between calls.
 */
#include "park/RendererExtensions.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Brindle {

bool RendererExtensions::IsVisibleFrom(const engine::Renderer* renderer, const engine::Camera* camera) {
    if (!renderer || !camera) return false;
    return camera->IsVisible(renderer->bounds());
}

bool RendererExtensions::IsClearSight(const engine::Transform& from, const engine::Transform& to) {
    glm::vec3 a = from.position(), b = to.position();
    glm::vec3 d = b - a;
    float len = glm::length(d);
    // Two equal points give no direction, and d / len below would divide by zero.
    if (len <= 0.0f) return false;
    engine::RaycastHit hit;
    // The ray reaches past the target's origin: a distance of 10 gives a range of 21, so a
    // collider surface lying behind that origin still counts.
    if (!engine::Physics::Raycast(engine::Ray(a, d / len), hit, len * 2.0f + 1.0f, ~0)) return false;
    return hit.collider && hit.collider->gameObject == to.gameObject;
}

engine::Renderer* RendererExtensions::FindRenderer(engine::GameObject* root, const char* preferName) {
    if (!root) return nullptr;
    engine::Renderer* first = nullptr;
    engine::Renderer* named = nullptr;
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
        // An inactive object ends the search of its whole branch, and a named match ends all that
        // is left of the walk.
        if (named || !o->activeInHierarchy() || o->destroyPending()) return;
        for (auto* r : o->GetComponents<engine::Renderer>()) {
            if (!r->enabled()) continue;
            if (!first) first = r;
            if (preferName) {
                std::string n = o->name;
                std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
                if (n.find(preferName) != std::string::npos) {
                    named = r;
                    return;
                }
            }
            // One enabled renderer is enough: the name test is on the object, so its other
            // renderers would give the same answer.
            break;
        }
        for (engine::Transform* c : o->transform.children()) walk(c->gameObject);
    };
    walk(root);
    return named ? named : first;
}

}  // namespace Brindle
