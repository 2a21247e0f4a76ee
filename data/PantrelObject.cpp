#include "data/Pantrel.h"

#include "data/Migration.h"
#include "engine/base/Log.h"

namespace Brindle {

int32_t TextHash(const std::string& text) {
    // FNV-1a: deterministic, and the mark never leaves memory.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

void PantrelObject::markRead(const std::string& text) {
    json = text;
    savedText = text;
    code = TextHash(text);
}

bool PantrelObject::TryInit(const std::string& text, TextForm form, std::string* error) {
    if (text.empty()) return true;
    if (form == TextForm::JsonOrXml && MigrateXMLToJson::IsXML(text)) {
        if (!MigrateXMLToJson::Init(*this, text, error)) return false;
        markRead(text);
        return true;
    }
    engine::Json j = engine::Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
        return false;
    }
    auto fresh = NewOfSameClass();
    engine::ReadReport report;
    fresh->FromJson(j, &report);
    for (const auto& e : report.errors) engine::Log::Warning(std::string(ClassName()) + ": " + e);
    AssignFields(*fresh);
    markRead(text);
    return true;
}

void PantrelObject::Init(const std::string& text) {
    std::string error;
    if (!TryInit(text, TextForm::JsonOrXml, &error))
        engine::Log::Warning(std::string(ClassName()) + ": unreadable text left unread (" + error + ")");
}

void PantrelObject::InitJson(const std::string& text) {
    std::string error;
    if (!TryInit(text, TextForm::JsonOnly, &error))
        engine::Log::Warning(std::string(ClassName()) + ": unreadable text left unread (" + error + ")");
}

std::string PantrelObject::GetJson() {
    json = ToJson().dump();
    return json;
}

std::string PantrelObject::GetHash() const { return std::to_string(code); }

void PantrelObject::RefreshCode() {
    savedText = json;
    code = TextHash(json);
}

bool PantrelObject::Changed() { return GetJson() != savedText; }

}  // namespace Brindle
