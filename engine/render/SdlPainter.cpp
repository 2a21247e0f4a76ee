/*
 * Draws quads, triangles and text, given in pixels with y upwards, onto a surface in memory or
 * through a window's renderer. An upright quad becomes a picture baked once at its exact size and
 * colour, kept in a cache and then copied; any other quad goes through triangles. Text is rendered
 * by the fonts here, cut to its ink and cached in the same way. On a surface, some drawing writes
 * pixels directly and some goes through a software renderer, so renderer calls are flushed at once
 * to keep the drawing order. One stack of clips serves both ways.
 */
#include "engine/render/SdlPainter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/render/Blend.h"
#include "engine/render/PictureArt.h"
#include "engine/render/Pictures.h"

namespace engine {

namespace fs = std::filesystem;

// The position of a name in the list is the value returned, and textPlace takes it apart again:
// value % 3 is the column and value / 3 the row. "LowerCenter" is 7, so column 1 and row 2. The
// list must therefore keep the order of the enum. An unknown name gives UpperLeft.
TextAnchor TextAnchorFromName(const std::string& n) {
    static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
        if (n == names[i]) return static_cast<TextAnchor>(i);
    return TextAnchor::UpperLeft;
}

// ---------------- fonts ----------------

namespace {

// Returns the path of the first font file found, or "" for none. The names are the outer loop, so
// an earlier name wins wherever it lies: a later name is tried only after all the folders were
// searched for the one before it. File names must match exactly, case included.
std::string findFont(const std::vector<std::string>& names) {
    std::vector<fs::path> dirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) dirs.push_back(fs::path(home) / ".local/share/fonts");
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) dirs.push_back(fs::path(xdg) / "fonts");
    for (const auto& name : names)
        for (const auto& d : dirs) {
            // With an error_code the filesystem calls report a missing or unreadable folder here
            // instead of throwing, and the search goes on with the next folder.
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

// The font state shared by the whole process: where the files are, which fonts are open and which
// emoji were drawn. The fonts and surfaces belong to this object, so users of Fonts must not free
// what they get.
struct FontState {
    bool init = false;
    bool searched = false;
    std::string latin, thai, emoji;
    // One font per face and size, since a TTF_Font is opened for a fixed size.
    std::map<std::pair<int, int>, TTF_Font*> open;  // (0 latin / 1 thai, size)
    TTF_Font* emojiFont = nullptr;
    bool emojiTried = false;
    std::map<std::string, SDL_Surface*> glyphs;  // nullptr: the font lacks it
    // Fonts and glyphs opened for shots or the window are closed at exit, whoever forgot to.
    ~FontState() { close(); }
    // Fonts are closed before TTF_Quit, which ends the library they live in. The found paths and
    // the searched flag stay, so the next use opens fonts again without walking the folders. A
    // second call finds nothing left to do, so the destructor may follow an explicit Shutdown.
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
// Built on first use, so no start-up order between files matters, and destroyed at exit, which
// closes what is still open.
FontState& fonts() {
    static FontState f;
    return f;
}

void searchFonts() {
    auto& f = fonts();
    if (f.searched) return;
    // Set before the search, so the folders are walked and the warnings logged once, even when
    // nothing is found.
    f.searched = true;
    f.latin = findFont({"DejaVuSans.ttf"});
    f.thai = findFont({"Garuda.ttf", "Loma.ttf", "Waree.ttf", "Sawasdee.ttf", "Kinnari.ttf"});
    // Without the Latin font the Thai one draws all texts. The reverse is handled in Fonts::For,
    // which uses the Latin file for Thai text when there is no Thai font.
    if (f.latin.empty()) f.latin = f.thai;
    if (f.latin.empty()) Log::Warning("no font found (install fonts-dejavu-core and fonts-thai-tlwg): texts are not drawn");
    f.emoji = findFont({"NotoColorEmoji.ttf"});
    if (f.emoji.empty())
        Log::Warning("no emoji font found (install fonts-noto-color-emoji): pictures are drawn without their glyphs");
}

// Starts SDL_ttf on first need and must succeed before any font is opened. A failure is logged but
// not remembered, so the next caller tries again.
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

// Opens the emoji font on first need. The attempt is marked before it is made, so a failure is
// logged once and then answered with nullptr until close() resets the mark.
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

// Code points that join or modify an emoji without being a picture themselves: the zero-width
// joiner, the variation selectors, the enclosing keycap and the tag characters. EmojiHas does not
// ask the font for them.
bool isJoinerOrSelector(uint32_t cp) {
    return cp == 0x200D || cp == 0xFE0F || cp == 0xFE0E || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
}

}  // namespace

// The three file getters start the search themselves, so any of them may be the first use of the
// fonts. They return "" when no file was found.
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

// Says yes when the font has each code point that is a picture of its own. For a bed written as
// U+1F6CF U+FE0F only the first is asked for. Without a font, or with an empty glyph, the answer
// is no.
bool Fonts::EmojiHas(const std::string& glyph) {
    TTF_Font* font = emojiFont();
    if (!font || glyph.empty()) return false;
    for (uint32_t cp : Pictures::CodePoints(glyph))
        if (!isJoinerOrSelector(cp) && !TTF_GlyphIsProvided32(font, cp)) return false;
    return true;
}

// Returns the glyph drawn at the font's one bitmap size, from the cache after the first request.
// The surface belongs to the cache and lives until Shutdown. A glyph that could not be drawn is
// stored as nullptr, so it is not tried again either.
SDL_Surface* Fonts::Glyph(const std::string& glyph) {
    auto& f = fonts();
    if (auto it = f.glyphs.find(glyph); it != f.glyphs.end()) return it->second;
    SDL_Surface* out = nullptr;
    if (EmojiHas(glyph)) {
        SDL_Surface* raw = TTF_RenderUTF8_Blended(emojiFont(), glyph.c_str(), SDL_Color{255, 255, 255, 255});
        if (raw) {
            // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine,
            // which the loop below relies on when it takes p[3] as the alpha.
            out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
        if (out) {
            // Premultiplied, so that scaling never pulls the colour of clear pixels into the edges.
            SDL_LockSurface(out);
            for (int y = 0; y < out->h; ++y) {
                // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes.
                Uint8* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
                for (int x = 0; x < out->w; ++x) {
                    Uint8* p = row + x * 4;
                    // Rounds down: a channel of 200 at alpha 128 becomes 25600 / 255 = 100. The
                    // alpha byte itself stays as it was.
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

// One Thai letter is enough, because For picks a single font for the whole text. In valid UTF-8
// the byte E0 can only begin a character, so a match cannot start in the middle of another one.
bool Fonts::HasThai(const std::string& s) {
    // Thai letters are U+0E00..U+0E7F: E0 B8 80 .. E0 B9 BF in UTF-8.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xE0 &&
            (static_cast<unsigned char>(s[i + 1]) == 0xB8 || static_cast<unsigned char>(s[i + 1]) == 0xB9))
            return true;
    return false;
}

// Returns the font for a text at a size, or nullptr when SDL_ttf does not start, no file was found
// or the file does not open. The font stays in the shared state and must not be closed by the
// caller.
TTF_Font* Fonts::For(const std::string& text, int size) {
    auto& f = fonts();
    if (!ttfReady()) return nullptr;
    searchFonts();
    int which = HasThai(text) && !f.thai.empty() ? 1 : 0;
    const std::string& file = which ? f.thai : f.latin;
    if (file.empty()) return nullptr;
    // Clamped before the lookup, so that sizes 400 and 900 share one open font.
    size = std::clamp(size, 4, 400);
    // The lookup creates an empty slot, and the reference lets the open below fill it in place. If
    // opening fails the slot stays empty, and the next call tries again.
    auto& slot = f.open[{which, size}];
    if (!slot) {
        slot = TTF_OpenFont(file.c_str(), size);
        if (!slot) Log::Error("font " + file + ": " + TTF_GetError());
        else if (which) TTF_SetFontScriptName(slot, "Thai");
    }
    return slot;
}

// After this, font and glyph pointers handed out earlier are dead. A later use opens the fonts
// afresh.
void Fonts::Shutdown() { fonts().close(); }

// ---------------- painter ----------------

namespace {
// Clamps each channel to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. An
// alpha under about 0.002 becomes 0.
SDL_Color toColor(const glm::vec4& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

// ---------------- image cache ----------------

namespace {
// Frees all that an image holds and empties it, so a second release does nothing. PainterImage is
// copied about as plain pointers, with the cache entry as the owner, so this is for the cache's
// use and not for that of code holding a copy.
void release(PainterImage& image) {
    if (image.tex) SDL_DestroyTexture(image.tex);
    if (image.surface) SDL_FreeSurface(image.surface);
    delete[] image.opaqueRuns;
    image = {};
}

// Per row the longest run of opaque pixels: [first, end) pairs.
uint16_t* opaqueRunsOf(SDL_Surface* s) {
    const Uint32 a = s->format->Amask;
    // The ends of a run are stored in 16 bits, so a wider surface gets no runs. Callers then mix
    // whole rows, which is slower but looks the same.
    if (!a || s->w > 65535) return nullptr;
    auto* runs = new uint16_t[static_cast<size_t>(s->h) * 2];
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        int best = 0, bestAt = 0;
        for (int x = 0; x < s->w;) {
            if ((row[x] & a) != a) {
                ++x;
                continue;
            }
            int from = x;
            while (x < s->w && (row[x] & a) == a) ++x;
            // The first of several equally long runs wins. A row with opaque pixels 2..4 and 7..20
            // stores 7 and 21; a row without any stores 0 and 0, an empty run.
            if (x - from > best) {
                best = x - from;
                bestAt = from;
            }
        }
        runs[y * 2] = static_cast<uint16_t>(bestAt);
        runs[y * 2 + 1] = static_cast<uint16_t>(bestAt + best);
    }
    return runs;
}
}  // namespace

// Puts an image at the front of the cache, which owns it from now on, and drops entries from the
// back while there are too many or they take too much memory. Callers look the key up with Find
// first: a key inserted twice would leave two entries in the list but one in the index. The
// returned pointer lasts until its entry is dropped, so it should be used before further inserts.
template <class Key, class Hash>
auto ImageCache<Key, Hash>::Insert(Key key, PainterImage image, int w, int h, int x0, int y0, int x1, int y1)
    -> const Entry* {
    // A negative right or bottom edge stands for the whole image. Texts pass the box of their ink
    // instead, while w and h stay the size of the full text.
    if (x1 < 0) x1 = w;
    if (y1 < 0) y1 = h;
    auto area = [](const Entry& e) {
        // Counts 4 bytes for each kept pixel: a 100 × 20 text with ink of 80 × 12 counts as 3840.
        // An empty text counts nothing, which is why the number of entries is limited too.
        return static_cast<size_t>(std::max(0, e.x1 - e.x0)) * static_cast<size_t>(std::max(0, e.y1 - e.y0)) * 4u;
    };
    order_.push_front(Entry{std::move(key), image, w, h, x0, y0, x1, y1});
    index_[order_.front().key] = order_.begin();
    bytes_ += area(order_.front());
    // The entry just added is never dropped, even if it alone exceeds the limit, because its
    // pointer is returned below.
    while (order_.size() > 1 && (order_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        Entry& old = order_.back();
        bytes_ -= area(old);
        release(old.image);
        // The key is read through a reference into the entry, so the index has to be cleaned
        // before pop_back destroys it.
        index_.erase(old.key);
        order_.pop_back();
    }
    return &order_.front();
}

template <class Key, class Hash>
void ImageCache<Key, Hash>::Clear() {
    for (auto& e : order_) release(e.image);
    order_.clear();
    index_.clear();
    bytes_ = 0;
}

// ---------------- painter ----------------

namespace {
// The format with an alpha channel in the target's order of channels: SDL's
// copies between such formats are its fastest.
uint32_t imageFormatFor(uint32_t target) {
    switch (target) {
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_XBGR8888: return SDL_PIXELFORMAT_ABGR8888;
        case SDL_PIXELFORMAT_RGBA8888:
        case SDL_PIXELFORMAT_RGBX8888: return SDL_PIXELFORMAT_RGBA8888;
        case SDL_PIXELFORMAT_BGRA8888:
        case SDL_PIXELFORMAT_BGRX8888: return SDL_PIXELFORMAT_BGRA8888;
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_XRGB8888: return SDL_PIXELFORMAT_ARGB8888;
        // For any other target the images are in a common format, and SDL converts them as it
        // copies.
        default: return static_cast<uint32_t>(SDL_PIXELFORMAT_RGBA32);
    }
}

// Tells upload whether an image can be copied without mixing. Pixels are read as 32-bit values, so
// the surface must have 4 bytes a pixel unless it has no alpha channel, which counts as opaque at
// once.
bool allOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    const Uint32 a = s->format->Amask;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & a) != a) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// The rows and columns of a surface that hold any pixel that is not clear.
SDL_Rect coveredPart(SDL_Surface* s) {
    const Uint32 a = s->format->Amask;
    if (!a) return {0, 0, s->w, s->h};
    // Starts as an inside-out box, so the first covered pixel sets all four edges. Right and
    // bottom lie one past the last covered pixel. If the box is still inside out at the end,
    // nothing was drawn and the result is empty.
    int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] & a) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                // Rows come in rising order, so the latest one is the lowest and needs no max.
                y1 = y + 1;
            }
    }
    SDL_UnlockSurface(s);
    return x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}
}  // namespace

// Draws through a renderer that stays the caller's. No surface is set here, and the destructor
// takes that as the sign not to destroy the renderer.
SdlPainter::SdlPainter(SDL_Renderer* renderer, uint32_t targetFormat)
    : r_(renderer), format_(imageFormatFor(targetFormat)) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

// Draws onto a surface that stays the caller's and must outlive its use here. Retarget makes the
// software renderer for it.
SdlPainter::SdlPainter(SDL_Surface* target) : format_(imageFormatFor(target->format->format)) { Retarget(target); }

SdlPainter::~SdlPainter() {
    // Textures belong to a renderer, so the caches go before it does.
    ClearCaches();
    if (surface_ && r_) SDL_DestroyRenderer(r_);
}

// Moves the painter to another surface, keeping the baked pictures and texts, which are plain
// surfaces. The image format is set by the constructors alone, so a new target needs the channel
// order of the first one for the kept images to fit it.
void SdlPainter::Retarget(SDL_Surface* target) {
    // The renderer's textures (triangles only) belong to the renderer that goes.
    textures_.Clear();
    if (r_) SDL_DestroyRenderer(r_);
    surface_ = target;
    // Images share the target's channel order (so the painter mixes them
    // itself) unless the target is no 32-bit format the painter knows.
    const uint32_t f = target->format->format;
    // The painter writes 32-bit pixels straight into the target without locking it, so the target
    // must have 4 bytes a pixel, need no lock and be in one of the listed formats. Otherwise
    // copies are left to SDL.
    blendsItself_ = target->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(target) &&
                    (f == SDL_PIXELFORMAT_ABGR8888 || f == SDL_PIXELFORMAT_XBGR8888 || f == SDL_PIXELFORMAT_ARGB8888 ||
                     f == SDL_PIXELFORMAT_XRGB8888 || f == SDL_PIXELFORMAT_RGBA8888 || f == SDL_PIXELFORMAT_RGBX8888 ||
                     f == SDL_PIXELFORMAT_BGRA8888 || f == SDL_PIXELFORMAT_BGRX8888);
    r_ = SDL_CreateSoftwareRenderer(target);
    if (!r_) Log::Error(std::string("painter: no software renderer: ") + SDL_GetError());
    else SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    // The new renderer and surface know nothing of the clips pushed so far, so the current one is
    // set on both.
    applyClip();
}

// Frees each cached image but leaves the counter of picture ids alone, so an id from before is not
// given to a new picture.
void SdlPainter::ClearCaches() {
    labels_.Clear();
    textures_.Clear();
    texts_.Clear();
    baked_.Clear();
    for (auto& [k, sf] : placeholderSurfaces_) SDL_FreeSurface(sf);
    placeholderSurfaces_.clear();
    for (auto& [k, p] : pictures_)
        if (p.surface) SDL_FreeSurface(p.surface);
    pictures_.clear();
}

// Drops what was made from a sprite. Placeholder tiles are found by the sprite's serial. The
// baked, labelled and texture caches are emptied whole and fill again as things are drawn. Text
// images stay, since they do not depend on a sprite.
void SdlPainter::Forget(const Sprite* sprite) {
    for (auto it = placeholderSurfaces_.begin(); it != placeholderSurfaces_.end();) {
        if (it->first.id == sprite->serial) {
            SDL_FreeSurface(it->second);
            it = placeholderSurfaces_.erase(it);
        } else {
            ++it;
        }
    }
    labels_.Clear();
    baked_.Clear();
    textures_.Clear();
}

// The renderer is asked each time, so a resized window is noticed at the next call. If it cannot
// answer, the size is 0.
int SdlPainter::width() const {
    if (surface_) return surface_->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return w;
}
int SdlPainter::height() const {
    if (surface_) return surface_->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return h;
}

// SDL collects renderer calls and runs them later, while the painter's own copies write to the
// surface at once. Without a flush after each renderer call, a later copy could end up beneath an
// earlier triangle. A window's renderer gets no direct writes and needs none.
void SdlPainter::flush() {
    if (surface_ && r_) SDL_RenderFlush(r_);
}

void SdlPainter::Clear(const glm::vec4& color) {
    SDL_Color c = toColor(color);
    if (surface_) {
        // SDL_FillRect keeps to the surface's clip, so the clip is lifted for the fill and set
        // again afterwards. The alpha of the given colour is ignored: the background is opaque.
        SDL_SetClipRect(surface_, nullptr);
        SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, 255));
        applyClip();
        return;
    }
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
    SDL_RenderClear(r_);
    applyClip();
}

// Turns a surface into an image the painter can copy fast: a surface when drawing onto one, else a
// texture. The caller keeps s and frees it. An empty image means that a conversion failed or s was
// null.
PainterImage SdlPainter::upload(SDL_Surface* s) {
    PainterImage image;
    if (!s) return image;
    SDL_Surface* converted = s->format->format == format_ ? s : SDL_ConvertSurfaceFormat(s, format_, 0);
    if (!converted) return image;
    const bool opaque = allOpaque(converted);
    const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (surface_) {
        // An opaque image in the target's very format is a plain copy of rows.
        const uint32_t want = opaque ? surface_->format->format : format_;
        // The image must not be s itself, which the caller frees, so a copy is made even when the
        // format already fits. Otherwise the converted surface is used as it is, unless an opaque
        // image needs the target's format, for example XRGB8888 where see-through images use
        // ARGB8888.
        image.surface = converted == s || want != format_ ? SDL_ConvertSurfaceFormat(converted, want, 0) : converted;
        if (converted != s && converted != image.surface) SDL_FreeSurface(converted);
        if (image.surface) {
            // The blend mode also records what the image is: copy reads it back to choose between
            // moving rows and mixing them.
            SDL_SetSurfaceBlendMode(image.surface, mode);
            if (!opaque && blendsItself_) image.opaqueRuns = opaqueRunsOf(image.surface);
        }
        return image;
    }
    image.tex = SDL_CreateTextureFromSurface(r_, converted);
    if (image.tex) SDL_SetTextureBlendMode(image.tex, mode);
    if (converted != s) SDL_FreeSurface(converted);
    return image;
}

void SdlPainter::copy(const PainterImage& image, const SDL_Rect& dst) {
    SDL_Surface* src = image.surface;
    if (src && surface_) {
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(src, &mode);
        // The direct paths need the formats that upload produces: see-through images in the
        // painter's format, opaque ones in the target's. Anything else goes to SDL's blit below.
        const bool see = mode == SDL_BLENDMODE_BLEND && src->format->format == format_;
        const bool opaque = mode == SDL_BLENDMODE_NONE && src->format->format == surface_->format->format;
        if (blendsItself_ && (see || opaque)) {
            // The painter's own copy: rows moved whole, or SDL's arithmetic
            // for see-through pixels four at a time.
            SDL_Rect clipped;
            if (!SDL_IntersectRect(&dst, &surface_->clip_rect, &clipped)) return;
            // How far the clip cuts into the image from its left and top. A copy at x = -10 begins
            // at image column 10. The direct path does not scale, so an image smaller than the
            // part wanted is not drawn.
            const int sx = clipped.x - dst.x, sy = clipped.y - dst.y;
            if (sx + clipped.w > src->w || sy + clipped.h > src->h) return;
            const Uint8* from = static_cast<const Uint8*>(src->pixels) + sy * src->pitch + sx * 4;
            Uint8* to = static_cast<Uint8*>(surface_->pixels) + clipped.y * surface_->pitch + clipped.x * 4;
            if (opaque) {
                // Row by row, because the two surfaces may have different pitches.
                for (int y = 0; y < clipped.h; ++y)
                    std::memcpy(to + y * surface_->pitch, from + y * src->pitch, static_cast<size_t>(clipped.w) * 4u);
                return;
            }
            const int shift = src->format->Ashift;
            for (int y = 0; y < clipped.h; ++y) {
                const auto* s = reinterpret_cast<const uint32_t*>(from + y * src->pitch);
                auto* d = reinterpret_cast<uint32_t*>(to + y * surface_->pitch);
                // The row's opaque middle, in the clipped columns, is copied; its sides are mixed.
                int o0 = clipped.w, o1 = clipped.w;
                if (image.opaqueRuns) {
                    // The stored run counts columns of the image, while the loop counts clipped
                    // columns. With a run of 20..50, sx = 30 and 40 columns to draw, o0 is clamped
                    // from -10 to 0 and o1 is 20: the first 20 pixels are copied and the other 20
                    // mixed.
                    o0 = std::clamp(image.opaqueRuns[(sy + y) * 2] - sx, 0, clipped.w);
                    o1 = std::clamp(image.opaqueRuns[(sy + y) * 2 + 1] - sx, o0, clipped.w);
                    // A run under 8 pixels is not worth splitting the row for. Both marks then go
                    // to the end, so the first BlendRow takes the whole row and the last one gets
                    // a width of 0.
                    if (o1 - o0 < 8) o0 = o1 = clipped.w;
                }
                BlendRow(s, d, o0, shift);
                if (o1 > o0) std::memcpy(d + o0, s + o0, static_cast<size_t>(o1 - o0) * 4u);
                BlendRow(s + o1, d + o1, clipped.w - o1, shift);
            }
            return;
        }
        // SDL writes the clipped rectangle back into its argument, so it gets a copy and dst stays
        // intact.
        SDL_Rect d = dst;  // the copy clips it
        SDL_BlitSurface(src, nullptr, surface_, &d);
    } else if (image.tex) {
        SDL_RenderCopy(r_, image.tex, nullptr, &dst);
    }
}

// Returns the drawn picture for a sprite of the picture table, from the cache if it was drawn
// before. The surface stays the cache's. A failed drawing is kept as nullptr and not tried again
// under the same key.
SDL_Surface* SdlPainter::pictureSurface(const Sprite* sprite, int w, int h, uint32_t& rgba, Source& source) {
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
    // The short side keeps the proportion, rounded to a multiple of 8 and at least 8. A request
    // for 100 × 40 takes step 128, so k = 1.28 and 40 becomes 51.2, which rounds to 48: the
    // picture is drawn at 128 × 48. Above 1024 the last step is used and the copy enlarges it.
    auto shortSide = [&](int v) { return std::max(8, static_cast<int>(std::lround(v * k / 8.0f)) * 8); };
    int pw = w >= h ? step : shortSide(w), ph = h > w ? step : shortSide(h);
    // The tint is drawn into the picture, so the caller's colour is set to white to keep it from
    // being applied twice. The alpha stays for the caller: 0x80FF8040 draws with 0x80FF80 and
    // returns 0xFFFFFF40.
    uint32_t rgb = rgba & 0xFFFFFF00u;
    rgba = 0xFFFFFF00u | (rgba & 255u);
    // The label's text is part of the key, so a changed text table gives a new picture rather than
    // the old words.
    PictureKey key{sprite->serial, pw, ph, rgb, Pictures::LabelText(*sprite->picture)};
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        source = {3, it->second.id};
        return it->second.surface;
    }
    if (pictures_.size() > 2048) {
        // Images made from these pictures stay until they age out: their ids are never used again.
        for (auto& [k, p] : pictures_)
            if (p.surface) SDL_FreeSurface(p.surface);
        pictures_.clear();
    }
    glm::vec3 tint{(rgb >> 24) / 255.0f, ((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f};
    SDL_Surface* s = PictureArt::Render(*sprite->picture, pw, ph, tint, key.label);
    DrawnPicture drawn{s, ++nextPicture_};
    pictures_.emplace(std::move(key), drawn);
    source = {3, drawn.id};
    return s;
}

// Finds the pixels of a sprite and fills in three things: pixelRect, the part of the surface that
// is the sprite; source, the name of those pixels in the other caches; and rgba, which is changed
// for table pictures alone. Sources begin with 1 for a texture, 2 for a placeholder and 3 for a
// table picture, so their numbers cannot clash. The caller must not free the surface.
SDL_Surface* SdlPainter::surfaceFor(const Sprite* sprite, glm::vec4& pixelRect, int w, int h, uint32_t& rgba,
                                    Source& source) {
    if (sprite->picture) {
        SDL_Surface* s = pictureSurface(sprite, w, h, rgba, source);
        pixelRect = s ? glm::vec4(0, 0, s->w, s->h) : glm::vec4(0, 0, 1, 1);
        return s;
    }
    if (sprite->placeholder || !sprite->texture) {
        // A placeholder tile: its colour with a darker border; the label is drawn as text.
        pixelRect = {0, 0, 64, 64};
        SDL_Color c = toColor(sprite->color);
        // The colour is part of the source, so a sprite whose colour changes gets a new tile
        // instead of the old one.
        source = {2, sprite->serial, (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b};
        auto it = placeholderSurfaces_.find(source);
        if (it != placeholderSurfaces_.end()) return it->second;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        // The border is three quarters of the colour, 200 becoming 150, and 3 pixels wide on each
        // side, which leaves 64 - 6 = 58 for the inside.
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r * 3 / 4, c.g * 3 / 4, c.b * 3 / 4, 255));
        SDL_Rect inner{3, 3, 58, 58};
        SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
        placeholderSurfaces_[source] = s;
        return s;
    }
    pixelRect = sprite->rect;
    // Sprites cut from one texture share this source. The baked images tell them apart by the
    // rectangle in their key.
    source = {1, sprite->texture->serial};
    return sprite->texture->surface();
}

SDL_Texture* SdlPainter::rendererTexture(SDL_Surface* s) {
    SDL_Surface* converted = s->format->format == format_ ? s : SDL_ConvertSurfaceFormat(s, format_, 0);
    if (!converted) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, converted);
    if (converted != s) SDL_FreeSurface(converted);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);  // triangles may be tinted with an alpha
    return t;
}

