/*
 * Turns picture names into drawing instructions read from a JSON table. readTable checks the
 * entries and patterns and collects the problems it meets; Find then looks for an exact entry,
 * tries the patterns in file order, and remembers the answer in the same table. A pattern derives
 * a picture by copying another one and applying its own fields on top. The text helpers at the end
 * take UTF-8 apart, so that an emoji made of several code points counts as one glyph.
 */
#include "engine/render/Pictures.h"

#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/io/JsonFields.h"
#include "engine/io/PerResources.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {

// A name rule: match holds one '*', as names the picture to start from, with its own '*' replaced
// by the matched part, and of, if given, is the kind that picture must have.
struct Pattern {
    std::string match, as, of;
    Json fields;  // what the pattern replaces
};

struct Table {
    std::map<std::string, PicturePtr> entries;
    std::vector<Pattern> patterns;
    std::map<std::string, PicturePtr> found;  // every name asked for, nullptr for none
    std::vector<std::string> problems;
};

PerResources<Table>& table() {
    static PerResources<Table> t;
    return t;
}

// Kept apart from the table, so Pictures::Clear leaves the source in place.
std::function<std::string(const std::string&)>& textSource() {
    static std::function<std::string(const std::string&)> s;
    return s;
}

// Writes to out only on success, so a bad colour leaves the picture's earlier one. Alpha defaults
// to 1: "#ff8000" gives 1, 0.502, 0, 1.
bool parseColor(const std::string& s, glm::vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i + 1 < s.size(); i += 2, ++k) {
        int hi = hex(s[i]), lo = hex(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool isShape(const std::string& s) {
    for (const auto& k : Pictures::Shapes())
        if (k == s) return true;
    return false;
}

// Applies an entry's or a pattern's fields to a picture; problems go to the list.
void apply(const Json& fields, Picture& p, const std::string& place, std::vector<std::string>& problems,
           bool pattern) {
    // Only the fields present are touched, which is how a picture made by a pattern keeps the rest
    // of its base.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // A value of the wrong type is reported and read as an empty text, which shape and color
        // then refuse as well.
        auto text = [&]() -> std::string {
            if (v.is_string()) return v.get<std::string>();
            problems.push_back(place + "." + key + ": expected a text");
            return "";
        };
        if (key == "glyphs") {
            std::string g = text();
            if (pattern) {
                // The base's first glyph has to be taken before p.glyphs is overwritten below; the
                // pattern can then put it next to a badge of its own.
                std::string first = p.glyphs.empty() ? "" : p.glyphs.front();
                for (size_t at; (at = g.find("{glyph}")) != std::string::npos;) g.replace(at, 7, first);
            }
            p.glyphs = Pictures::SplitGlyphs(g);
            if (p.glyphs.size() > 2) {
                problems.push_back(place + ".glyphs: at most two glyphs, found " + std::to_string(p.glyphs.size()));
                p.glyphs.resize(2);
            }
        } else if (key == "shape") {
            std::string s = text();
            if (isShape(s)) p.shape = s;
            else problems.push_back(place + ".shape: unknown shape '" + s + "'");
        } else if (key == "color") {
            std::string s = text();
            if (!parseColor(s, p.color)) problems.push_back(place + ".color: expected #rrggbb or #rrggbbaa, found '" + s + "'");
        } else if (key == "label") {
            p.label = text();
        } else if (key == "kind") {
            p.kind = text();
        } else if (key == "size") {
            // The type is tested first because get<int> throws on a text; the range check relies
            // on that order.
            if (v.is_number_integer() && v.get<int>() >= 1 && v.get<int>() <= 1024) p.size = v.get<int>();
            else problems.push_back(place + ".size: expected a whole number of pixels from 1 to 1024");
        } else if (key == "pressed" && pattern) {
            // Only patterns may set this; in a plain entry it is reported as an unknown field.
            if (v.is_boolean()) p.pressed = v.get<bool>();
            else problems.push_back(place + ".pressed: expected true or false");
        } else if (key != "comment") {
            problems.push_back(place + "." + key + ": unknown field");
        }
    }
}

void readTable(Table& t) {
    auto text = Resources::LoadText(Pictures::kFile);
    if (!text) return;  // no table: every name without a file is a placeholder
    Json doc;
    try {
        doc = Json::parse(*text);
    } catch (const std::exception& e) {
        // After a failed parse doc stays null, so both sections are skipped, and the recorded
        // problem keeps the general message below from being added.
        t.problems.push_back(std::string("malformed JSON: ") + e.what());
    }
    if (doc.is_object()) {
        if (auto pics = doc.find("pictures"); pics != doc.end() && pics->is_object()) {
            for (auto it = pics->begin(); it != pics->end(); ++it) {
                std::string place = "pictures." + it.key();
                if (!it.value().is_object()) {
                    t.problems.push_back(place + ": expected an object");
                    continue;
                }
                auto p = std::make_shared<Picture>();
                p->entry = it.key();
                apply(it.value(), *p, place, t.problems, false);
                if (p->glyphs.empty() && p->shape == "none")
                    t.problems.push_back(place + ": draws nothing (no glyphs and no shape)");
                // An entry is stored even if some of its fields were refused; the good ones still
                // count.
                t.entries[it.key()] = p;
            }
        }
        if (auto pats = doc.find("patterns"); pats != doc.end() && pats->is_array()) {
            for (size_t i = 0; i < pats->size(); ++i) {
                const Json& j = (*pats)[i];
                std::string place = "patterns[" + std::to_string(i) + "]";
                if (!j.is_object() || !j.contains("match") || !j["match"].is_string() || !j.contains("as") ||
                    !j["as"].is_string()) {
                    t.problems.push_back(place + ": a pattern needs \"match\" and \"as\" texts");
                    continue;
                }
                Pattern pat;
                pat.match = j["match"].get<std::string>();
                pat.as = j["as"].get<std::string>();
                if (auto of = j.find("of"); of != j.end() && of->is_string()) pat.of = of->get<std::string>();
                size_t stars = 0;
                for (char c : pat.match) stars += c == '*';
                // find splits the match at its star into one prefix and one suffix, so it relies
                // on there being exactly one.
                if (stars != 1) {
                    t.problems.push_back(place + ".match: needs exactly one '*', found '" + pat.match + "'");
                    continue;
                }
                // The fields stay as JSON because they are applied anew to a copy of the base for
                // each name that matches.
                pat.fields = Json::object();
                for (auto it = j.begin(); it != j.end(); ++it)
                    if (it.key() != "match" && it.key() != "as" && it.key() != "of") pat.fields[it.key()] = it.value();
                // Check the fields once, on a blank picture.
                Picture probe;
                apply(pat.fields, probe, place, t.problems, true);
                t.patterns.push_back(std::move(pat));
            }
        }
    } else if (t.problems.empty()) {
        t.problems.push_back("expected {\"pictures\": {...}, \"patterns\": [...]}");
    }
    for (const auto& p : t.problems) Log::Warning(std::string("picture table ") + Pictures::kFile + ".json: " + p);
}

Table& loaded() { return table().Get(readTable); }

// Exact entries win over patterns, and the first pattern that leads to a picture wins over later
// ones. With match "btn_*_off" and as "btn_*", the name "btn_play_off" gives the part "play" and
// the target "btn_play", which is looked up the same way.
PicturePtr find(Table& t, const std::string& name, int depth) {
    if (auto it = t.entries.find(name); it != t.entries.end()) return it->second;
    // Allows a chain of up to five patterns; the entry lookup above still runs at the depth where
    // this stops.
    if (depth > 4) return nullptr;  // a pattern that points back at itself
    for (const auto& pat : t.patterns) {
        size_t star = pat.match.find('*');
        std::string prefix = pat.match.substr(0, star), suffix = pat.match.substr(star + 1);
        // The star must stand for at least one character. This also keeps prefix and suffix from
        // overlapping and the length of part from wrapping below zero.
        if (name.size() <= prefix.size() + suffix.size()) continue;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        std::string part = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        std::string target = pat.as;
        // Without a star in as, each matching name leads to the same target.
        if (size_t at = target.find('*'); at != std::string::npos) target.replace(at, 1, part);
        PicturePtr base = find(t, target, depth + 1);
        // A missing base or one of the wrong kind does not end the search; later patterns get
        // their turn.
        if (!base || (!pat.of.empty() && base->kind != pat.of)) continue;
        // The base is shared with the table, so the fields go onto a copy. The copy keeps the
        // base's entry name.
        auto p = std::make_shared<Picture>(*base);
        std::vector<std::string> ignored;  // already reported when the table was read
        apply(pat.fields, *p, "", ignored, true);
        return p;
    }
    return nullptr;
}

// Reads one code point at i and moves i past it, by at least one byte, which lets the loops that
// call it finish on broken text too.
uint32_t decode(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow. For E2 82 AC it is two, and the low bits 2, 2 and
    // 2C join to U+20AC.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {  // a broken sequence: one byte, one replacement
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += extra + 1;
    return cp;
}

}  // namespace

