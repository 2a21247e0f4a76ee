#include "engine/render/SdlPainter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/render/PictureArt.h"
#include "engine/render/Pictures.h"

namespace engine {

namespace fs = std::filesystem;

TextAnchor TextAnchorFromName(const std::string& n) {
    static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
        if (n == names[i]) return static_cast<TextAnchor>(i);
    return TextAnchor::UpperLeft;
}

// ---------------- fonts ----------------

namespace {

std::string findFont(const std::vector<std::string>& names) {
    std::vector<fs::path> dirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) dirs.push_back(fs::path(home) / ".local/share/fonts");
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) dirs.push_back(fs::path(xdg) / "fonts");
    for (const auto& name : names)
        for (const auto& d : dirs) {
            std::error_code ec;
            if (!fs::is_directory(d, ec)) continue;
            for (auto it = fs::recursive_directory_iterator(d, ec); it != fs::recursive_directory_iterator();
                 it.increment(ec)) {
                if (ec) break;
                if (it->path().filename() == name) return it->path().string();
            }
        }
    return "";
}

struct FontState {
    bool init = false;
    bool searched = false;
    std::string latin, thai, emoji;
    std::map<std::pair<int, int>, TTF_Font*> open;  // (0 latin / 1 thai, size)
    TTF_Font* emojiFont = nullptr;
    bool emojiTried = false;
    std::map<std::string, SDL_Surface*> glyphs;  // nullptr: the font lacks it
    // Fonts and glyphs opened for shots or the window are closed at exit, whoever forgot to.
    ~FontState() { close(); }
    void close() {
        for (auto& [k, font] : open)
            if (font) TTF_CloseFont(font);
        open.clear();
        for (auto& [k, g] : glyphs)
            if (g) SDL_FreeSurface(g);
        glyphs.clear();
        if (emojiFont) TTF_CloseFont(emojiFont);
        emojiFont = nullptr;
        emojiTried = false;
        if (init) TTF_Quit();
        init = false;
    }
};
FontState& fonts() {
    static FontState f;
    return f;
}

void searchFonts() {
    auto& f = fonts();
    if (f.searched) return;
    f.searched = true;
    f.latin = findFont({"DejaVuSans.ttf"});
    f.thai = findFont({"Garuda.ttf", "Loma.ttf", "Waree.ttf", "Sawasdee.ttf", "Kinnari.ttf"});
    if (f.latin.empty()) f.latin = f.thai;
    if (f.latin.empty()) Log::Warning("no font found (install fonts-dejavu-core and fonts-thai-tlwg): texts are not drawn");
    f.emoji = findFont({"NotoColorEmoji.ttf"});
    if (f.emoji.empty())
        Log::Warning("no emoji font found (install fonts-noto-color-emoji): pictures are drawn without their glyphs");
}

bool ttfReady() {
    auto& f = fonts();
    if (f.init) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("fonts: ") + TTF_GetError());
        return false;
    }
    f.init = true;
    return true;
}

// The emoji font holds bitmaps of one size only (109 pixels a line), so it is
// opened at that size and pictures scale what it draws.
constexpr int kEmojiBitmapSize = 109;

TTF_Font* emojiFont() {
    auto& f = fonts();
    if (f.emojiTried) return f.emojiFont;
    f.emojiTried = true;
    if (!ttfReady()) return nullptr;
    searchFonts();
    if (f.emoji.empty()) return nullptr;
    f.emojiFont = TTF_OpenFont(f.emoji.c_str(), kEmojiBitmapSize);
    if (!f.emojiFont) Log::Error("font " + f.emoji + ": " + TTF_GetError());
    return f.emojiFont;
}

bool isJoinerOrSelector(uint32_t cp) {
    return cp == 0x200D || cp == 0xFE0F || cp == 0xFE0E || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
}

}  // namespace

std::string Fonts::LatinFile() {
    searchFonts();
    return fonts().latin;
}
std::string Fonts::ThaiFile() {
    searchFonts();
    return fonts().thai;
}
std::string Fonts::EmojiFile() {
    searchFonts();
    return fonts().emoji;
}

bool Fonts::EmojiHas(const std::string& glyph) {
    TTF_Font* font = emojiFont();
    if (!font || glyph.empty()) return false;
    for (uint32_t cp : Pictures::CodePoints(glyph))
        if (!isJoinerOrSelector(cp) && !TTF_GlyphIsProvided32(font, cp)) return false;
    return true;
}

