#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/anim/Motion.h"

namespace engine {

REGISTER_COMPONENT(Renderer)
REGISTER_COMPONENT(SpriteRenderer)
REGISTER_COMPONENT(BoxRenderer)
REGISTER_COMPONENT(ScreenPicture)

Bounds Renderer::bounds() const { return Bounds{transform().position(), glm::vec3(0.0f)}; }

glm::vec4 Renderer::UvOf(const Material& m) {
    float u0 = m.mainTextureOffset.x, u1 = u0 + m.mainTextureScale.x;
    float vBottom = m.mainTextureOffset.y, vTop = vBottom + m.mainTextureScale.y;
    return {u0, 1.0f - vTop, u1, 1.0f - vBottom};
}

void Renderer::DrawWorldQuad(Painter& painter, const Camera& camera, const glm::vec3 corners[4], const Sprite* sprite,
                             glm::vec4 uv, const glm::vec4& color) {
    glm::vec2 screen[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec3 s = camera.WorldToScreenPoint(corners[i]);
        if (s.z < camera.nearClipPlane) return;  // behind or too near: not drawn
        screen[i] = {s.x, s.y};
    }
    painter.DrawQuad(screen, sprite, uv, color);
}

namespace {
Bounds quadBounds(const Transform& t, const glm::vec3 local[4]) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    const glm::mat4 m = t.localToWorldMatrix();
    for (int i = 0; i < 4; ++i) {
        glm::vec3 w = glm::vec3(m * glm::vec4(local[i], 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void spriteCorners(const SpriteRenderer& r, glm::vec3 out[4]) {
    float hx = r.size.x * 0.5f, hy = r.size.y * 0.5f;
    if (r.flat) {  // the picture's top points along +Z
        out[0] = {-hx, 0, -hy};
        out[1] = {-hx, 0, hy};
        out[2] = {hx, 0, hy};
        out[3] = {hx, 0, -hy};
    } else {
        out[0] = {-hx, -hy, 0};
        out[1] = {-hx, hy, 0};
        out[2] = {hx, hy, 0};
        out[3] = {hx, -hy, 0};
    }
}
}  // namespace

namespace {
// The corners of a billboard in the world: its plane faces the camera.
void billboardCorners(const SpriteRenderer& r, const Transform& camera, glm::vec3 out[4]) {
    glm::vec3 base = r.transform().position(), scale = r.transform().lossyScale();
    glm::vec3 right = camera.right() * (r.size.x * 0.5f * scale.x), up = camera.up() * (r.size.y * scale.y);
    out[0] = base - right;
    out[1] = base - right + up;
    out[2] = base + right + up;
    out[3] = base + right;
}

// Moves a figure's picture into its pose, about the figure's foot in the
// camera's plane, so that all the pictures of one figure (an avatar's hair,
// top and shoes) move as one.
void poseCorners(const FigurePose& f, const Transform& camera, bool mirrored, glm::vec3 corners[4]) {
    const glm::vec3 right = camera.right(), up = camera.up();
    const glm::vec3 foot = f.figure->position();
    const float height = kFigureHeight * std::abs(f.figure->lossyScale().y);
    // A picture is drawn facing left: leaning forward turns its top to the left,
    // or to the right while it is mirrored.
    const float facing = mirrored ? -1.0f : 1.0f;
    const float a = glm::radians(f.pose.tilt) * facing, c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 4; ++i) {
        glm::vec3 d = corners[i] - foot;
        float x = glm::dot(d, right), y = glm::dot(d, up);
        glm::vec3 rest = d - x * right - y * up;
        x *= f.pose.sx;
        y *= f.pose.sy;
        float rx = x * c - y * s, ry = x * s + y * c;
        corners[i] = foot + rest + right * (rx - f.pose.dx * facing * height) + up * (ry + f.pose.bob * height);
    }
}

}  // namespace

Bounds SpriteRenderer::bounds() const {
    glm::vec3 c[4];
    if (billboard) {
        // Whichever way the camera looks, the picture stays within its height
        // of its foot, which is also where it sorts (this runs for every
        // sprite every frame, so it asks nothing of the camera).
        glm::vec3 scale = transform().lossyScale();
        float reach = std::max(size.x * 0.5f * std::abs(scale.x), size.y * std::abs(scale.y));
        return Bounds{transform().position(), glm::vec3(reach)};
    }
    spriteCorners(*this, c);
    return quadBounds(transform(), c);
}

void SpriteRenderer::Draw(Painter& painter, const Camera& camera) {
    glm::vec3 local[4], world[4];
    const Sprite* s = sprite ? sprite.get() : material.mainTexture.get();
    glm::vec4 uv = sprite ? glm::vec4(0, 0, 1, 1) : UvOf(material);
    if (billboard) {
        billboardCorners(*this, camera.transform(), world);
        const bool mirrored = mirrorFacing && glm::dot(transform().forward(), camera.transform().right()) > 0.1f;
        if (mirrored) std::swap(uv.x, uv.z);
        if (FigurePose f; PoseOfFigure(*gameObject, f) && !f.pose.still()) poseCorners(f, camera.transform(), mirrored, world);
    } else {
        spriteCorners(*this, local);
        const glm::mat4 m = transform().localToWorldMatrix();
        for (int i = 0; i < 4; ++i) world[i] = glm::vec3(m * glm::vec4(local[i], 1.0f));
    }
    DrawWorldQuad(painter, camera, world, s, uv, color * material.color);
}

Bounds BoxRenderer::bounds() const {
    glm::vec3 h = size * 0.5f;
    glm::vec3 c[4] = {center + glm::vec3(-h.x, -h.y, -h.z), center + glm::vec3(h.x, h.y, h.z),
                      center + glm::vec3(-h.x, h.y, h.z), center + glm::vec3(h.x, -h.y, -h.z)};
    return quadBounds(transform(), c);
}

void BoxRenderer::Draw(Painter& painter, const Camera& camera) {
    glm::vec3 h = size * 0.5f;
    glm::vec3 local[4] = {center + glm::vec3(-h.x, h.y, -h.z), center + glm::vec3(-h.x, h.y, h.z),
                          center + glm::vec3(h.x, h.y, h.z), center + glm::vec3(h.x, h.y, -h.z)};
    glm::vec3 world[4];
    const glm::mat4 m = transform().localToWorldMatrix();
    for (int i = 0; i < 4; ++i) world[i] = glm::vec3(m * glm::vec4(local[i], 1.0f));
    DrawWorldQuad(painter, camera, world, material.mainTexture.get(), UvOf(material), material.color);
}

}  // namespace engine