std::string Picture::glyphText() const {
    std::string s;
    for (const auto& g : glyphs) s += g;
    return s;
}

PicturePtr Pictures::Find(const std::string& name) {
    auto& t = loaded();
    if (auto it = t.found.find(name); it != t.found.end()) return it->second;
    PicturePtr p = find(t, name, 0);
    // Misses are stored too, so an unknown name runs through the patterns only once.
    t.found[name] = p;
    return p;
}

const std::vector<std::string>& Pictures::Shapes() {
    static const std::vector<std::string> shapes = {"none", "square", "round", "circle", "ring", "frame", "arrow",
                                                    "planks", "packet"};
    return shapes;
}

std::vector<std::string> Pictures::EntryNames() {
    std::vector<std::string> names;
    for (const auto& [name, p] : loaded().entries) names.push_back(name);
    return names;
}

std::vector<std::string> Pictures::Problems() { return loaded().problems; }

void Pictures::SetTextSource(std::function<std::string(const std::string&)> source) {
    textSource() = std::move(source);
}

std::string Pictures::LabelText(const Picture& picture) {
    // An entry without a label and a missing source both give an empty text, for which Render
    // reserves no label band.
    if (picture.label.empty() || !textSource()) return "";
    return textSource()(picture.label);
}

void Pictures::Clear() { table().Clear(); }