SDL_Surface* Fonts::Glyph(const std::string& glyph) {
    auto& f = fonts();
    if (auto it = f.glyphs.find(glyph); it != f.glyphs.end()) return it->second;
    SDL_Surface* out = nullptr;
    if (EmojiHas(glyph)) {
        SDL_Surface* raw = TTF_RenderUTF8_Blended(emojiFont(), glyph.c_str(), SDL_Color{255, 255, 255, 255});
        if (raw) {
            out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
        if (out) {
            // Premultiplied, so that scaling never pulls the colour of clear pixels into the edges.
            SDL_LockSurface(out);
            for (int y = 0; y < out->h; ++y) {
                Uint8* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
                for (int x = 0; x < out->w; ++x) {
                    Uint8* p = row + x * 4;
                    p[0] = static_cast<Uint8>(p[0] * p[3] / 255);
                    p[1] = static_cast<Uint8>(p[1] * p[3] / 255);
                    p[2] = static_cast<Uint8>(p[2] * p[3] / 255);
                }
            }
            SDL_UnlockSurface(out);
        }
    }
    f.glyphs[glyph] = out;
    return out;
}

bool Fonts::HasThai(const std::string& s) {
    // Thai letters are U+0E00..U+0E7F: E0 B8 80 .. E0 B9 BF in UTF-8.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xE0 &&
            (static_cast<unsigned char>(s[i + 1]) == 0xB8 || static_cast<unsigned char>(s[i + 1]) == 0xB9))
            return true;
    return false;
}

TTF_Font* Fonts::For(const std::string& text, int size) {
    auto& f = fonts();
    if (!ttfReady()) return nullptr;
    searchFonts();
    int which = HasThai(text) && !f.thai.empty() ? 1 : 0;
    const std::string& file = which ? f.thai : f.latin;
    if (file.empty()) return nullptr;
    size = std::clamp(size, 4, 400);
    auto& slot = f.open[{which, size}];
    if (!slot) {
        slot = TTF_OpenFont(file.c_str(), size);
        if (!slot) Log::Error("font " + file + ": " + TTF_GetError());
        else if (which) TTF_SetFontScriptName(slot, "Thai");
    }
    return slot;
}

void Fonts::Shutdown() { fonts().close(); }

// ---------------- painter ----------------

namespace {
SDL_Color toColor(const glm::vec4& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : r_(renderer) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() { ClearCaches(); }

void SdlPainter::ClearCaches() {
    for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
    textures_.clear();
    for (auto& [k, e] : texts_) SDL_DestroyTexture(e.tex);
    texts_.clear();
    for (auto& [k, t] : baked_) SDL_DestroyTexture(t);
    baked_.clear();
    for (auto& [k, sf] : placeholderSurfaces_) SDL_FreeSurface(sf);
    placeholderSurfaces_.clear();
    for (auto& [k, sf] : pictures_)
        if (sf) SDL_FreeSurface(sf);
    pictures_.clear();
}

void SdlPainter::Forget(const Sprite* sprite) {
    const void* key = sprite->texture ? static_cast<const void*>(sprite->texture.get()) : sprite;
    if (auto it = textures_.find(key); it != textures_.end()) {
        SDL_DestroyTexture(it->second);
        textures_.erase(it);
    }
    for (auto& [k, t] : baked_) SDL_DestroyTexture(t);
    baked_.clear();
}

int SdlPainter::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return w;
}
int SdlPainter::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return h;
}

void SdlPainter::Clear(const glm::vec4& color) {
    SDL_Color c = toColor(color);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
    SDL_RenderClear(r_);
    applyClip();
}