// Uploads the whole surface, not the sprite's part, so sprites of one texture share it;
// DrawTriangles works out the part through pixelRect. The texture belongs to the cache. Its result
// is nullptr without a surface or a renderer.
SDL_Texture* SdlPainter::textureFor(const Sprite* sprite, glm::vec4& pixelRect, int w, int h, uint32_t& rgba) {
    Source source;
    SDL_Surface* s = surfaceFor(sprite, pixelRect, w, h, rgba, source);
    if (!s || !r_) return nullptr;
    if (const auto* e = textures_.Find(source)) return e->image.tex;
    PainterImage image;
    image.tex = rendererTexture(s);
    textures_.Insert(source, image, s->w, s->h);
    return image.tex;
}

// Returns the sprite's part scaled to w × h, with colour and mirroring applied, ready for copy.
// The image belongs to the cache. An empty one is returned for sizes outside 1..4096 or a sprite
// without pixels.
PainterImage SdlPainter::baked(const Sprite* sprite, const glm::vec4& uvIn, int w, int h, uint32_t rgba, BakeKey* keyOut) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return {};
    // A left edge greater than the right one asks for a mirrored picture, as SpriteRenderer does
    // by swapping the two. The edges are put in order here and the rows reversed at the end.
    bool mirror = uvIn.x > uvIn.z;
    glm::vec4 uv = mirror ? glm::vec4(uvIn.z, uvIn.y, uvIn.x, uvIn.w) : uvIn;
    // The lower limit keeps the divisions below finite for an empty part. They give the size of
    // the whole picture at which this part is w × h: a part half as wide as the picture, wanted 50
    // pixels wide, asks for 100.
    float du = std::max(uv.z - uv.x, 1e-3f), dv = std::max(uv.w - uv.y, 1e-3f);
    glm::vec4 px;
    Source source;
    SDL_Surface* src =
        surfaceFor(sprite, px, static_cast<int>(w / du + 0.5f), static_cast<int>(h / dv + 0.5f), rgba, source);
    if (!src) return {};
    // The part in surface pixels, at least 1 × 1. With a sprite at x = 64 that is 128 wide, u from
    // 0.5 to 1 gives x = 128 and a width of 64.
    SDL_Rect sr{static_cast<int>(px.x + uv.x * px.z), static_cast<int>(px.y + uv.y * px.w),
                std::max(1, static_cast<int>((uv.z - uv.x) * px.z + 0.5f)),
                std::max(1, static_cast<int>((uv.w - uv.y) * px.w + 0.5f))};
    BakeKey key{source, sr.x, sr.y, sr.w, sr.h, w, h, rgba, mirror};
    // Filled in before the lookup, so the caller has the key on a cache hit too.
    if (keyOut) *keyOut = key;
    if (const auto* e = baked_.Find(key)) return e->image;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return {};
    ++counts_.bakes;
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, sr.w, sr.h, 32, SDL_PIXELFORMAT_RGBA32);
    // Without blending the pixels arrive with their alpha unchanged, instead of being mixed with
    // the clear surface beneath.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(src, &sr, part, nullptr);
    // The smooth scaling is tried first; if SDL refuses it, the plain scaled blit does the job.
    // Cutting out the part beforehand keeps neighbours in the same texture from bleeding in at its
    // edges.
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
                // The image is RGBA32, so the bytes are red, green, blue and alpha. Each is scaled
                // by its channel of the colour: 200 with 128 gives 100.
                p[0] = static_cast<Uint8>(p[0] * mr / 255);
                p[1] = static_cast<Uint8>(p[1] * mg / 255);
                p[2] = static_cast<Uint8>(p[2] * mb / 255);
                p[3] = static_cast<Uint8>(p[3] * ma / 255);
            }
        }
        SDL_UnlockSurface(out);
    }
    PainterImage image = upload(out);
    SDL_FreeSurface(out);
    baked_.Insert(key, image, w, h);
    return image;
}

