#pragma once
// The one way the game reads and writes XML (pugixml underneath, kept out of
// this header): document type declarations are refused and no entity but the
// five predefined ones and character references is known, so outside text can
// never pull in files or expand itself.
//
// Parse gives a plain element tree (for tables of their own form, such as the
// text tables); Write turns one back into a document.
//
// ReadAsJson turns an element tree into the JSON form of a reflected type,
// guided by that type's schema (engine::schema_of): one child element per
// field, named as the field; a list as an element holding one child element per
// entry (whatever the entries' element name); a row as an element holding its
// own fields. Elements that are missing, or marked xsi:nil, give no member.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/JsonFields.h"

namespace engine {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // the element's own text (of its first text child)
    std::vector<XmlElement> children;

    // The first child of that name; nullptr when there is none.
    const XmlElement* Child(const std::string& childName) const;
    // The attribute's value; nothing when the element lacks it.
    std::optional<std::string> Attribute(const std::string& attributeName) const;
    // The text of the first child of that name; "" when there is none.
    std::string ChildText(const std::string& childName) const;
    // Appends a child and returns it.
    XmlElement& Add(std::string childName, std::string childText = "");
};

class Xml {
public:
    // The root element of a whole document; nothing (with the reason in error)
    // when the text is not one well-formed XML document or declares a DTD.
    static std::optional<XmlElement> Parse(const std::string& text, std::string* error = nullptr);
    // The document of a root element, indented, with an XML declaration.
    static std::string Write(const XmlElement& root);
    // True when the text is not empty and is one well-formed document.
    static bool IsDocument(const std::string& text);
    // Parses text and converts its root element; nothing when it is not XML.
    static std::optional<Json> ReadAsJson(const std::string& text, const Json& schema,
                                          std::string* rootName = nullptr, ReadReport* report = nullptr);
};

}  // namespace engine