SDL_Surface* SdlPainter::pictureSurface(const Sprite* sprite, int w, int h, uint32_t& rgba) {
    // Drawn at a step of sizes a little above the one asked for, so that a
    // moving camera does not draw the glyphs again for every pixel of change;
    // the copy to the exact size is then the same scaled copy as for files.
    static const int steps[] = {16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024};
    w = std::clamp(w, 1, 4096);
    h = std::clamp(h, 1, 4096);
    int longest = std::max(w, h), step = steps[std::size(steps) - 1];
    for (int s : steps)
        if (s >= longest) {
            step = s;
            break;
        }
    float k = static_cast<float>(step) / static_cast<float>(longest);
    auto shortSide = [&](int v) { return std::max(8, static_cast<int>(std::lround(v * k / 8.0f)) * 8); };
    int pw = w >= h ? step : shortSide(w), ph = h > w ? step : shortSide(h);
    uint32_t rgb = rgba & 0xFFFFFF00u;
    rgba = 0xFFFFFF00u | (rgba & 255u);
    PictureKey key{sprite->serial, pw, ph, rgb, Pictures::LabelText(*sprite->picture)};
    if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    if (pictures_.size() > 2048) ClearCaches();  // textures made from the old pictures go with them
    glm::vec3 tint{(rgb >> 24) / 255.0f, ((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f};
    SDL_Surface* s = PictureArt::Render(*sprite->picture, pw, ph, tint, key.label);
    pictures_[key] = s;
    return s;
}

SDL_Surface* SdlPainter::surfaceFor(const Sprite* sprite, glm::vec4& pixelRect, int w, int h, uint32_t& rgba) {
    if (sprite->picture) {
        SDL_Surface* s = pictureSurface(sprite, w, h, rgba);
        pixelRect = s ? glm::vec4(0, 0, s->w, s->h) : glm::vec4(0, 0, 1, 1);
        return s;
    }
    if (sprite->placeholder || !sprite->texture) {
        // A placeholder tile: its colour with a darker border; the label is drawn as text.
        pixelRect = {0, 0, 64, 64};
        auto it = placeholderSurfaces_.find(sprite);
        if (it != placeholderSurfaces_.end()) return it->second;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Color c = toColor(sprite->color);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r * 3 / 4, c.g * 3 / 4, c.b * 3 / 4, 255));
        SDL_Rect inner{3, 3, 58, 58};
        SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
        placeholderSurfaces_[sprite] = s;
        return s;
    }
    pixelRect = sprite->rect;
    return sprite->texture->surface();
}

SDL_Texture* SdlPainter::textureFor(const Sprite* sprite, glm::vec4& pixelRect, int w, int h, uint32_t& rgba) {
    SDL_Surface* s = surfaceFor(sprite, pixelRect, w, h, rgba);
    const void* key = sprite->picture ? static_cast<const void*>(s)
                      : sprite->placeholder || !sprite->texture ? static_cast<const void*>(sprite)
                                                                : static_cast<const void*>(sprite->texture.get());
    if (!key) return nullptr;
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r_, s) : nullptr;
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures_[key] = t;
    return t;
}

SDL_Texture* SdlPainter::baked(const Sprite* sprite, const glm::vec4& uvIn, int w, int h, uint32_t rgba) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    bool mirror = uvIn.x > uvIn.z;
    glm::vec4 uv = mirror ? glm::vec4(uvIn.z, uvIn.y, uvIn.x, uvIn.w) : uvIn;
    float du = std::max(uv.z - uv.x, 1e-3f), dv = std::max(uv.w - uv.y, 1e-3f);
    glm::vec4 px;
    SDL_Surface* src = surfaceFor(sprite, px, static_cast<int>(w / du + 0.5f), static_cast<int>(h / dv + 0.5f), rgba);
    if (!src) return nullptr;
    SDL_Rect sr{static_cast<int>(px.x + uv.x * px.z), static_cast<int>(px.y + uv.y * px.w),
                std::max(1, static_cast<int>((uv.z - uv.x) * px.z + 0.5f)),
                std::max(1, static_cast<int>((uv.w - uv.y) * px.w + 0.5f))};
    BakeKey key{src, sr.x, sr.y, sr.w, sr.h, w, h, rgba, mirror};
    if (auto it = baked_.find(key); it != baked_.end()) return it->second;
    if (baked_.size() > 4096) {  // fading or resizing widgets must not grow it for ever
        for (auto& [k, t] : baked_) SDL_DestroyTexture(t);
        baked_.clear();
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, sr.w, sr.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(src, &sr, part, nullptr);
    if (SDL_SoftStretchLinear(part, nullptr, out, nullptr) != 0) SDL_BlitScaled(part, nullptr, out, nullptr);
    SDL_FreeSurface(part);
    // The colour (and a mirror), applied once here rather than on every copy.
    uint32_t mr = rgba >> 24, mg = (rgba >> 16) & 255, mb = (rgba >> 8) & 255, ma = rgba & 255;
    if (rgba != 0xFFFFFFFFu || mirror) {
        SDL_LockSurface(out);
        for (int y = 0; y < h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            if (mirror) std::reverse(row, row + w);
            if (rgba == 0xFFFFFFFFu) continue;
            for (int x = 0; x < w; ++x) {
                Uint8* p = reinterpret_cast<Uint8*>(row + x);
                p[0] = static_cast<Uint8>(p[0] * mr / 255);
                p[1] = static_cast<Uint8>(p[1] * mg / 255);
                p[2] = static_cast<Uint8>(p[2] * mb / 255);
                p[3] = static_cast<Uint8>(p[3] * ma / 255);
            }
        }
        SDL_UnlockSurface(out);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, out);
    SDL_FreeSurface(out);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    baked_[key] = t;
    return t;
}