// Corners run from bottom left through top left and top right to bottom right, with y upwards. An
// upright quad is copied; a turned or slanted one is split into triangles and returns without a
// label.
void SdlPainter::DrawQuad(const glm::vec2 c[4], const Sprite* sprite, const glm::vec4& uv, const glm::vec4& color) {
    if (color.a <= 0.0f) return;
    int H = height();
    SDL_Color col = toColor(color);
    // Axis-aligned and upright: a plain (scaled) copy, much faster than triangles in software.
    bool upright = std::abs(c[0].x - c[1].x) < 0.01f && std::abs(c[1].y - c[2].y) < 0.01f &&
                   std::abs(c[2].x - c[3].x) < 0.01f && std::abs(c[3].y - c[0].y) < 0.01f && c[1].y > c[0].y &&
                   c[2].x > c[1].x;
    if (upright) {
        // The edges are rounded, not the width, so quads that meet at 10.4 both end at 10, with no
        // gap or overlap. Rows count from the top: y = 700 on a height of 720 is row 20.
        int x0 = static_cast<int>(std::lround(c[1].x)), x1 = static_cast<int>(std::lround(c[2].x));
        int yTop = static_cast<int>(std::lround(H - c[1].y)), yBottom = static_cast<int>(std::lround(H - c[0].y));
        SDL_Rect dst{x0, yTop, x1 - x0, yBottom - yTop};
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!sprite) {
            SDL_Rect clipped;
            if (surface_ && col.a == 255) {
                SDL_FillRect(surface_, &dst, SDL_MapRGBA(surface_->format, col.r, col.g, col.b, col.a));
            } else if (surface_ && surface_->format->BytesPerPixel == 4) {
                // A see-through fill (a sky's tint over the whole screen) mixed here:
                // SDL's own takes a division per channel and pixel.
                if (SDL_IntersectRect(&dst, &surface_->clip_rect, &clipped)) {
                    const SDL_PixelFormat* f = surface_->format;
                    const uint8_t rgba[4] = {col.r, col.g, col.b, col.a};
                    const int shifts[3] = {f->Rshift, f->Gshift, f->Bshift};
                    auto* at = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(surface_->pixels) +
                                                           static_cast<size_t>(clipped.y) * surface_->pitch) +
                               clipped.x;
                    // The stride is given in pixels, not bytes. A shift of -1 tells BlendFill that
                    // the target has no alpha channel.
                    BlendFill(at, static_cast<size_t>(surface_->pitch / 4), clipped.w, clipped.h, rgba, shifts,
                              f->Amask ? f->Ashift : -1);
                }
            } else {
                // The renderer's usual mode is blending, which is put back after the fill, since
                // other drawing counts on it.
                SDL_SetRenderDrawBlendMode(r_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
                SDL_RenderFillRect(r_, &dst);
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
                flush();
            }
        } else {
            uint32_t rgba = (uint32_t(col.r) << 24) | (uint32_t(col.g) << 16) | (uint32_t(col.b) << 8) | col.a;
            BakeKey key{};
            PainterImage image = baked(sprite, uv, dst.w, dst.h, rgba, &key);
            Label label;
            // A placeholder and its label are combined into one cached image where possible. If
            // not, the tile is copied alone and the label is drawn as text at the end.
            if (image && placeholderLabel(c, sprite, color, label)) {
                if (PainterImage both = labelled(image, key, dst, sprite->label, label)) {
                    copy(both, dst);
                    return;
                }
            }
            if (image) copy(image, dst);
        }
    } else {
        std::vector<Vertex> v(6);
        // Texture v runs downwards while the corners run upwards, so the bottom corners take uv.w
        // and the top ones uv.y.
        glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}};
        int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) v[i] = Vertex{c[order[i]], uvs[order[i]], color};
        DrawTriangles(v, sprite);
        return;
    }
    if (Label label; placeholderLabel(c, sprite, color, label))
        DrawText(sprite->label, label.rect, label.size, label.color, label.anchor, false);
}

