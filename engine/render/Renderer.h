#pragma once
// World renderers. The frame draws every enabled renderer of an active object
// through the main camera, in sortingOrder and then from far to near. A new
// kind of world renderer derives from Renderer and overrides Draw (and bounds).
#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"

namespace engine {

struct Material {
    glm::vec4 color{1.0f};
    SpritePtr mainTexture;
    glm::vec2 mainTextureOffset{0.0f};  // from the bottom left, in texture units
    glm::vec2 mainTextureScale{1.0f};
    FIELDS(color, mainTexture, mainTextureOffset, mainTextureScale)
};

class Renderer : public Behaviour {
public:
    Material material;
    int sortingOrder = 0;
    FIELDS(material, sortingOrder)

    virtual Bounds bounds() const;
    // Draws through the camera. The base draws nothing.
    virtual void Draw(Painter& /*painter*/, const Camera& /*camera*/) {}

protected:
    // Projects a world-space quad and draws it with the material's texture part.
    static void DrawWorldQuad(Painter& painter, const Camera& camera, const glm::vec3 corners[4], const Sprite* sprite,
                              glm::vec4 uv, const glm::vec4& color);
    // The part of a texture that offset and scale select, in painter uv (from the top left).
    static glm::vec4 UvOf(const Material& m);
};

// A sprite on a flat quad: on the ground (the object's local XZ plane) or
// standing up (local XY). Without a sprite it draws the material's texture.
// A billboard stands facing the camera, its bottom edge centred on the
// object's position, whatever the object's turn: the picture of a plant, a
// person or a building seen from the game's tilted camera. With mirrorFacing
// its picture, drawn facing left, is mirrored while the object faces right on
// screen, so that a person or an animal shows which way it goes.
class SpriteRenderer : public Renderer {
public:
    SpritePtr sprite;
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f, 1.0f};  // world units
    bool flat = true;
    bool billboard = false;
    bool mirrorFacing = false;
    FIELDS_WITH_BASE(Renderer, sprite, color, size, flat, billboard, mirrorFacing)

    Bounds bounds() const override;
    void Draw(Painter& painter, const Camera& camera) override;
};

// A box drawn as its top face (enough for a top-down view of blocks and buildings).
class BoxRenderer : public Renderer {
public:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    FIELDS_WITH_BASE(Renderer, size, center)

    Bounds bounds() const override;
    void Draw(Painter& painter, const Camera& camera) override;
};

// A picture in screen pixels over the world and under the interface, with a tint.
class ScreenPicture : public Behaviour {
public:
    SpritePtr texture;
    glm::vec4 pixelInset{0, 0, 100, 100};  // x, y, width, height from the bottom left
    glm::vec4 color{1.0f};
    FIELDS(texture, pixelInset, color)
};

}  // namespace engine
