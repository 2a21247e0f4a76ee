#pragma once
// The picture table: how a sprite that ships no image file is drawn. One data
// file, resources/Sprites/Pictures.json, gives a sprite name (or a name pattern)
// one or two colour glyphs of the emoji font over a background shape, and
// optionally a short label from the text tables. docs/code-map.md describes the
// format and how to add an entry.
//
//   {"pictures": {"Corn": {"glyphs": "🌽", "color": "#f3dc7a", "kind": "crop"},
//                 "Sleep": {"glyphs": "🛏️", "shape": "round", "color": "#6f7fd6", "label": "Picture_Sleep"}},
//    "patterns": [{"match": "Item_*_128", "as": "*", "shape": "round", "size": 128},
//                 {"match": "*2", "as": "*", "of": "crop", "glyphs": "🌿{glyph}"}]}
//
// A name is looked up as an entry first, then through the patterns in order: a
// pattern fits when the name matches it (one "*" standing for at least one
// character) and the name it points to ("as", with "*" replaced) has a picture
// of its own, of the kind "of" names when it names one. The pattern's other
// fields then replace those of that picture ("{glyph}" in "glyphs" standing for
// the picture's first glyph).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Picture {
    std::string entry;                // the table entry the look comes from
    std::vector<std::string> glyphs;  // up to two glyphs: the picture, then a badge in its lower right corner
    std::string shape = "none";       // one of Pictures::Shapes()
    glm::vec4 color{1.0f};            // the shape's colour
    std::string label;                // a text key, "" for none
    std::string kind;                 // a group that patterns can ask for ("crop")
    int size = 64;                    // the native size in pixels (an image's "native size")
    bool pressed = false;             // the darker look of a button held down

    // The glyphs as one text, as the table writes them.
    std::string glyphText() const;
};

using PicturePtr = std::shared_ptr<const Picture>;

class Pictures {
public:
    // The table's resource path under resources/.
    static constexpr const char* kFile = "Sprites/Pictures";

    // The look for a sprite name, or nullptr when the table has none.
    static PicturePtr Find(const std::string& name);
    // The background shapes the painter draws: none, square, round (a rounded
    // square), circle, ring, frame (a square outline), arrow (pointing up, the
    // sprite's forward on the ground), planks (a wooden floor) and packet (a
    // paper seed packet, crimped along its top).
    static const std::vector<std::string>& Shapes();
    // The names of the table's entries, and what reading it found wrong (an
    // unknown shape, a malformed colour, more than two glyphs ...): each
    // problem is also logged once.
    static std::vector<std::string> EntryNames();
    static std::vector<std::string> Problems();

    // Where labels find their text: the game installs its text tables. With
    // no source, or a key it does not know, a picture has no label.
    static void SetTextSource(std::function<std::string(const std::string& key)> source);
    static std::string LabelText(const Picture& picture);

    // Forgets the table (the resources folder changed).
    static void Clear();

    // Splits UTF-8 text into glyphs: an emoji with its variation selector,
    // skin tone, keycap, tags and joined parts is one glyph.
    static std::vector<std::string> SplitGlyphs(const std::string& utf8);
    // The code points of UTF-8 text (a broken sequence gives U+FFFD).
    static std::vector<uint32_t> CodePoints(const std::string& utf8);
};

}  // namespace engine