// Works out where and how large a placeholder's label is, and returns false when there is none to
// draw.
bool SdlPainter::placeholderLabel(const glm::vec2 c[4], const Sprite* sprite, const glm::vec4& color, Label& out) {
    if (!sprite || !sprite->placeholder || sprite->label.empty()) return false;
    // Icons show their label in the middle; wide tiles (buttons, bars) in a corner,
    // so that the widget's own text stays readable.
    float w = std::abs(c[2].x - c[1].x), h = std::abs(c[1].y - c[0].y);
    bool icon = w <= h * 1.5f && h <= w * 1.5f;
    float chars = static_cast<float>(std::max<size_t>(2, sprite->label.size()));
    // The height limits the size for short labels and the width for long ones. "Corn" on a 64 × 64
    // icon allows 24.3 by height and 57.6 / 4 * 1.6 = 23.04 by width, so the size is 23. Sizes
    // under 6 are not drawn.
    out.size = static_cast<int>(std::min(h * (icon ? 0.38f : 0.22f), w * (icon ? 0.9f : 0.3f) / chars * 1.6f));
    out.rect = icon ? glm::vec4(c[0].x, c[0].y, w, h) : glm::vec4(c[0].x + 4, c[0].y, w - 8, h - 3);
    out.color = {0.1f, 0.1f, 0.1f, color.a * (icon ? 1.0f : 0.6f)};
    out.anchor = icon ? TextAnchor::MiddleCenter : TextAnchor::UpperLeft;
    return out.size >= 6 && out.color.a > 0.0f;
}

