/*
 * Composes a picture entry on a fresh transparent surface, layer by layer: background shape, main
 * glyph, badge, label. Shapes are described by signed distance functions that fillShape samples at
 * each pixel, while glyphs are scaled and centred by drawGlyph. The surface holds straight alpha
 * throughout, so over and overPremultiplied both convert back to it after blending. Render settles
 * the layout and the order, and turns the result black at the very end when the tint asks for a
 * silhouette.
 */
#include "engine/render/PictureArt.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/SdlPainter.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// Channels run from 0 to 1, and the colour is not multiplied by alpha.
struct Rgba {
    float r, g, b, a;
};

// Puts a straight-alpha colour over a straight-alpha pixel.
void over(Uint8* p, const Rgba& c) {
    // Both colours are weighted by their alpha and divided by the resulting one, as the pixel
    // stores straight alpha. White at alpha 0.5 over opaque black gives an alpha of 1 and a value
    // of 0.5, stored as 128.
    float da = p[3] / 255.0f, sa = c.a;
    float oa = sa + da * (1.0f - sa);
    // Two fully transparent colours would make mix divide by zero.
    if (oa <= 0.0f) return;
    auto mix = [&](float s, Uint8 d) {
        float v = (s * sa + d / 255.0f * da * (1.0f - sa)) / oa;
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<Uint8>(std::clamp(oa, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Puts a premultiplied surface over the picture at x, y.
void overPremultiplied(SDL_Surface* dst, SDL_Surface* src, int x0, int y0) {
    for (int y = 0; y < src->h; ++y) {
        int dy = y0 + y;
        // Rows and columns that fall outside the picture are skipped, so a glyph may hang over an
        // edge.
        if (dy < 0 || dy >= dst->h) continue;
        const Uint8* srow = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
        Uint8* drow = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
        for (int x = 0; x < src->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            const Uint8* s = srow + x * 4;
            // Besides saving work, this keeps oa above zero for the division below.
            if (s[3] == 0) continue;
            Uint8* d = drow + dx * 4;
            float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            float oa = sa + da * (1.0f - sa);
            for (int k = 0; k < 3; ++k) {
                // The source already carries its alpha, so only the destination is weighted;
                // dividing by oa brings the sum back to straight alpha.
                float v = (s[k] / 255.0f + d[k] / 255.0f * da * (1.0f - sa)) / oa;
                d[k] = static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            d[3] = static_cast<Uint8>(std::clamp(oa, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
}

// Fills the picture by a signed distance (negative inside, in pixels), with
// a darker rim of the given width inside the edge; edges are smoothed over a pixel.
void fillShape(SDL_Surface* s, const std::function<float(float, float)>& distance, const Rgba& fill, float rim) {
    // The rim has the fill's colour at 72 percent brightness and the same alpha.
    Rgba edge{fill.r * 0.72f, fill.g * 0.72f, fill.b * 0.72f, fill.a};
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            float d = distance(x + 0.5f, y + 0.5f);
            // Distances are taken at pixel centres: a centre on the edge gets half coverage, one
            // half a pixel inside gets all of it, and one half a pixel outside gets none.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            // With a rim of 3, a distance of -2 gives 0 and the edge colour, and -4 gives 1 and
            // the plain fill.
            float inner = std::clamp(-d - rim + 0.5f, 0.0f, 1.0f);  // 1 well inside the rim
            Rgba c{edge.r + (fill.r - edge.r) * inner, edge.g + (fill.g - edge.g) * inner,
                   edge.b + (fill.b - edge.b) * inner, fill.a * cover};
            over(row + x * 4, c);
        }
    }
}

// Signed distance to a box with rounded corners: the box is shrunk by the radius, measured, and
// the radius taken off again. For a box from 0 to 10 with radius 2, the centre gives -3 - 2 = -5.
// With radius 0, the point (13, 14) lies 3 and 4 outside, which gives 5.
float boxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

void drawPlanks(SDL_Surface* s, const Rgba& base) {
    // About fourteen boards across a floor, fewer on a small icon.
    int boards = std::clamp(s->h / 10, 3, 14);
    // The height is divided evenly, so the last board ends at the lower edge: 200 pixels are cut
    // to 14 boards of about 14.3, and 20 pixels still get 3.
    float bh = static_cast<float>(s->h) / boards;
    float seam = std::max(1.0f, bh * 0.06f);
    float length = std::max(bh * 4.0f, s->w / 3.0f);
    for (int y = 0; y < s->h; ++y) {
        int board = static_cast<int>(y / bh);
        float inBoard = y - board * bh;
        // Each board a little lighter or darker, its joints staggered.
        uint32_t h = static_cast<uint32_t>(board) * 2654435761u;
        // The shade comes from a hash of the board's number and not from a random source, so the
        // same size draws the same floor each time. It ranges from 0.88 to 1.11; over clamps what
        // exceeds full brightness.
        float shade = 0.88f + static_cast<float>((h >> 24) % 24) / 100.0f;
        float offset = static_cast<float>((h >> 8) % 1000) / 1000.0f * length;
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // Joints recur every length pixels, moved along by the board's own offset.
            float along = std::fmod(x + offset, length);
            bool line = inBoard < seam || along < seam;
            // Seams and joints are dark; elsewhere a faint sine wave, shifted from board to board,
            // varies the brightness between 94 and 100 percent as grain.
            float k = line ? 0.55f : shade * (0.97f + 0.03f * std::sin((x + board * 37) * 0.21f));
            over(row + x * 4, Rgba{base.r * k, base.g * k, base.b * k, base.a});
        }
    }
}

// False when the emoji font cannot draw it.
bool drawGlyph(SDL_Surface* dst, const std::string& glyph, float cx, float cy, float box) {
    SDL_Surface* g = Fonts::Glyph(glyph);
    if (!g) return false;
    // A box too small to draw in still counts as drawn. False is kept for a missing glyph, because
    // Render answers it with initials; the failed allocation below follows the same rule.
    if (box < 2.0f) return true;
    // The longer side decides, which keeps the proportions: a 128 x 64 glyph in a box of 32
    // becomes 32 x 16.
    float scale = box / static_cast<float>(std::max(g->w, g->h));
    int w = std::max(1, static_cast<int>(std::lround(g->w * scale)));
    int h = std::max(1, static_cast<int>(std::lround(g->h * scale)));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!scaled) return true;
    // If the smooth stretch fails, an ordinary scaled blit takes over. Blending is turned off for
    // it so that the glyph's alpha is copied rather than mixed with the empty target.
    if (SDL_SoftStretchLinear(g, nullptr, scaled, nullptr) != 0) {
        SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(g, nullptr, scaled, nullptr);
    }
    // The glyph is placed by its centre, so half of its scaled size is taken off to get the top
    // left corner.
    overPremultiplied(dst, scaled, static_cast<int>(std::lround(cx - w * 0.5f)), static_cast<int>(std::lround(cy - h * 0.5f)));
    SDL_FreeSurface(scaled);
    return true;
}

// Writes one centred line into the band that starts at top, as large as the band's height and the
// picture's width allow. Without a font, or when the letters would get too small, it draws
// nothing.
void drawLabel(SDL_Surface* dst, const std::string& text, float top, float band, bool dark = false) {
    int size = static_cast<int>(band * 0.78f);
    TTF_Font* font = Fonts::For(text, size);
    if (!font) return;
    int tw = 0, th = 0;
    TTF_SizeUTF8(font, text.c_str(), &tw, &th);
    float room = dst->w * 0.94f;
    if (tw > room && tw > 0) {
        // The size shrinks in proportion to the overrun: 20 with a text 188 wide in a room of 94
        // becomes 10. Under 7 the label is left out.
        size = static_cast<int>(size * room / tw);
        if (size < 7) return;
        font = Fonts::For(text, size);
        if (!font) return;
    }
    // A dark shadow under light letters reads on any background; on a light
    // shape the letters are dark, with a light edge.
    int shadow = std::max(1, size / 12);
    // The edge colour goes first, moved right and down by the shadow width, so that the letters of
    // the second pass cover it.
    for (int pass = 0; pass < 2; ++pass) {
        const SDL_Color ink = dark ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
        const SDL_Color edge = dark ? SDL_Color{255, 255, 255, 150} : SDL_Color{20, 16, 12, 230};
        SDL_Color c = pass == 0 ? edge : ink;
        SDL_Surface* raw = TTF_RenderUTF8_Blended(font, text.c_str(), c);
        if (!raw) return;
        // The loop below reads bytes as red, green, blue, alpha, so the text has to be brought
        // into that order first.
        SDL_Surface* t = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!t) return;
        int x0 = (dst->w - t->w) / 2 + (pass == 0 ? shadow : 0);
        int y0 = static_cast<int>(top + (band - t->h) * 0.5f) + (pass == 0 ? shadow : 0);
        for (int y = 0; y < t->h; ++y) {
            if (y0 + y < 0 || y0 + y >= dst->h) continue;
            const Uint8* srow = static_cast<const Uint8*>(t->pixels) + y * t->pitch;
            Uint8* drow = static_cast<Uint8*>(dst->pixels) + (y0 + y) * dst->pitch;
            for (int x = 0; x < t->w; ++x) {
                if (x0 + x < 0 || x0 + x >= dst->w) continue;
                const Uint8* sp = srow + x * 4;
                // Rendered text has straight alpha, unlike the glyph surfaces, so it goes through
                // over.
                if (sp[3]) over(drow + (x0 + x) * 4, Rgba{sp[0] / 255.0f, sp[1] / 255.0f, sp[2] / 255.0f, sp[3] / 255.0f});
            }
        }
        SDL_FreeSurface(t);
    }
}

// A black tint draws a silhouette, as it does over an image file: the glyphs
// go black and keep their coverage.
void silhouette(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
    }
}

}  // namespace

bool PictureArt::LabelIsDark(const std::string& shape, const glm::vec3& fill) {
    // Undoes the sRGB curve, as luminance is a weighted sum of linear light. A grey of 0.5 comes
    // to about 0.214 and gets dark letters; 0.4 comes to about 0.133 and gets white ones.
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return shape != "none" && 0.2126f * lin(fill.r) + 0.7152f * lin(fill.g) + 0.0722f * lin(fill.b) > 0.179f;
}

SDL_Surface* PictureArt::Render(const Picture& p, int w, int h, const glm::vec3& tint, const std::string& label) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Each layer blends with what is already there, so the surface must start out transparent.
    SDL_FillRect(s, nullptr, 0);
    SDL_LockSurface(s);
    float dim = p.pressed ? 0.72f : 1.0f;
    // Tint and pressing change the colour only; the alpha stays the entry's own.
    Rgba fill{p.color.r * tint.r * dim, p.color.g * tint.g * dim, p.color.b * tint.b * dim, p.color.a};
    float fw = static_cast<float>(w), fh = static_cast<float>(h), least = std::min(fw, fh);
    // Both scale with the shorter side but never drop below one pixel, so small icons keep a
    // smooth edge and a rim.
    float margin = std::max(1.0f, least * 0.03f), rim = std::max(1.0f, least * 0.045f);
    const std::string& shape = p.shape;
    // A silhouette is the glyphs' outline alone.
    const bool dark = tint.r <= 0.0f && tint.g <= 0.0f && tint.b <= 0.0f;
    // Left empty on purpose: silhouette blackens whatever has coverage, so a shape drawn here
    // would turn the picture into a solid block.
    if (dark) {
    } else if (shape == "square") {
        fillShape(s, [&](float x, float y) { return boxDistance(x, y, 0, 0, fw, fh, 0); }, fill, rim);
    } else if (shape == "round") {
        float radius = least * 0.22f;
        fillShape(s, [&](float x, float y) { return boxDistance(x, y, margin, margin, fw - margin, fh - margin, radius); },
                  fill, rim);
    } else if (shape == "circle" || shape == "ring") {
        float r = least * 0.5f - margin;
        bool ring = shape == "ring";
        float thick = r * 0.16f;
        fillShape(s,
                  [&](float x, float y) {
                      float d = std::hypot(x - fw * 0.5f, y - fh * 0.5f) - r;
                      // Folds the disc's distance into a band just inside the circle. With a
                      // thickness of 4, distances 0 and -4 both become 0, the band's two edges,
                      // and -2 becomes -2, its middle.
                      return ring ? std::abs(d + thick * 0.5f) - thick * 0.5f : d;
                  },
                  fill, ring ? 0.0f : rim);
    } else if (shape == "frame") {
        float thick = std::max(2.0f, least * 0.09f), radius = least * 0.1f;
        fillShape(s,
                  [&](float x, float y) {
                      float d = boxDistance(x, y, margin, margin, fw - margin, fh - margin, radius);
                      // The same folding as for the ring, applied to a rounded box; the rim is 0
                      // because the band is itself the border.
                      return std::abs(d + thick * 0.5f) - thick * 0.5f;
                  },
                  fill, 0.0f);
    } else if (shape == "arrow") {
        // A wedge pointing to the top of the picture (forward, for a sprite on the ground).
        glm::vec2 a{fw * 0.5f, margin}, b{fw - margin * 3, fh - margin}, c{margin * 3, fh - margin};
        // Distance from the line through p0 and p1, positive outside. The sign depends on the
        // corners being passed in the order top, lower right, lower left with y pointing down; the
        // reverse order would turn the wedge inside out.
        auto edge = [](glm::vec2 p0, glm::vec2 p1, glm::vec2 q) {
            glm::vec2 n = glm::normalize(glm::vec2(p1.y - p0.y, p0.x - p1.x));
            return glm::dot(q - p0, n);
        };
        fillShape(s,
                  [&](float x, float y) {
                      glm::vec2 q{x, y};
                      // A point is inside only when it is inside all three edges, so the largest
                      // distance decides.
                      return std::max({edge(a, b, q), edge(b, c, q), edge(c, a, q)});
                  },
                  fill, rim);
    } else if (shape == "planks") {
        drawPlanks(s, fill);
    }

    // The glyphs: the picture, and its badge in the lower right corner.
    bool withLabel = !label.empty() && h >= 44;
    // With a label the glyphs get the upper 73 percent and the text the rest: 73 and 27 of 100
    // pixels.
    float areaH = withLabel ? fh * 0.73f : fh;
    float share = shape == "none" ? 0.96f : shape == "circle" || shape == "ring" ? 0.64f
                  : shape == "frame" ? 0.6f : shape == "planks" ? 0.5f : 0.74f;
    // The share leaves room for the shape's border around the glyph; pressing shrinks the glyph by
    // a tenth.
    float box = std::min(fw, areaH) * share * (p.pressed ? 0.9f : 1.0f);
    if (withLabel) box = std::min(box, areaH * 0.92f);
    float cx = fw * 0.5f, cy = areaH * 0.5f + (withLabel ? fh * 0.02f : 0.0f);
    // On a wide button the icon stands at its left end, beside the button's
    // label rather than under it.
    if (IconAtLeft(w, h, withLabel)) cx = fh * 0.5f;
    bool drawn = true;
    // In a box of 100 the main glyph is 86 wide and moves 7 up and left, while the badge is 50
    // wide and centred 30 right and down. The limits hold the badge back at the right and lower
    // edges.
    if (p.glyphs.size() > 1) {
        float mainBox = box * 0.86f;
        drawn = drawGlyph(s, p.glyphs[0], cx - box * 0.07f, cy - box * 0.07f, mainBox);
        float badge = box * 0.5f;
        // The badge's result is ignored: a missing badge leaves the main glyph standing, and only
        // a missing main glyph brings up the initials.
        drawGlyph(s, p.glyphs[1], std::min(fw - badge * 0.5f, cx + box * 0.3f), std::min(areaH - badge * 0.45f, cy + box * 0.3f),
                  badge);
    } else if (!p.glyphs.empty()) {
        drawn = drawGlyph(s, p.glyphs[0], cx, cy, box);
    }
    if (!drawn) {
        // No emoji font (or a glyph it lacks): a tile with the entry's initials,
        // so that the thing is still there to see and to tap.
        if (shape == "none")
            fillShape(s, [&](float x, float y) { return boxDistance(x, y, margin, margin, fw - margin, fh - margin, least * 0.22f); },
                      fill, rim);
        std::string initials = Sprites::LabelFor(p.entry);
        drawLabel(s, initials, areaH * 0.3f, areaH * 0.4f);
    }
    // Judged by the fill after tint and pressing, since that is the colour behind the letters.
    if (withLabel) drawLabel(s, label, areaH, fh - areaH, LabelIsDark(shape, glm::vec3(fill.r, fill.g, fill.b)));
    // Has to come last, so that badge, initials and label turn black as well.
    if (dark) silhouette(s);
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace engine
