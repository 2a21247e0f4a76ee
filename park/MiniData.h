#pragma once
// Base of the park events' small records (a pumpkin, a seasonal creature's
// shared state): each keeps the XML text it was last read from or written to,
// and that text's hash. A record's XML form is the one a peer's stream carries,
// so reading it is strict: at most 1 KB, no document type, no entity but the
// five predefined ones and character references, the record's own root and
// no member the record lacks. A refused text leaves the record as it was.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/io/Xml.h"

namespace Brindle {

class MiniData {
public:
    static constexpr size_t kMaxXmlBytes = 1024;

    virtual ~MiniData() = default;

    // Reads every field from the text; false (nothing changed) when the text
    // is empty or refused.
    bool Init(const std::string& xml);
    // The record's public fields as an XML document declared "utf-8"; kept as _xml.
    std::string GetXML();

    const std::string& Xml() const { return _xml; }
    int Code() const { return _code; }

    // The hash kept as _code (FNV-1a, the same on every machine).
    static int HashOf(const std::string& text);

protected:
    virtual const char* RootName() const = 0;
    virtual void WriteFields(engine::XmlElement& root) const = 0;
    // Reads the fields from the root's children into the record, all or
    // nothing: false when a child names no field or a value is unreadable.
    virtual bool ReadFields(const engine::XmlElement& root) = 0;

    // The standard forms of the field types.
    static std::string FloatText(float v);
    static void WriteVector(engine::XmlElement& parent, const char* name, const glm::vec3& v);
    static bool ReadVector(const engine::XmlElement& e, glm::vec3& out);
    static bool ReadInt(const engine::XmlElement& e, int& out);
    static bool ReadBool(const engine::XmlElement& e, bool& out);

    std::string _xml;
    int _code = 0;
};

}  // namespace Brindle