// Returns the tile with its label mixed in, or an empty image when that could differ from drawing
// them separately; the caller then does so.
PainterImage SdlPainter::labelled(const PainterImage& tile, const BakeKey& tileKey, const SDL_Rect& dst,
                                  const std::string& text, const Label& label) {
    // Only an opaque tile drawn straight onto the surface, with the whole
    // label on it: then the label mixed into the tile once gives the very
    // pixels of the tile and the label drawn one after the other.
    SDL_Surface* t = tile.surface;
    if (!surface_ || !blendsItself_ || !t || t->format->format != surface_->format->format) return {};
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(t, &mode);
    if (mode != SDL_BLENDMODE_NONE) return {};
    const SDL_Color tc = toColor(label.color);
    const TextEntry* e = textImage(text, label.size, 0, tc);
    if (!e || !e->image.surface || e->image.surface->format->format != format_) return {};
    const SDL_Rect ink = textPlace(*e, label.rect, label.anchor);
    const int lx = ink.x - dst.x, ly = ink.y - dst.y;
    // A label that sticks out of the tile would lose its outer part in the combined image.
    if (lx < 0 || ly < 0 || lx + ink.w > dst.w || ly + ink.h > dst.h) return {};
    const uint32_t trgba = (uint32_t(tc.r) << 24) | (uint32_t(tc.g) << 16) | (uint32_t(tc.b) << 8) | tc.a;
    LabelKey key{tileKey, TextKey{text, label.size, 0, trgba}, lx, ly};
    if (const auto* found = labels_.Find(key)) return found->image;
    PainterImage both;
    // The tile belongs to the cache of baked images and is used without this label too, so the
    // label is mixed into a copy.
    both.surface = SDL_ConvertSurfaceFormat(t, t->format->format, 0);
    if (!both.surface) return {};
    SDL_Surface* from = e->image.surface;
    BlendPixels(static_cast<const uint32_t*>(from->pixels), static_cast<size_t>(from->pitch / 4),
                reinterpret_cast<uint32_t*>(static_cast<Uint8*>(both.surface->pixels) + ly * both.surface->pitch) + lx,
                static_cast<size_t>(both.surface->pitch / 4), ink.w, ink.h, from->format->Ashift);
    // Copied whole: its alpha is what the label mixed onto the tile leaves on the surface.
    SDL_SetSurfaceBlendMode(both.surface, SDL_BLENDMODE_NONE);
    labels_.Insert(key, both, dst.w, dst.h);
    return both;
}

