#pragma once
// XML reading through pugixml, with document type declarations refused and no
// entity but the five predefined ones and character references: outside text
// can never pull in files or expand itself.
//
// ReadAsJson turns an element tree into the JSON form of a reflected type,
// guided by that type's schema (engine::schema_of): one child element per
// field, named as the field; a list as an element holding one child element per
// entry (whatever the entries' element name); a row as an element holding its
// own fields. Elements that are missing, or marked xsi:nil, give no member.
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "engine/io/JsonFields.h"

namespace engine {

class Xml {
public:
    // Parses a whole document; false (with the reason in error) when the text is
    // not one well-formed XML document with a root element, or declares a DTD.
    static bool Load(const std::string& text, pugi::xml_document& doc, std::string* error = nullptr);
    // True when the text is not empty and is one well-formed document.
    static bool IsDocument(const std::string& text);
    // The JSON form of an element, following the schema's members and kinds.
    static Json ElementToJson(const pugi::xml_node& element, const Json& schema, const std::string& place,
                              ReadReport* report);
    // Parses text and converts its root element; nothing when it is not XML.
    static std::optional<Json> ReadAsJson(const std::string& text, const Json& schema,
                                          std::string* rootName = nullptr, ReadReport* report = nullptr);
};

}  // namespace engine
