/*
 * Turns a camera's lens settings and its object's place in the world into matrices, and uses them
 * to convert points between world, viewport and screen, to cast rays and to cull boxes. The
 * conversions go through view(), which keeps the matrices in view_ and makes them anew when their
 * inputs have changed, so callers may move the object or change a field without telling the
 * camera. The static lookups walk the World's objects to find which cameras are in use.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/core/Screen.h"

namespace engine {

REGISTER_COMPONENT(Camera)

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const auto& o : World::Get().objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (auto* c : o->GetComponents<Camera>())
            if (c->enabled()) out.push_back(c);
    }
    // Stable, so cameras of equal depth stay in the order the World lists them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

namespace {
// The main camera last found: asked for several times a frame, it is looked
// up again only once it is gone, off or no longer tagged.
std::weak_ptr<Component> mainCamera;
}  // namespace

Camera* Camera::main() {
    // The weak pointer does not keep a destroyed camera in memory. An object can still be held
    // elsewhere after its destruction, hence alive() as well as lock().
    if (auto c = mainCamera.lock(); c && c->alive()) {
        auto* cam = static_cast<Camera*>(c.get());
        if (cam->enabled() && cam->gameObject->activeInHierarchy() && cam->gameObject->CompareTag("MainCamera"))
            return cam;
    }
    mainCamera.reset();
    Camera* first = nullptr;
    for (const auto& o : World::Get().objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (auto* c : o->GetComponents<Camera>()) {
            if (!c->enabled()) continue;
            if (o->CompareTag("MainCamera")) {
                // A tagged camera alone is remembered. The untagged fallback below is searched for
                // on each call, so a tagged camera that appears later takes over at once.
                mainCamera = c->weak_from_this();
                return c;
            }
            if (!first) first = c;
        }
    }
    return first;
}

float Camera::aspect() const { return static_cast<float>(Screen::width) / static_cast<float>(Screen::height); }

// Returns a reference into view_, which the next call may overwrite once an input has changed.
// Inputs are compared exactly, with no tolerance, so the smallest move counts.
const Camera::View& Camera::view() const {
    View& v = view_;
    bool same = v.valid && v.orthographic == orthographic && v.size == orthographicSize && v.fov == fieldOfView &&
                v.nearClip == nearClipPlane && v.farClip == farClipPlane && v.screenW == Screen::width &&
                v.screenH == Screen::height;
    size_t n = 0;
    // Walks from the camera's own transform up to the root beside the stored poses and stops at
    // the first difference.
    for (const Transform* t = &transform(); same && t; t = t->parent(), ++n) {
        same = n < v.poses.size() && v.poses[n].t == t && v.poses[n].position == t->localPosition &&
               v.poses[n].rotation == t->localRotation && v.poses[n].scale == t->localScale;
    }
    // The count catches a chain that got shorter: with three poses stored and the top parent gone,
    // two match and n is 2, so the matrices are still remade.
    if (same && n == v.poses.size()) return v;
    v.poses.clear();
    for (const Transform* t = &transform(); t; t = t->parent())
        v.poses.push_back({t, t->localPosition, t->localScale, t->localRotation});
    v.orthographic = orthographic;
    v.size = orthographicSize;
    v.fov = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.screenW = Screen::width;
    v.screenH = Screen::height;
    // Camera space looks along +Z with +Y up, as the object's transform does.
    glm::mat4 m = transform().worldToLocalMatrix();
    // Undo the object's scale: a scaled camera object must not zoom.
    glm::vec3 s = transform().lossyScale();
    // At object scale 2, a point 10 units ahead is 5 in local units; multiplying by 2 makes it 10
    // again.
    v.worldToCamera = glm::scale(glm::mat4(1.0f), s) * m;
    v.cameraToWorld = glm::inverse(v.worldToCamera);
    // Left-handed clip space: +Z forward into the screen.
    if (orthographic) {
        // Size 5 on a 1280 by 720 screen gives h = 5 and w = 8.89, a view 17.78 units wide and 10
        // high.
        float h = orthographicSize, w = h * aspect();
        v.projection = glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        v.projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
    }
    v.viewProjection = v.projection * v.worldToCamera;
    v.valid = true;
    return v;
}

glm::mat4 Camera::worldToCameraMatrix() const { return view().worldToCamera; }

glm::mat4 Camera::projectionMatrix() const { return view().projection; }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const View& view = this->view();
    glm::vec4 v = view.worldToCamera * glm::vec4(world, 1.0f);
    // Taken before the projection, so z stays a distance in world units rather than a clip depth.
    float depthAlong = v.z;
    glm::vec4 c = view.projection * v;
    // In perspective w equals the distance along the view, which is 0 for a point level with the
    // camera; the tiny value avoids a division by zero.
    if (std::abs(c.w) < 1e-9f) c.w = 1e-9f;
    glm::vec3 ndc = glm::vec3(c) / c.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depthAlong};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * Screen::width, v.y * Screen::height, v.z};
}

// The inverse of WorldToViewportPoint, built from the lens directly. With a 60 degree lens t is
// 0.577, so viewport (1, 0.5) at z = 10 and aspect 1.78 lies 10.3 units right of the centre line.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    // A point at distance z along the view, through the viewport point.
    glm::vec3 local;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        local = {(vp.x * 2.0f - 1.0f) * w, (vp.y * 2.0f - 1.0f) * h, vp.z};
    } else {
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        local = {(vp.x * 2.0f - 1.0f) * t * aspect() * vp.z, (vp.y * 2.0f - 1.0f) * t * vp.z, vp.z};
    }
    return glm::vec3(view().cameraToWorld * glm::vec4(local, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    return ViewportToWorldPoint({s.x / Screen::width, s.y / Screen::height, s.z});
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    // Two points under the same pixel, one unit apart in depth, give the direction for both
    // lenses: parallel rays in orthographic, spreading ones in perspective. The origin lies on the
    // near plane, not at the camera.
    glm::vec3 a = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    glm::vec3 b = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return Ray{a, glm::normalize(b - a)};
}

// Errs towards true: a large box past a corner of the view can have no single plane with all eight
// corners beyond it, and then counts as visible.
bool Camera::IsVisible(const Bounds& b) const {
    // Clip-space test of the eight corners: hidden only when all lie beyond one plane.
    const glm::mat4& m = view().viewProjection;
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 is the corner at +x, -y, +z.
        glm::vec3 p = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        glm::vec4 c = m * glm::vec4(p, 1.0f);
        // Compared with w instead of divided by it, so corners behind the camera, where w is
        // negative in perspective, are judged correctly.
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

}  // namespace engine