void SdlPainter::DrawQuad(const glm::vec2 c[4], const Sprite* sprite, const glm::vec4& uv, const glm::vec4& color) {
    if (color.a <= 0.0f) return;
    int H = height();
    SDL_Color col = toColor(color);
    // Axis-aligned and upright: a plain (scaled) copy, much faster than triangles in software.
    bool upright = std::abs(c[0].x - c[1].x) < 0.01f && std::abs(c[1].y - c[2].y) < 0.01f &&
                   std::abs(c[2].x - c[3].x) < 0.01f && std::abs(c[3].y - c[0].y) < 0.01f && c[1].y > c[0].y &&
                   c[2].x > c[1].x;
    if (upright) {
        int x0 = static_cast<int>(std::lround(c[1].x)), x1 = static_cast<int>(std::lround(c[2].x));
        int yTop = static_cast<int>(std::lround(H - c[1].y)), yBottom = static_cast<int>(std::lround(H - c[0].y));
        SDL_Rect dst{x0, yTop, x1 - x0, yBottom - yTop};
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!sprite) {
            SDL_SetRenderDrawBlendMode(r_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRect(r_, &dst);
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        } else {
            uint32_t rgba = (uint32_t(col.r) << 24) | (uint32_t(col.g) << 16) | (uint32_t(col.b) << 8) | col.a;
            if (SDL_Texture* tex = baked(sprite, uv, dst.w, dst.h, rgba)) SDL_RenderCopy(r_, tex, nullptr, &dst);
        }
    } else {
        std::vector<Vertex> v(6);
        glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}};
        int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) v[i] = Vertex{c[order[i]], uvs[order[i]], color};
        DrawTriangles(v, sprite);
        return;
    }
    if (sprite && sprite->placeholder && !sprite->label.empty()) {
        // Icons show their label in the middle; wide tiles (buttons, bars) in a corner,
        // so that the widget's own text stays readable.
        float w = std::abs(c[2].x - c[1].x), h = std::abs(c[1].y - c[0].y);
        bool icon = w <= h * 1.5f && h <= w * 1.5f;
        float chars = static_cast<float>(std::max<size_t>(2, sprite->label.size()));
        int size = static_cast<int>(std::min(h * (icon ? 0.38f : 0.22f), w * (icon ? 0.9f : 0.3f) / chars * 1.6f));
        if (size >= 6)
            DrawText(sprite->label, icon ? glm::vec4(c[0].x, c[0].y, w, h) : glm::vec4(c[0].x + 4, c[0].y, w - 8, h - 3),
                     size, {0.1f, 0.1f, 0.1f, color.a * (icon ? 1.0f : 0.6f)},
                     icon ? TextAnchor::MiddleCenter : TextAnchor::UpperLeft, false);
    }
}

namespace {
SDL_Vertex lerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [&](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(mix(x, y))); };
    SDL_Vertex v;
    v.position = {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
    v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
    v.color = {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g), mixByte(a.color.b, b.color.b),
               mixByte(a.color.a, b.color.a)};
    return v;
}

// A convex polygon cut to 0..w × 0..h, one edge of the rectangle at a time.
void ClipToRect(std::vector<SDL_Vertex>& poly, float w, float h) {
    auto edge = [&](auto distance) {  // distance >= 0: kept
        std::vector<SDL_Vertex> next;
        for (size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& a = poly[i];
            const SDL_Vertex& b = poly[(i + 1) % poly.size()];
            float da = distance(a), db = distance(b);
            if (da >= 0.0f) next.push_back(a);
            if ((da >= 0.0f) != (db >= 0.0f)) next.push_back(lerpVertex(a, b, da / (da - db)));
        }
        poly.swap(next);
    };
    edge([](const SDL_Vertex& v) { return v.position.x; });
    edge([w](const SDL_Vertex& v) { return w - v.position.x; });
    edge([](const SDL_Vertex& v) { return v.position.y; });
    edge([h](const SDL_Vertex& v) { return h - v.position.y; });
}
}  // namespace

