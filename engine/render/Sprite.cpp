/*
 * Turns sprite names into drawable sprites. A lookup first makes sure an index of the image files
 * and their sheets exists for the current resources folder, then tries an indexed image, then the
 * picture table, and at last a placeholder tile. Image files are decoded when a size or surface is
 * first asked for; a sheet with a cell grid needs its size while the index is built. The index
 * keeps each sprite it hands out, so repeated lookups share one object and one serial until it is
 * cleared or the folder changes.
 */
#include "engine/render/Sprite.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Application.h"
#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

// Counts up before returning, so the first number is 1 and 0 is not handed out; the atomic keeps
// the numbers distinct when several threads ask at once.
uint64_t NextRenderSerial() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

// ---------------- textures ----------------

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::string& file) {
    auto t = std::make_shared<Texture2D>();
    t->file_ = file;
    t->name = fs::path(file).stem().string();
    return t;
}

// Converts to RGBA32 and then frees the surface passed in, which the caller must not touch again.
// tried_ is set at once because there is no file for load() to read; a null surface gives a
// texture of size 0 x 0.
std::shared_ptr<Texture2D> Texture2D::FromSurface(SDL_Surface* surface, const std::string& name) {
    auto t = std::make_shared<Texture2D>();
    t->name = name;
    t->tried_ = true;
    if (surface) {
        t->surface_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
    }
    return t;
}

std::shared_ptr<Texture2D> Texture2D::FromEncoded(const std::string& bytes, const std::string& name) {
    // The stream only points into bytes, which is enough because decoding ends before this
    // returns; the 1 passed to IMG_Load_RW closes the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!raw) Log::Warning("a picture in memory could not be read: " + std::string(IMG_GetError()));
    return FromSurface(raw, name);
}

Texture2D::~Texture2D() {
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture2D::load() {
    if (tried_) return;
    // Set before the attempt, so a file that fails is logged once and then stays without pixels
    // instead of being read again at each size query.
    tried_ = true;
    SDL_Surface* raw = IMG_Load(file_.c_str());
    if (!raw) {
        Log::Error("texture " + file_ + " could not be read: " + IMG_GetError());
        return;
    }
    surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
}

SDL_Surface* Texture2D::surface() {
    load();
    return surface_;
}
int Texture2D::width() {
    load();
    return surface_ ? surface_->w : 0;
}
int Texture2D::height() {
    load();
    return surface_ ? surface_->h : 0;
}

// ---------------- sprites ----------------

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, glm::vec4 rect, glm::vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    // Read before the move below, which leaves texture empty.
    s->name = texture ? texture->name : "";
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromPicture(const std::string& name, PicturePtr picture) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->picture = std::move(picture);
    // Uses s->picture, since picture was moved from above; the picture must not be null.
    s->rect = {0, 0, static_cast<float>(s->picture->size), static_cast<float>(s->picture->size)};
    return s;
}

std::shared_ptr<Sprite> Sprite::Placeholder(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->placeholder = true;
    s->color = Sprites::ColorFor(name);
    s->label = Sprites::LabelFor(name);
    return s;
}

namespace {

struct Index {
    std::string root;
    bool built = false;
    // A name maps to its file and, for sheet entries, the rectangle.
    struct Entry {
        std::shared_ptr<Texture2D> texture;
        bool whole = true;
        glm::vec4 rect{0.0f};
        SpritePtr sprite;
    };
    // Hashed: every sprite field a scene builds or an object copies looks its name up here.
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<std::string, SpritePtr> drawn;  // pictures from the table and placeholders
    std::unordered_set<std::string> named;
};

Index& index() {
    static Index i;
    return i;
}

bool isImage(const fs::path& p) {
    std::string e = p.extension().string();
    for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == ".png" || e == ".jpg" || e == ".jpeg" || e == ".bmp" || e == ".tga";
}

void addSheet(Index& idx, const fs::path& json, const std::shared_ptr<Texture2D>& texture) {
    std::ifstream in(json);
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const std::exception& e) {
        Log::Error("sprite sheet " + json.string() + ": malformed JSON: " + e.what());
        return;
    }
    if (auto list = doc.find("sprites"); list != doc.end() && list->is_array()) {
        for (const auto& s : *list) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("rect") ||
                !s["rect"].is_array() || s["rect"].size() != 4) {
                Log::Error("sprite sheet " + json.string() + ": an entry needs a name and a rect [x, y, w, h]");
                continue;
            }
            Index::Entry e;
            e.texture = texture;
            e.whole = false;
            // A coordinate that is not a number becomes 0; with a width or height of 0, Get passes
            // over the entry and goes on to the picture table.
            for (int i = 0; i < 4; ++i) e.rect[i] = s["rect"][i].is_number() ? s["rect"][i].get<float>() : 0.0f;
            idx.entries[s["name"].get<std::string>()] = e;
        }
    }
    if (auto cell = doc.find("cell"); cell != doc.end() && cell->is_array() && cell->size() == 2) {
        float cw = (*cell)[0].get<float>(), ch = (*cell)[1].get<float>();
        // Asking for the size decodes the image here. A 100 x 64 image with 32 x 32 cells gives 3
        // columns and 2 rows, the last 4 pixel columns going unused; the cell in row 1, column 2
        // gets the suffix _5.
        int w = texture->width(), h = texture->height();
        if (cw <= 0 || ch <= 0 || w <= 0 || h <= 0) return;
        int cols = static_cast<int>(w / cw), rows = static_cast<int>(h / ch);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                Index::Entry e;
                e.texture = texture;
                e.whole = false;
                e.rect = {c * cw, r * ch, cw, ch};
                idx.entries[texture->name + "_" + std::to_string(r * cols + c)] = e;
            }
    }
}

