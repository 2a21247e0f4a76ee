/*
 * Turns a record into XML text and back, and keeps the text together with its hash. Init runs its
 * checks from cheap to costly and stores the text only once the fields have been read; GetXML
 * writes the fields and stores the result the same way. The static readers and writers below
 * convert single values, and the readers report bad text by returning false.
 */
#include "park/MiniData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/JsonFields.h"

namespace Brindle {

namespace {
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Every "&" starts a predefined entity or a character reference.
bool OnlyKnownReferences(const std::string& text) {
    // The semicolon is part of each name, so "&lt" without one does not match.
    static const char* const known[] = {"lt;", "gt;", "amp;", "quot;", "apos;"};
    for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        const char* rest = text.c_str() + at + 1;
        bool ok = false;
        for (const char* k : known) ok = ok || std::strncmp(rest, k, std::strlen(k)) == 0;
        if (!ok && rest[0] == '#') {
            // For "&#x41;" the scan starts after the x, counts two digits and stops at the
            // semicolon, so it passes; "&#;" has no digits and is refused.
            size_t i = 1;
            const bool hex = rest[1] == 'x';
            if (hex) ++i;
            size_t digits = 0;
            while (rest[i] && (hex ? std::isxdigit(static_cast<unsigned char>(rest[i]))
                                   : std::isdigit(static_cast<unsigned char>(rest[i])))) {
                ++i;
                ++digits;
            }
            ok = digits > 0 && rest[i] == ';';
        }
        if (!ok) return false;
    }
    return true;
}

// Number parsers can skip leading spaces on their own, so outer whitespace and empty text are
// ruled out before parsing.
bool Trimmed(const std::string& t) {
    return !t.empty() && !std::isspace(static_cast<unsigned char>(t.front())) &&
           !std::isspace(static_cast<unsigned char>(t.back()));
}
}  // namespace

// This is 32-bit FNV-1a, byte by byte. The unsigned type makes the multiplication wrap, and the
// result may be negative as an int: empty text gives -2128831035.
int MiniData::HashOf(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool MiniData::Init(const std::string& xml) {
    if (xml.empty()) return false;
    auto refuse = [&](const std::string& why) {
        engine::Log::Warning(std::string(RootName()) + ": refused XML: " + why);
        return false;
    };
    // Size and references are checked on the raw text, before the parser sees it.
    if (xml.size() > kMaxXmlBytes) return refuse("longer than " + std::to_string(kMaxXmlBytes) + " bytes");
    if (!OnlyKnownReferences(xml)) return refuse("an entity reference");
    std::string error;
    auto root = engine::Xml::Parse(xml, &error);
    if (!root) return refuse(error);
    if (root->name != RootName()) return refuse("the root element is '" + root->name + "'");
    if (!ReadFields(*root)) return refuse("a member the record lacks, or an unreadable value");
    // Reached only when every check has passed, so refused text leaves the stored text and code as
    // they were.
    _xml = xml;
    _code = HashOf(xml);
    return true;
}

std::string MiniData::GetXML() {
    engine::XmlElement root;
    root.name = RootName();
    root.attributes = {{"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                       {"xmlns:xsd", "http://www.w3.org/2001/XMLSchema"}};
    WriteFields(root);
    std::string text = engine::Xml::Write(root);
    // The writer's own declaration gives way to the one peers expect.
    if (text.rfind("<?xml", 0) == 0) {
        const size_t end = text.find("?>");
        if (end != std::string::npos) text = text.substr(end + 2);
        if (!text.empty() && text[0] == '\n') text.erase(0, 1);
    }
    _xml = std::string(kDeclaration) + "\n" + text;
    // The hash covers the declaration and the newline too, so Init on the same string arrives at
    // the same code.
    _code = HashOf(_xml);
    return _xml;
}

std::string MiniData::FloatText(float v) {
    char buf[32];
    // Without a precision to_chars writes the shortest text that reads back as the same float,
    // whatever the locale: 0.1f becomes "0.1".
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void MiniData::WriteVector(engine::XmlElement& parent, const char* name, const glm::vec3& v) {
    engine::XmlElement& e = parent.Add(name);
    e.Add("x", FloatText(v.x));
    e.Add("y", FloatText(v.y));
    e.Add("z", FloatText(v.z));
}

bool MiniData::ReadVector(const engine::XmlElement& e, glm::vec3& out) {
    // Working on a copy keeps out untouched on failure. An axis that is absent keeps its old
    // value: reading only x = 1 into (4, 5, 6) gives (1, 5, 6).
    glm::vec3 v = out;
    for (const auto& c : e.children) {
        const int axis = c.name == "x" ? 0 : c.name == "y" ? 1 : c.name == "z" ? 2 : -1;
        if (axis < 0 || !Trimmed(c.text)) return false;
        char* end = nullptr;
        const double d = std::strtod(c.text.c_str(), &end);
        // A leftover character means the text was not wholly a number, as in "1.5m".
        if (*end || !engine::FiniteIn<float>(d)) return false;
        v[axis] = static_cast<float>(d);
    }
    out = v;
    return true;
}

bool MiniData::ReadInt(const engine::XmlElement& e, int& out) {
    if (!Trimmed(e.text) || !e.children.empty()) return false;
    int v = 0;
    auto r = std::from_chars(e.text.data(), e.text.data() + e.text.size(), v);
    // The whole text must be used up: "12a" stops at the letter and is refused, as is a number too
    // large for an int; out then keeps its value.
    if (r.ec != std::errc() || r.ptr != e.text.data() + e.text.size()) return false;
    out = v;
    return true;
}

// The match is exact, so "True" or a value with a space around it is refused.
bool MiniData::ReadBool(const engine::XmlElement& e, bool& out) {
    if (e.text == "true" || e.text == "1") out = true;
    else if (e.text == "false" || e.text == "0") out = false;
    else return false;
    return e.children.empty();
}

}  // namespace Brindle
