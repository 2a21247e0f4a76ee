/*
 * Converts between XML text and either plain XmlElement trees or schema-shaped JSON, with pugixml
 * underneath. Parse, IsDocument and ReadAsJson all start at load, which parses the text and
 * applies the refusals. ReadAsJson then walks the schema and the XML side by side, so the schema
 * decides which elements are read and as what kind. A value that cannot be read does not stop the
 * walk: it becomes null and is reported under a place such as "items[2].count". Results are
 * copies, since pugixml nodes die with their document.
 */
#include "engine/io/Xml.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <pugixml.hpp>

#include "engine/io/JsonText.h"

namespace engine {

namespace {

// Compares the name after the prefix, so "xsi:nil", "i:nil" and plain "nil" all count. The value
// must be exactly "true"; "1" does not mark an element as nil.
bool isNil(const pugi::xml_node& n) {
    for (auto a : n.attributes()) {
        const char* name = a.name();
        const char* colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, "nil") == 0 && std::strcmp(a.value(), "true") == 0) return true;
    }
    return false;
}

std::string trimmed(const char* s) {
    std::string t = s;
    size_t b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = t.find_last_not_of(" \t\r\n");
    return t.substr(b, e - b + 1);
}

// The value of a leaf element as the kind the schema asks for; null when unreadable.
Json leaf(const pugi::xml_node& n, const Json& schema, const std::string& place, ReadReport* report) {
    // An element without text gives "", which is a valid value for a text field but unreadable for
    // a number or boolean.
    std::string text = n.text().get();
    auto bad = [&](const char* want) {
        if (report) report->add(place, std::string("expected ") + want + ", found '" + text + "'");
        return Json();
    };
    if (schema.is_string()) {
        // The parser takes bytes as they come; a text that is not UTF-8 is
        // read with the bad bytes replaced, and reported, so its record is
        // known to be read only in part.
        if (IsValidUtf8(text)) return Json(text);
        if (report) report->add(place, "text that is not UTF-8 (bad bytes replaced)");
        return Json(ValidUtf8(text));
    }
    // Only the kinds below ignore surrounding whitespace; text fields above keep theirs.
    std::string t = trimmed(text.c_str());
    if (schema.is_boolean()) {
        if (t == "true" || t == "1") return Json(true);
        if (t == "false" || t == "0") return Json(false);
        return bad("a boolean");
    }
    // Has to come before is_number, which is true for integers too and would let "2.5" into an
    // integer field.
    if (schema.is_number_integer()) {
        if (t.empty()) return bad("an integer");
        // strtoll reports overflow only through errno and does not clear an older value, so it is
        // reset here. "12x" is caught by end instead, which stops at the "x".
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(t.c_str(), &end, 10);
        if (errno != 0 || !end || *end != '\0') return bad("an integer");
        return Json(static_cast<int64_t>(v));
    }
    if (schema.is_number()) {
        if (t.empty()) return bad("a number");
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        // strtod accepts "inf" and "nan" and turns "1e999" into infinity; JSON has no form for
        // these, so they are refused.
        if (!end || *end != '\0' || !std::isfinite(v)) return bad("a finite number");
        return Json(v);
    }
    // A schema value of another kind, such as null, names nothing to convert to, so the text is
    // dropped without a report.
    return Json();
}

// Parses text into doc and fills error, when given, with the reason for a refusal. After false,
// doc may hold a partly parsed tree and must not be read.
bool load(const std::string& text, pugi::xml_document& doc, std::string* error) {
    if (text.empty()) {
        if (error) *error = "empty text";
        return false;
    }
    // The doctype is parsed only to be seen and refused; pugixml never expands
    // entities beyond the predefined ones.
    unsigned options = (pugi::parse_default | pugi::parse_doctype) & ~pugi::parse_pi;
    // The encoding is fixed, so one named in the XML declaration has no effect on how the bytes
    // are read.
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!r) {
        if (error) *error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return false;
    }
    for (auto n : doc.children())
        if (n.type() == pugi::node_doctype) {
            if (error) *error = "document type declarations are not accepted";
            return false;
        }
    if (!doc.document_element()) {
        if (error) *error = "no root element";
        return false;
    }
    return true;
}

