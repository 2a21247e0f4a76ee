#pragma once
// Pictures. A texture is an image (a file under resources/ or pixels made at
// run time); a sprite is a rectangle of a texture. Sprites are found by name:
// every image file under resources/Sprites is a sprite named after the file,
// and a sheet (Sprites/<sheet>.png beside Sprites/<sheet>.json) adds one
// sprite per entry:
//
//   {"sprites": [{"name": "Coin_0", "rect": [0, 0, 32, 32]}, ...]}   // pixels, from the top left
//   {"cell": [32, 32]}                                                // a grid: <sheet>_0, <sheet>_1 ...
//
// A name without an image file takes its look from the picture table
// (engine/render/Pictures.h): colour glyphs over a background shape. A name in
// neither gives a placeholder, a tile whose colour comes from the name, drawn
// with a short label, so that every screen is complete; each such name is
// logged once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/io/JsonFields.h"
#include "engine/render/Pictures.h"

struct SDL_Surface;

namespace engine {

// Numbers that tell textures and sprites apart for as long as the program
// runs, where an address may be reused once its object is gone.
uint64_t NextRenderSerial();

class Texture2D {
public:
    // A texture over an image file, loaded on first use.
    static std::shared_ptr<Texture2D> FromFile(const std::string& file);
    // A texture over pixels in memory (a downloaded picture); the texture owns the surface.
    static std::shared_ptr<Texture2D> FromSurface(SDL_Surface* surface, const std::string& name = "");
    // A texture over an encoded image in memory (a PNG or JPEG that was
    // downloaded); one that cannot be read has no pixels.
    static std::shared_ptr<Texture2D> FromEncoded(const std::string& bytes, const std::string& name = "");
    ~Texture2D();

    std::string name;
    uint64_t serial = NextRenderSerial();
    int width();
    int height();
    // The pixels (RGBA32); nullptr when the file could not be read.
    SDL_Surface* surface();
    bool loaded() const { return surface_ != nullptr; }

private:
    void load();
    std::string file_;
    SDL_Surface* surface_ = nullptr;
    bool tried_ = false;
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;  // nullptr for a picture from the table or a placeholder
    glm::vec4 rect{0, 0, 64, 64};        // x, y, width, height in the texture's pixels, from the top left
    glm::vec2 pivot{0.5f, 0.5f};
    // A picture from the table: glyphs the painter draws at the size asked for.
    PicturePtr picture;
    uint64_t serial = NextRenderSerial();  // never reused: what the painter keeps its textures by
    // Placeholder tiles: their colour and label.
    bool placeholder = false;
    glm::vec4 color{1.0f};
    std::string label;

    // "file", "glyph" or "placeholder".
    const char* kind() const { return texture ? "file" : picture ? "glyph" : "placeholder"; }

    float width() const { return rect.z; }
    float height() const { return rect.w; }

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, glm::vec4 rect, glm::vec2 pivot);
    static std::shared_ptr<Sprite> Placeholder(const std::string& name);
    static std::shared_ptr<Sprite> FromPicture(const std::string& name, PicturePtr picture);
};

using SpritePtr = std::shared_ptr<Sprite>;

class Sprites {
public:
    // The sprite of that name: its image file, else its picture from the
    // table, else a placeholder; nullptr only for the empty name.
    static SpritePtr Get(const std::string& name);
    // Whether an image file (not the table, not a placeholder) has that name.
    static bool Exists(const std::string& name);
    // Every name asked for since the index was built, in name order: loading
    // scenes and templates asks for each sprite they name (a test walks the
    // resources with it).
    static std::vector<std::string> Named();
    // Forgets the index and the picture table (the resources folder changed).
    static void Clear();
    // The short label a placeholder of that name shows.
    static std::string LabelFor(const std::string& name);
    static glm::vec4 ColorFor(const std::string& name);
};

template <>
struct JsonForm<SpritePtr> {
    static constexpr bool enabled = true;
    static Json write(const SpritePtr& s) { return s ? Json(s->name) : Json(); }
    static void read(const Json& j, SpritePtr& out, const std::string& place, ReadReport* report) {
        if (j.is_string()) out = Sprites::Get(j.get<std::string>());
        else if (report) report->add(place, std::string("expected a sprite name, found ") + j.type_name());
    }
};

}  // namespace engine