namespace {
// The vertex at t between a (0) and b (1), with position, texture place and colour all taken in
// proportion.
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
    // Walks round the polygon and keeps the corners on the inner side, adding a new one where a
    // side crosses the edge. With distances 3 and -1 the crossing lies at 3 / 4 of the way. The
    // signs differ there, so the divisor is not 0. The order of the corners is kept, and a polygon
    // that is already empty stays empty.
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

namespace {
// A triangle of one opaque colour filled straight onto a 32-bit surface, row
// by row: the pixels whose centres it covers, within the clip. SDL's software
// triangles do the same pixel by pixel, many times slower, and the ground of
// a scene seen at a slant is such triangles over much of the screen.
void FillTriangle(SDL_Surface* s, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, uint32_t pixel) {
    // Three swaps sort the corners by height, so a is the top one and c the bottom one, and the
    // side from a to c spans all the rows.
    if (b.y < a.y) std::swap(a, b);
    if (c.y < a.y) std::swap(a, c);
    if (c.y < b.y) std::swap(b, c);
    const SDL_Rect& clip = s->clip_rect;
    // The first row whose centre is not above a: for a.y = 10.2 that is row 10, with its centre at
    // 10.5. The end is found the same way and left out, so triangles sharing an edge neither miss
    // nor repeat a row.
    const int y0 = std::max(clip.y, static_cast<int>(std::ceil(a.y - 0.5f)));
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(c.y - 0.5f)));
    for (int y = y0; y < y1; ++y) {
        // Rows only run where c.y > a.y, and each edge used spans the row's centre.
        const float py = static_cast<float>(y) + 0.5f;
        float xl = a.x + (c.x - a.x) * (py - a.y) / (c.y - a.y);
        // The other side of the row is a to b above b's height and b to c from there on. A flat
        // top or bottom never has its own side chosen, so neither divisor is 0.
        float xr = py < b.y ? a.x + (b.x - a.x) * (py - a.y) / (b.y - a.y) : b.x + (c.x - b.x) * (py - b.y) / (c.y - b.y);
        if (xl > xr) std::swap(xl, xr);
        const int x0 = std::max(clip.x, static_cast<int>(std::ceil(xl - 0.5f)));
        const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(xr - 0.5f)));
        if (x1 <= x0) continue;
        auto* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        std::fill(row + x0, row + x1, pixel);
    }
}