void SdlPainter::DrawTriangles(const std::vector<Vertex>& vertices, const Sprite* sprite) {
    if (vertices.empty()) return;
    int H = height();
    SDL_Texture* tex = nullptr;
    glm::vec4 px{0.0f};
    float tw = 1, th = 1;
    bool tinted = false;  // a picture took the vertex colour into its shape
    if (sprite) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& v : vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        SDL_Color c = toColor(vertices[0].color);
        uint32_t rgba = (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a;
        tex = textureFor(sprite, px, static_cast<int>(hi.x - lo.x + 1), static_cast<int>(hi.y - lo.y + 1), rgba);
        tinted = sprite->picture != nullptr;
        if (tex) {
            int w = 1, h = 1;
            SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
            tw = static_cast<float>(w);
            th = static_cast<float>(h);
        }
    }
    std::vector<SDL_Vertex> out(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        out[i].position = SDL_FPoint{v.position.x, static_cast<float>(H) - v.position.y};
        out[i].color = toColor(v.color);
        if (tinted) out[i].color.r = out[i].color.g = out[i].color.b = 255;
        out[i].tex_coord = SDL_FPoint{(px.x + v.uv.x * px.z) / tw, (px.y + v.uv.y * px.w) / th};
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    // SDL's software triangles read outside the picture for a textured triangle
    // that reaches past the screen (seen with perspective quads near the
    // camera): such triangles are cut to the screen first. The cut keeps SDL's
    // own interpolation, linear on the screen.
    const float W = static_cast<float>(width()), Hf = static_cast<float>(H);
    auto inside = [&](const SDL_Vertex& v) {
        return v.position.x >= 0.0f && v.position.x <= W && v.position.y >= 0.0f && v.position.y <= Hf;
    };
    if (!tex || std::all_of(out.begin(), out.end(), inside)) {
        SDL_RenderGeometry(r_, tex, out.data(), static_cast<int>(out.size()), nullptr, 0);
        return;
    }
    std::vector<SDL_Vertex> cut;
    for (size_t t = 0; t + 2 < out.size(); t += 3) {
        std::vector<SDL_Vertex> poly{out[t], out[t + 1], out[t + 2]};
        if (std::all_of(poly.begin(), poly.end(), inside)) {
            cut.insert(cut.end(), poly.begin(), poly.end());
            continue;
        }
        ClipToRect(poly, W, Hf);
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            cut.push_back(poly[0]);
            cut.push_back(poly[k]);
            cut.push_back(poly[k + 1]);
        }
    }
    if (!cut.empty()) SDL_RenderGeometry(r_, tex, cut.data(), static_cast<int>(cut.size()), nullptr, 0);
}

SDL_Texture* SdlPainter::textTexture(const std::string& text, int fontSize, int wrapWidth, SDL_Color color, int& w,
                                     int& h) {
    std::string key = std::to_string(fontSize) + "/" + std::to_string(wrapWidth) + "/" +
                      std::to_string((color.r << 24) | (color.g << 16) | (color.b << 8) | color.a) + "/" + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        w = it->second.w;
        h = it->second.h;
        return it->second.tex;
    }
    if (texts_.size() > 1024) {  // a changing label (a clock) must not grow the cache for ever
        for (auto& [k, e] : texts_) SDL_DestroyTexture(e.tex);
        texts_.clear();
    }
    TTF_Font* font = Fonts::For(text, fontSize);
    if (!font) return nullptr;
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, wrapWidth)
                                   : TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    texts_[key] = {t, w, h};
    return t;
}

void SdlPainter::DrawText(const std::string& text, const glm::vec4& rect, int fontSize, const glm::vec4& color,
                          TextAnchor anchor, bool wrap) {
    if (text.empty() || color.a <= 0.0f || fontSize <= 0) return;
    int w = 0, h = 0;
    SDL_Color c = toColor(color);
    SDL_Texture* t = textTexture(text, fontSize, wrap ? std::max(1, static_cast<int>(rect.z)) : 0, c, w, h);
    if (!t) return;
    int a = static_cast<int>(anchor);
    int col = a % 3, row = a / 3;
    float x = rect.x + (col == 0 ? 0.0f : col == 1 ? (rect.z - w) * 0.5f : rect.z - w);
    float top = rect.y + rect.w;  // y up
    float yTop = row == 0 ? top : row == 1 ? top - (rect.w - h) * 0.5f : rect.y + h;
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(height() - yTop)), w, h};
    SDL_RenderCopy(r_, t, nullptr, &dst);
}

void SdlPainter::PushClip(const glm::vec4& rect) {
    glm::vec4 r = rect;
    if (!clips_.empty()) {  // nested clips intersect
        const glm::vec4& o = clips_.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.z, o.x + o.z), y1 = std::min(r.y + r.w, o.y + o.w);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlPainter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlPainter::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    const glm::vec4& c = clips_.back();
    SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(height() - (c.y + c.w))),
               std::max(0, static_cast<int>(std::ceil(c.z))), std::max(0, static_cast<int>(std::ceil(c.w)))};
    SDL_RenderSetClipRect(r_, &r);
}

}  // namespace engine