// Rebuilds the index when there is none or the resources path has changed. Sprites handed out
// before stay alive with their holders, but later lookups make new ones with new serials.
Index& built() {
    auto& idx = index();
    if (idx.built && idx.root == Application::resourcesPath) return idx;
    idx = Index{};
    idx.root = Application::resourcesPath;
    idx.built = true;
    fs::path dir = fs::path(idx.root) / "Sprites";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return idx;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file() || !isImage(it->path())) continue;
        auto texture = Texture2D::FromFile(it->path().string());
        Index::Entry e;
        e.texture = texture;
        idx.entries.emplace(texture->name, e);
        fs::path sheet = it->path();
        sheet.replace_extension(".json");
        if (fs::exists(sheet, ec)) addSheet(idx, sheet, texture);
    }
    return idx;
}

}  // namespace

SpritePtr Sprites::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& idx = built();
    // Recorded before the search, so Named also lists names that end up as placeholders.
    idx.named.insert(name);
    if (auto it = idx.entries.find(name); it != idx.entries.end()) {
        auto& e = it->second;
        if (!e.sprite) {
            // A whole image learns its size only now. An unreadable file reports 0 x 0, so no
            // sprite is made and the name falls through to the picture table.
            glm::vec4 rect = e.whole ? glm::vec4(0, 0, e.texture->width(), e.texture->height()) : e.rect;
            if (rect.z > 0 && rect.w > 0) {
                e.sprite = Sprite::Create(e.texture, rect, {0.5f, 0.5f});
                e.sprite->name = name;
            }
        }
        if (e.sprite) return e.sprite;
    }
    // Kept under the name, so the table is searched and the warning written just once per name for
    // this index.
    auto& p = idx.drawn[name];
    if (!p) {
        if (PicturePtr picture = Pictures::Find(name)) {
            p = Sprite::FromPicture(name, std::move(picture));
        } else {
            p = Sprite::Placeholder(name);
            Log::Warning("sprite '" + name + "': no image file and no entry in the picture table (" +
                         Pictures::kFile + ".json): drawn as a placeholder tile");
        }
    }
    return p;
}

std::vector<std::string> Sprites::Named() {
    const auto& n = built().named;
    std::vector<std::string> out(n.begin(), n.end());
    std::sort(out.begin(), out.end());
    return out;
}

bool Sprites::Exists(const std::string& name) { return built().entries.count(name) > 0; }

void Sprites::Clear() {
    index() = Index{};
    Pictures::Clear();
}

// At most three letters and four digits. "goldCoin12x3" gives G at the start, C after a lower-case
// letter, 12 as the first number and X after it; the 3 belongs to a second number, so the label is
// "GCX12". A name with no letters or digits gives its first three characters.
std::string Sprites::LabelFor(const std::string& name) {
    // The initials of the words and the first number: "Item_101_128" -> "I101".
    std::string letters, digits;
    bool wordStart = true;
    int digitRun = 0;  // 0: none yet, 1: in the first number, 2: past it
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (std::isdigit(c)) {
            if (digitRun == 0) digitRun = 1;
            if (digitRun == 1 && digits.size() < 4) digits += static_cast<char>(c);
            wordStart = true;
            continue;
        }
        if (digitRun == 1) digitRun = 2;
        if (!std::isalpha(c)) {
            wordStart = true;
            continue;
        }
        bool upperStart = std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
        if ((wordStart || upperStart) && letters.size() < 3) letters += static_cast<char>(std::toupper(c));
        wordStart = false;
    }
    std::string label = letters + digits;
    if (label.empty()) label = name.substr(0, 3);
    return label;
}

glm::vec4 Sprites::ColorFor(const std::string& name) {
    // FNV-1a of the name picks a hue; saturation and value stay mid so labels read.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    float hue = static_cast<float>(h % 360u) / 60.0f;
    float s = 0.55f, v = 0.80f;
    // c is 0.44 and m is 0.36, so the channels stay between 0.36 and 0.80. With h % 360 = 90, hue
    // is 1.5, x is 0.22, and case 1 gives (0.58, 0.80, 0.36).
    float c = v * s, x = c * (1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f)), m = v - c;
    glm::vec3 rgb;
    switch (static_cast<int>(hue)) {
        case 0: rgb = {c, x, 0}; break;
        case 1: rgb = {x, c, 0}; break;
        case 2: rgb = {0, c, x}; break;
        case 3: rgb = {0, x, c}; break;
        case 4: rgb = {x, 0, c}; break;
        default: rgb = {c, 0, x}; break;
    }
    return {rgb.r + m, rgb.g + m, rgb.b + m, 1.0f};
}

}  // namespace engine