// Whether the triangles are of one opaque colour at finite places: then they
// are filled by FillTriangle.
bool OneOpaqueColour(const std::vector<Vertex>& vertices) {
    // Needs at least one vertex, which DrawTriangles makes sure of. The limit on positions keeps
    // their conversion to int within range in FillTriangle; vertices beyond it go to SDL.
    if (vertices.size() % 3 != 0) return false;
    for (const auto& v : vertices)
        if (v.color != vertices[0].color || !std::isfinite(v.position.x) || !std::isfinite(v.position.y) ||
            std::abs(v.position.x) > 1e6f || std::abs(v.position.y) > 1e6f)
            return false;
    return toColor(vertices[0].color).a == 255;
}
}  // namespace

// Draws each three vertices as one triangle. Plain opaque ones are filled directly; the rest go
// through the renderer with a texture or vertex colours.
void SdlPainter::DrawTriangles(const std::vector<Vertex>& vertices, const Sprite* sprite) {
    if (vertices.empty()) return;
    int H = height();
    if (!sprite && surface_ && surface_->format->BytesPerPixel == 4 && OneOpaqueColour(vertices)) {
        const SDL_Color c = toColor(vertices[0].color);
        const uint32_t pixel = SDL_MapRGBA(surface_->format, c.r, c.g, c.b, 255);
        auto at = [H](const Vertex& v) { return SDL_FPoint{v.position.x, static_cast<float>(H) - v.position.y}; };
        for (size_t t = 0; t + 2 < vertices.size(); t += 3)
            FillTriangle(surface_, at(vertices[t]), at(vertices[t + 1]), at(vertices[t + 2]), pixel);
        return;
    }
    SDL_Texture* tex = nullptr;
    glm::vec4 px{0.0f};
    float tw = 1, th = 1;
    bool tinted = false;  // a picture took the vertex colour into its shape
    if (sprite) {
        // The box around all the vertices gives the size at which a table picture is drawn. Its
        // tint comes from the first vertex, for the whole batch.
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
        // The colour is already in the picture, so the vertices become white and keep their alpha.
        if (tinted) out[i].color.r = out[i].color.g = out[i].color.b = 255;
        // Turns a place within the sprite into one within the texture. For a sprite at x = 64 and
        // 128 wide in a texture of 256, u = 0.5 gives (64 + 64) / 256 = 0.5.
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
        flush();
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
        // The cut polygon is convex, so it splits into a fan from its first corner: five corners
        // give three triangles. With fewer than three corners left, nothing is added.
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            cut.push_back(poly[0]);
            cut.push_back(poly[k]);
            cut.push_back(poly[k + 1]);
        }
    }
    if (!cut.empty()) SDL_RenderGeometry(r_, tex, cut.data(), static_cast<int>(cut.size()), nullptr, 0);
    flush();
}