std::vector<uint32_t> Pictures::CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(decode(s, i));
    return out;
}

// Groups code points that show as one emoji: a thumb and its skin tone make one glyph, and four
// regional indicators make two flags.
std::vector<std::string> Pictures::SplitGlyphs(const std::string& s) {
    std::vector<std::string> out;
    bool joinNext = false;   // the last code point was a zero-width joiner
    bool openFlag = false;   // one regional indicator waits for its pair
    for (size_t i = 0; i < s.size();) {
        size_t start = i;
        uint32_t cp = decode(s, i);
        std::string bytes = s.substr(start, i - start);
        // These attach to what precedes them: variation selectors, skin tones, the enclosing
        // keycap, tag characters and the zero-width joiner.
        bool extender = cp == 0xFE0F || cp == 0xFE0E || (cp >= 0x1F3FB && cp <= 0x1F3FF) || cp == 0x20E3 ||
                        (cp >= 0xE0020 && cp <= 0xE007F) || cp == 0x200D;
        bool regional = cp >= 0x1F1E6 && cp <= 0x1F1FF;
        // An extender at the very start has nothing to attach to and becomes a glyph of its own.
        if (!out.empty() && (extender || joinNext || (regional && openFlag))) {
            out.back() += bytes;
            // The second indicator completes a flag, so a third one starts the next.
            openFlag = false;
        } else {
            out.push_back(bytes);
            openFlag = regional;
        }
        joinNext = cp == 0x200D;
    }
    return out;
}

}  // namespace engine
