#pragma once
// Things the interface draws: images and text labels. A graphic with
// raycastTarget takes pointer hits for itself and its ancestors' handlers.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    RectTransform* rectTransform() { return RectTransform::Of(gameObject); }

    // Fades the drawn alpha (not `color`) to alpha over duration seconds, of real
    // time when ignoreTimeScale, else of game time. Duration 0 sets it at once.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    float GetAlpha() const { return fadeAlpha_; }
    void SetAlpha(float a) {
        fadeAlpha_ = a;
        fadeLeft_ = 0.0f;
    }
    // A tint the widgets that own this graphic apply (button states), times `color`.
    glm::vec4 tint{1.0f};

    void Update() override;
    // Draws with the alpha of the enclosing canvas groups.
    virtual void Draw(Painter& painter, float groupAlpha);
    // Whether a screen point hits this graphic.
    virtual bool Raycast(const glm::vec2& screen) const;

    FIELDS(color, raycastTarget)

protected:
    glm::vec4 drawColor(float groupAlpha) const;
    // The rectangle's corners on the screen.
    void screenQuad(glm::vec2 out[4]) const;

private:
    float fadeAlpha_ = 1.0f;
    float fadeFrom_ = 1.0f, fadeTo_ = 1.0f, fadeLeft_ = 0.0f, fadeDuration_ = 0.0f;
    bool fadeRealTime_ = true;
};

class Image : public Graphic {
public:
    SpritePtr sprite;
    std::string type = "Simple";            // "Simple", "Sliced", "Tiled" (drawn whole) or "Filled"
    std::string fillMethod = "Horizontal";  // "Horizontal", "Vertical", "Radial360"
    int fillOrigin = 0;                     // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    FIELDS_WITH_BASE(Graphic, sprite, type, fillMethod, fillOrigin, fillClockwise, fillAmount, preserveAspect)

    // Drawn in place of sprite while set (pressed-state pictures).
    SpritePtr overrideSprite;
    const Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
    // Sizes the rectangle to the picture's pixels.
    void SetNativeSize();

    void Draw(Painter& painter, float groupAlpha) override;
};

// A texture drawn through a UV rectangle (x, y, width, height in texture
// units, y from the top), repeating beyond the texture's edges: moving the
// rectangle's origin scrolls the picture.
class RawImage : public Graphic {
public:
    SpritePtr texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    FIELDS_WITH_BASE(Graphic, texture, uvRect)

    void Draw(Painter& painter, float groupAlpha) override;
};

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // "" for the default
    int fontSize = 14;
    std::string alignment = "UpperLeft";  // UpperLeft ... LowerRight
    std::string horizontalOverflow = "Wrap";  // or "Overflow"
    // Colour markup (<color="#RRGGBBAA"> ... </color>) and the escapes of
    // EscapeRichText are read, not drawn.
    bool richText = false;
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }
    FIELDS_WITH_BASE(Graphic, text, font, fontSize, alignment, horizontalOverflow, richText)

    void Draw(Painter& painter, float groupAlpha) override;

    // The size the text asks for, as the layout measures it (the same on every
    // back end): its longest line on one row, and its height when wrapped at width.
    float preferredWidth() const;
    float preferredHeight(float width) const;
};

// Text from outside for a rich-text label: "&", "<" and ">" become "&amp;",
// "&lt;" and "&gt;", so that nothing in it reads as markup.
std::string EscapeRichText(const std::string& text);
// What a rich-text label shows: the colour markup taken out, the escapes read back.
std::string StripRichText(const std::string& text);

}  // namespace engine
