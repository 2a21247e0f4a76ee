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
// (the TLWG family) for text with Thai letters.
class Fonts {
public:
    static std::string LatinFile();
    static std::string ThaiFile();
    // The font for a text at a pixel size; nullptr when no font file was found.
    static TTF_Font* For(const std::string& text, int size);
    static bool HasThai(const std::string& utf8);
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
    SDL_Texture* textureFor(const Sprite* sprite, glm::vec4& pixelRect);
    SDL_Surface* surfaceFor(const Sprite* sprite, glm::vec4& pixelRect);
    // A copy of part of a sprite at exactly w x h pixels with the colour applied:
    // drawing it is a plain copy, the software renderer's fast path.
    SDL_Texture* baked(const Sprite* sprite, const glm::vec4& uv, int w, int h, uint32_t rgba);
    SDL_Texture* textTexture(const std::string& text, int fontSize, int wrapWidth, SDL_Color color, int& w, int& h);
    void applyClip();

    SDL_Renderer* r_;
    std::unordered_map<const void*, SDL_Texture*> textures_;  // by texture (or placeholder sprite)
    struct TextEntry {
        SDL_Texture* tex;
        int w, h;
    };
    std::unordered_map<std::string, TextEntry> texts_;
    std::vector<glm::vec4> clips_;
    std::unordered_map<const void*, SDL_Surface*> placeholderSurfaces_;
    struct BakeKey {
        const void* src;
        int x, y, sw, sh, w, h;
        uint32_t rgba;
        bool operator==(const BakeKey& o) const {
            return src == o.src && x == o.x && y == o.y && sw == o.sw && sh == o.sh && w == o.w && h == o.h &&
                   rgba == o.rgba;
        }
    };
    struct BakeHash {
        size_t operator()(const BakeKey& k) const {
            size_t h = std::hash<const void*>()(k.src);
            for (int v : {k.x, k.y, k.sw, k.sh, k.w, k.h, static_cast<int>(k.rgba)})
                h = h * 1000003u ^ static_cast<size_t>(v);
            return h;
        }
    };
    std::unordered_map<BakeKey, SDL_Texture*, BakeHash> baked_;
};

}  // namespace engine