// Returns the cached image of a text, rendering it on first use. The colour is part of the key
// because it is drawn into the letters. nullptr means there is no font; an entry with an empty
// image means the text has no ink. The pointer is for use before the next text is inserted.
auto SdlPainter::textImage(const std::string& text, int fontSize, int wrapWidth, SDL_Color color) -> const TextEntry* {
    uint32_t rgba = (uint32_t(color.r) << 24) | (uint32_t(color.g) << 16) | (uint32_t(color.b) << 8) | color.a;
    if (const auto* e = texts_.Find(TextKeyView{text, fontSize, wrapWidth, rgba})) return e;
    TTF_Font* font = Fonts::For(text, fontSize);
    if (!font) return nullptr;
    ++counts_.textRenders;
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, wrapWidth)
                                   : TTF_RenderUTF8_Blended(font, text.c_str(), color);
    // Only the part with ink is kept: the clear margins of a line cost as
    // much to copy as its letters.
    SDL_Rect ink = s ? coveredPart(s) : SDL_Rect{0, 0, 0, 0};
    PainterImage image;
    if (ink.w > 0) {
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, s->format->format);
        if (part) {
            // Copies the letters with their alpha as they are, rather than mixing them into an
            // empty surface.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, &ink, part, nullptr);
            image = upload(part);
            SDL_FreeSurface(part);
        }
    }
    // The full size is kept beside the ink's box, because textPlace aligns by the full line.
    // Otherwise "a" and "g" would sit at different heights.
    int w = s ? s->w : 0, h = s ? s->h : 0;
    if (s) SDL_FreeSurface(s);
    // A text that drew nothing is kept too, so that it is not tried every frame.
    return texts_.Insert(TextKey{text, fontSize, wrapWidth, rgba}, image, w, h, ink.x, ink.y, ink.x + ink.w,
                         ink.y + ink.h);
}

void SdlPainter::DrawText(const std::string& text, const glm::vec4& rect, int fontSize, const glm::vec4& color,
                          TextAnchor anchor, bool wrap) {
    if (text.empty() || color.a <= 0.0f || fontSize <= 0) return;
    SDL_Color c = toColor(color);
    // A wrap width of 0 means a single line to textImage, so a rectangle under one pixel wide
    // still asks for 1.
    const TextEntry* e = textImage(text, fontSize, wrap ? std::max(1, static_cast<int>(rect.z)) : 0, c);
    if (!e || !e->image) return;
    copy(e->image, textPlace(*e, rect, anchor));
}

// Gives the screen rectangle of the ink, with y downwards. A text of 80 × 20 in the middle of the
// rectangle (0, 100, 200, 40) has x = 60 and its top at 140 - 10 = 130, which is row 590 on a
// height of 720. The ink's offset within the line is added last.
SDL_Rect SdlPainter::textPlace(const TextEntry& e, const glm::vec4& rect, TextAnchor anchor) const {
    const int w = e.w, h = e.h;
    int a = static_cast<int>(anchor);
    int col = a % 3, row = a / 3;
    float x = rect.x + (col == 0 ? 0.0f : col == 1 ? (rect.z - w) * 0.5f : rect.z - w);
    float top = rect.y + rect.w;  // y up
    float yTop = row == 0 ? top : row == 1 ? top - (rect.w - h) * 0.5f : rect.y + h;
    return {static_cast<int>(std::lround(x)) + e.x0, static_cast<int>(std::lround(height() - yTop)) + e.y0,
            e.x1 - e.x0, e.y1 - e.y0};
}

// Adds a clip inside the current one, and each push needs its own PopClip. Clips that do not meet
// give a size of 0, which hides everything rather than lifting the clip.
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

// Goes back to the clip outside this one, or to none after the last. With nothing pushed, it just
// sets the unclipped state again.
void SdlPainter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

// Sets the top of the stack on both the renderer and the surface, since drawing goes either way; a
// null rectangle lifts the clip.
void SdlPainter::applyClip() {
    SDL_Rect r;
    const SDL_Rect* clip = nullptr;
    if (!clips_.empty()) {
        const glm::vec4& c = clips_.back();
        // SDL wants the top edge counted from above: y = 100 and a height of 50 on a surface of
        // 720 begin at row 570. The start is rounded down and the size up.
        r = {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(height() - (c.y + c.w))),
             std::max(0, static_cast<int>(std::ceil(c.z))), std::max(0, static_cast<int>(std::ceil(c.w)))};
        clip = &r;
    }
    if (r_) SDL_RenderSetClipRect(r_, clip);
    if (surface_) SDL_SetClipRect(surface_, clip);
}

}  // namespace engine
