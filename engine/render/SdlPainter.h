#pragma once
// The painter over an SDL renderer: a window's, or a software renderer on a
// surface (shots and benchmarks, no display needed).
#include <list>
#include <map>
#include <string_view>
#include <string>
#include <unordered_map>
#include <cstdint>
#include <vector>

#include "engine/render/Painter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Color;
struct SDL_Rect;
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

// What the painter draws from: a texture of its renderer, or a surface when
// it draws straight onto a surface.
struct PainterImage {
    SDL_Texture* tex = nullptr;
    SDL_Surface* surface = nullptr;
    // A see-through surface's opaque middle: per row, the first column and
    // one past the last of its longest run of opaque pixels, copied whole.
    uint16_t* opaqueRuns = nullptr;
    explicit operator bool() const { return tex || surface; }
};

// Images the painter keeps, least recently drawn first out: at most `entries`
// of them and `bytes` of pixels, so that a label that changes every frame (a
// clock) or a fading picture cannot grow it without end.
template <class Key, class Hash>
class ImageCache {
public:
    struct Entry {
        Key key;
        PainterImage image;
        int w, h;            // the size of what was drawn
        int x0, y0, x1, y1;  // the part of it the image holds (the rest is clear)
    };
    ImageCache(size_t entries, size_t bytes) : maxEntries_(entries), maxBytes_(bytes) {}
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;
    ~ImageCache() { Clear(); }

    // The entry of that key, now the most recent; nullptr when there is none.
    template <class K>
    const Entry* Find(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &*it->second;
    }
    // Keeps the image (which may be empty: nothing to draw) under key, and
    // lets the oldest entries go while over either bound. The image holds the
    // part from (x0, y0) to (x1, y1) of the w x h drawing; by default all of it.
    const Entry* Insert(Key key, PainterImage image, int w, int h, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);
    void Clear();
    size_t size() const { return order_.size(); }
    size_t bytes() const { return bytes_; }

private:
    using List = std::list<Entry>;
    size_t maxEntries_, maxBytes_, bytes_ = 0;
    List order_;  // most recent first
    std::unordered_map<Key, typename List::iterator, Hash, std::equal_to<>> index_;
};

class SdlPainter : public Painter {
public:
    // Draws through an SDL renderer (the window's, on a graphics card).
    // targetFormat: the pixel format of what it draws on, when known; textures
    // are made in the same order of channels.
    explicit SdlPainter(SDL_Renderer* renderer, uint32_t targetFormat = 0);
    // Draws straight onto a 32-bit surface (a shot's, a window's drawn in
    // software): pictures and texts are copied with SDL's surface copies,
    // opaque ones without blending; a software renderer over the same surface
    // draws triangles and see-through fills.
    explicit SdlPainter(SDL_Surface* target);
    ~SdlPainter() override;

    // The surface to draw on from now on (the window's, after a resize); what
    // the painter keeps stays.
    void Retarget(SDL_Surface* target);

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

    // What the painter had to make since it was made: texts rendered by the
    // font, sprite parts copied to a size and colour (tests read these).
    struct Counts {
        int textRenders = 0;
        int bakes = 0;
    };
    const Counts& counts() const { return counts_; }
    size_t cachedTexts() const { return texts_.size(); }
    SDL_Renderer* renderer() const { return r_; }
    SDL_Surface* target() const { return surface_; }

    // The bounds of the text cache.
    static constexpr size_t kMaxTexts = 1024;
    static constexpr size_t kMaxTextBytes = 32u << 20;

private:
    // What an image is made from: a sprite's image file, a placeholder tile
    // or a picture drawn from the table, by serial numbers that are never
    // reused (an address may be, once its sprite is gone).
    struct Source {
        int kind = 0;  // 0 none, 1 image file, 2 placeholder, 3 drawn picture
        uint64_t id = 0;
        uint32_t variant = 0;  // a placeholder's colour
        bool operator==(const Source& o) const { return kind == o.kind && id == o.id && variant == o.variant; }
    };
    struct SourceHash {
        size_t operator()(const Source& s) const {
            return std::hash<uint64_t>()(s.id * 4u + static_cast<uint64_t>(s.kind)) * 1000003u ^ s.variant;
        }
    };
    struct BakeKey;
    // The pixels to draw a sprite from, for a drawing of about w x h pixels.
    // A picture from the table is drawn for that size and takes the colour's
    // tint into its shape, leaving only the colour's alpha in rgba.
    SDL_Surface* surfaceFor(const Sprite* sprite, glm::vec4& pixelRect, int w, int h, uint32_t& rgba, Source& source);
    SDL_Texture* textureFor(const Sprite* sprite, glm::vec4& pixelRect, int w, int h, uint32_t& rgba);
    SDL_Surface* pictureSurface(const Sprite* sprite, int w, int h, uint32_t& rgba, Source& source);
    // A copy of part of a sprite at exactly w x h pixels with the colour applied:
    // drawing it is a plain copy, the software renderer's fast path. A uv whose
    // u0 lies right of u1 mirrors the picture.
    PainterImage baked(const Sprite* sprite, const glm::vec4& uv, int w, int h, uint32_t rgba, BakeKey* keyOut = nullptr);
    // An image of the surface in the painter's format (the surface is left as
    // it was); one whose every pixel is opaque is copied without blending.
    PainterImage upload(SDL_Surface* surface);
    SDL_Texture* rendererTexture(SDL_Surface* surface);
    void copy(const PainterImage& image, const SDL_Rect& dst);
    void applyClip();
    // After a drawing of the renderer, before the painter's own copies.
    void flush();

