#pragma once
// The painter over an SDL renderer: a window's, or a software renderer on a
// surface (shots and benchmarks, no display needed).
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <cstdint>
#include <vector>

#include "engine/render/Painter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Color;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Fonts from the system font folders: DejaVu Sans for Latin text, a Thai font
// (the TLWG family) for text with Thai letters, and Noto Color Emoji for the
// pictures of the picture table.
class Fonts {
public:
    static std::string LatinFile();
    static std::string ThaiFile();
    static std::string EmojiFile();
    // The font for a text at a pixel size; nullptr when no font file was found.
    static TTF_Font* For(const std::string& text, int size);
    static bool HasThai(const std::string& utf8);
    // One glyph of the emoji font, drawn at the font's one bitmap size (pictures
    // scale it), premultiplied RGBA32 and kept; nullptr when there is no emoji
    // font or the font lacks the glyph.
    static SDL_Surface* Glyph(const std::string& glyph);
    // Whether the emoji font draws every code point of the glyph (joiners and
    // variation selectors aside).
    static bool EmojiHas(const std::string& glyph);
    static void Shutdown();
};

class SdlPainter : public Painter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter() override;

    int width() const override;
    int height() const override;
    void Clear(const glm::vec4& color) override;
    void DrawQuad(const glm::vec2 corners[4], const Sprite* sprite, const glm::vec4& uv,
                  const glm::vec4& color) override;
    void DrawTriangles(const std::vector<Vertex>& vertices, const Sprite* sprite) override;
    void DrawText(const std::string& text, const glm::vec4& rect, int fontSize, const glm::vec4& color,
                  TextAnchor anchor, bool wrap) override;
    void PushClip(const glm::vec4& rect) override;
    void PopClip() override;

    // Textures made for sprites and texts; a sprite that changes its pixels must be forgotten.
    void Forget(const Sprite* sprite);
    void ClearCaches();

private:
    // The pixels to draw a sprite from, for a drawing of about w x h pixels.
    // A picture from the table is drawn for that size and takes the colour's
    // tint into its shape, leaving only the colour's alpha in rgba.
    SDL_Surface* surfaceFor(const Sprite* sprite, glm::vec4& pixelRect, int w, int h, uint32_t& rgba);
    SDL_Texture* textureFor(const Sprite* sprite, glm::vec4& pixelRect, int w, int h, uint32_t& rgba);
    SDL_Surface* pictureSurface(const Sprite* sprite, int w, int h, uint32_t& rgba);
    // A copy of part of a sprite at exactly w x h pixels with the colour applied:
    // drawing it is a plain copy, the software renderer's fast path. A uv whose
    // u0 lies right of u1 mirrors the picture.
    SDL_Texture* baked(const Sprite* sprite, const glm::vec4& uv, int w, int h, uint32_t rgba);
    SDL_Texture* textTexture(const std::string& text, int fontSize, int wrapWidth, SDL_Color color, int& w, int& h);
    void applyClip();

    SDL_Renderer* r_;
    std::unordered_map<const void*, SDL_Texture*> textures_;  // by texture, placeholder sprite or picture surface
    struct TextEntry {
        SDL_Texture* tex;
        int w, h;
    };
    std::unordered_map<std::string, TextEntry> texts_;
    std::vector<glm::vec4> clips_;
    std::unordered_map<const void*, SDL_Surface*> placeholderSurfaces_;
    // Pictures drawn from the table: by sprite, size, tint and label text.
    struct PictureKey {
        uint64_t serial;
        int w, h;
        uint32_t rgb;
        std::string label;
        bool operator==(const PictureKey& o) const {
            return serial == o.serial && w == o.w && h == o.h && rgb == o.rgb && label == o.label;
        }
    };
    struct PictureHash {
        size_t operator()(const PictureKey& k) const {
            size_t h = std::hash<uint64_t>()(k.serial);
            for (uint32_t v : {static_cast<uint32_t>(k.w), static_cast<uint32_t>(k.h), k.rgb}) h = h * 1000003u ^ v;
            return h ^ std::hash<std::string>()(k.label);
        }
    };
    std::unordered_map<PictureKey, SDL_Surface*, PictureHash> pictures_;
    struct BakeKey {
        const void* src;
        int x, y, sw, sh, w, h;
        uint32_t rgba;
        bool mirror;
        bool operator==(const BakeKey& o) const {
            return src == o.src && x == o.x && y == o.y && sw == o.sw && sh == o.sh && w == o.w && h == o.h &&
                   rgba == o.rgba && mirror == o.mirror;
        }
    };
    struct BakeHash {
        size_t operator()(const BakeKey& k) const {
            size_t h = std::hash<const void*>()(k.src);
            for (int v : {k.x, k.y, k.sw, k.sh, k.w, k.h, static_cast<int>(k.rgba), static_cast<int>(k.mirror)})
                h = h * 1000003u ^ static_cast<size_t>(v);
            return h;
        }
    };
    std::unordered_map<BakeKey, SDL_Texture*, BakeHash> baked_;
};

}  // namespace engine
