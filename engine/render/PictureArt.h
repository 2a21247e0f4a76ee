#pragma once
// Draws a picture of the picture table into pixels: the background shape in
// its colour (times the tint), the glyphs of the emoji font scaled to fit, the
// badge glyph in the lower right corner and the label along the bottom.
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Pictures.h"

struct SDL_Surface;

namespace engine {

class PictureArt {
public:
    // A new RGBA32 surface of w x h pixels (the caller frees it); nullptr for a
    // size outside 1..4096. The tint colours the shape only: glyphs keep their
    // own colours, except under a black tint, which draws the glyphs alone as
    // a black silhouette (as a black tint does over an image file).
    static SDL_Surface* Render(const Picture& picture, int w, int h, const glm::vec3& tint, const std::string& label);
    // Whether the glyphs of a picture drawn w x h stand at its left end: a
    // button at least twice as wide as it is tall and without a label of its
    // own carries its text in a label beside the icon.
    static bool IconAtLeft(float w, float h, bool withLabel) { return !withLabel && w >= 2.0f * h; }
    // Whether a picture's label is drawn in black letters rather than white:
    // over a shape lighter than the point (relative luminance 0.179) where
    // both give the same contrast, 4.58:1, so either choice gives at least
    // that. Over no shape (a thing in the world) it stays white with a dark shadow.
    static bool LabelIsDark(const std::string& shape, const glm::vec3& fill);
};

}  // namespace engine