    SDL_Renderer* r_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // drawn on straight, with r_ a software renderer over it
    bool blendsItself_ = false;       // see-through images are mixed by the painter (Blend.h)
    uint32_t format_;                 // the pixel format of images
    Counts counts_;

    ImageCache<Source, SourceHash> textures_{1024, 256u << 20};  // whole sprites, for triangles
    // Placeholder tiles by sprite serial and colour.
    std::unordered_map<Source, SDL_Surface*, SourceHash> placeholderSurfaces_;

    struct TextKey {
        std::string text;
        int size, wrap;
        uint32_t rgba;
    };
    struct TextKeyView {
        std::string_view text;
        int size, wrap;
        uint32_t rgba;
    };
    struct TextHash {
        using is_transparent = void;
        size_t operator()(const TextKeyView& k) const {
            size_t h = std::hash<std::string_view>()(k.text);
            for (uint32_t v : {static_cast<uint32_t>(k.size), static_cast<uint32_t>(k.wrap), k.rgba}) h = h * 1000003u ^ v;
            return h;
        }
        size_t operator()(const TextKey& k) const { return (*this)(TextKeyView{k.text, k.size, k.wrap, k.rgba}); }
    };
    friend bool operator==(const TextKey& a, const TextKeyView& b) {
        return a.size == b.size && a.wrap == b.wrap && a.rgba == b.rgba && a.text == b.text;
    }
    friend bool operator==(const TextKey& a, const TextKey& b) {
        return a == TextKeyView{b.text, b.size, b.wrap, b.rgba};
    }
    // Texts by (string, size, wrap width, colour); the string picks its font.
    ImageCache<TextKey, TextHash> texts_{kMaxTexts, kMaxTextBytes};
    using TextEntry = ImageCache<TextKey, TextHash>::Entry;
    // The text drawn by its font (cropped to the pixels it covers), from the cache when it was drawn before.
    const TextEntry* textImage(const std::string& text, int fontSize, int wrapWidth, SDL_Color color);

    std::vector<glm::vec4> clips_;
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
    struct DrawnPicture {
        SDL_Surface* surface;
        uint64_t id;  // as a source of images: never reused
    };
    std::unordered_map<PictureKey, DrawnPicture, PictureHash> pictures_;
    uint64_t nextPicture_ = 0;
    struct BakeKey {
        Source src;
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
            size_t h = SourceHash()(k.src);
            for (int v : {k.x, k.y, k.sw, k.sh, k.w, k.h, static_cast<int>(k.rgba), static_cast<int>(k.mirror)})
                h = h * 1000003u ^ static_cast<size_t>(v);
            return h;
        }
    };
    ImageCache<BakeKey, BakeHash> baked_{4096, 256u << 20};

    // A placeholder tile's label: where and how it is drawn.
    struct Label {
        glm::vec4 rect{0.0f};
        int size = 0;
        glm::vec4 color{0.0f};
        TextAnchor anchor = TextAnchor::MiddleCenter;
    };
    static bool placeholderLabel(const glm::vec2 corners[4], const Sprite* sprite, const glm::vec4& color, Label& out);
    // Where a text's ink lands for a text rectangle and anchor.
    SDL_Rect textPlace(const TextEntry& e, const glm::vec4& rect, TextAnchor anchor) const;
    // The tile with its label mixed in, when that draws the same pixels as
    // the two one after the other; an empty image otherwise.
    PainterImage labelled(const PainterImage& tile, const BakeKey& tileKey, const SDL_Rect& dst, const std::string& text,
                          const Label& label);
    // By what the tile and the label were made from, and where the label lies.
    struct LabelKey {
        BakeKey tile;
        TextKey text;
        int x, y;
        bool operator==(const LabelKey& o) const { return tile == o.tile && text == o.text && x == o.x && y == o.y; }
    };
    struct LabelHash {
        size_t operator()(const LabelKey& k) const {
            return BakeHash()(k.tile) * 1000003u ^ TextHash()(k.text) ^ static_cast<size_t>(k.x * 8191 + k.y);
        }
    };
    ImageCache<LabelKey, LabelHash> labels_{2048, 128u << 20};
};

}  // namespace engine