// The JSON form of an element, following the schema's members and kinds.
Json elementToJson(const pugi::xml_node& element, const Json& schema, const std::string& place, ReadReport* report) {
    if (isNil(element)) return Json();
    if (schema.is_object()) {
        Json obj = Json::object();
        // Elements the schema does not know are passed over without a report, and of several
        // children with the same name only the first is read.
        for (auto it = schema.begin(); it != schema.end(); ++it) {
            pugi::xml_node child = element.child(it.key().c_str());
            if (!child) continue;
            Json v = elementToJson(child, it.value(), place.empty() ? it.key() : place + "." + it.key(), report);
            // Nil and unreadable fields are left out like missing ones; only the report tells them
            // apart.
            if (!v.is_null()) obj[it.key()] = std::move(v);
        }
        return obj;
    }
    if (schema.is_array()) {
        Json arr = Json::array();
        // The first entry of a schema's array is the pattern for every entry; an empty array means
        // entries are read as text.
        const Json entry = schema.empty() ? Json("") : schema[0];
        size_t i = 0;
        for (auto child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            // A null entry stays in the array, unlike a null member above, so indexes still match
            // the XML and the reported places. Comments between entries do not count towards i.
            Json v = elementToJson(child, entry, place + "[" + std::to_string(i++) + "]", report);
            arr.push_back(std::move(v));
        }
        return arr;
    }
    return leaf(element, schema, place, report);
}

XmlElement toElement(const pugi::xml_node& n) {
    XmlElement e;
    e.name = n.name();
    for (auto a : n.attributes()) e.attributes.emplace_back(a.name(), a.value());
    e.text = n.text().get();
    for (auto c : n.children())
        if (c.type() == pugi::node_element) e.children.push_back(toElement(c));
    return e;
}

void fromElement(const XmlElement& e, pugi::xml_node out) {
    for (const auto& [name, value] : e.attributes) out.append_attribute(name.c_str()).set_value(value.c_str());
    // Written before the children, so it is the element's first text child, the one toElement
    // reads back.
    if (!e.text.empty()) out.text().set(e.text.c_str());
    for (const auto& c : e.children) fromElement(c, out.append_child(c.name.c_str()));
}

}  // namespace

const XmlElement* XmlElement::Child(const std::string& childName) const {
    for (const auto& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

std::optional<std::string> XmlElement::Attribute(const std::string& attributeName) const {
    for (const auto& [name, value] : attributes)
        if (name == attributeName) return value;
    return std::nullopt;
}

std::string XmlElement::ChildText(const std::string& childName) const {
    const XmlElement* c = Child(childName);
    return c ? c->text : "";
}

XmlElement& XmlElement::Add(std::string childName, std::string childText) {
    XmlElement c;
    c.name = std::move(childName);
    c.text = std::move(childText);
    children.push_back(std::move(c));
    // The reference holds only until the next Add on the same element, which may move the children
    // in memory.
    return children.back();
}

std::optional<XmlElement> Xml::Parse(const std::string& text, std::string* error) {
    pugi::xml_document doc;
    if (!load(text, doc, error)) return std::nullopt;
    return toElement(doc.document_element());
}

std::string Xml::Write(const XmlElement& root) {
    pugi::xml_document doc;
    fromElement(root, doc.append_child(root.name.c_str()));
    std::ostringstream out;
    // Indents by two spaces; save writes the XML declaration itself, as doc has none of its own.
    doc.save(out, "  ");
    return out.str();
}

bool Xml::IsDocument(const std::string& text) {
    pugi::xml_document doc;
    return load(text, doc, nullptr);
}

std::optional<Json> Xml::ReadAsJson(const std::string& text, const Json& schema, std::string* rootName,
                                    ReadReport* report) {
    pugi::xml_document doc;
    if (!load(text, doc, nullptr)) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (rootName) *rootName = root.name();
    // The place starts empty, so top-level fields are reported as "name" rather than ".name".
    return elementToJson(root, schema, "", report);
}

}  // namespace engine
