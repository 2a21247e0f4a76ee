#pragma once
// What the drawing code draws on. Coordinates are screen pixels from the bottom
// left, y up; quads list their corners bottom-left, top-left, top-right,
// bottom-right. The SDL back end implements it over a window or a software
// surface; headless there is no painter and nothing is drawn.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"

namespace engine {

struct Vertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};  // within the sprite: 0..1 from its top left
    glm::vec4 color{1.0f};
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
TextAnchor TextAnchorFromName(const std::string& name);

class Painter {
public:
    virtual ~Painter() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void Clear(const glm::vec4& color) = 0;
    // A sprite, or a flat colour when sprite is null, over the quad. uv picks a
    // part of the sprite (u0, v0, u1, v1, from its top left).
    virtual void DrawQuad(const glm::vec2 corners[4], const Sprite* sprite, const glm::vec4& uv,
                          const glm::vec4& color) = 0;
    virtual void DrawTriangles(const std::vector<Vertex>& vertices, const Sprite* sprite) = 0;
    // Text inside the axis-aligned rectangle (x, y, w, h from its bottom left).
    virtual void DrawText(const std::string& text, const glm::vec4& rect, int fontSize, const glm::vec4& color,
                          TextAnchor anchor, bool wrap) = 0;
    // Drawing is limited to the rectangle until the matching PopClip.
    virtual void PushClip(const glm::vec4& rect) = 0;
    virtual void PopClip() = 0;
};

}  // namespace engine
