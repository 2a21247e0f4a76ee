#include "data/Pantrel.h"

#include "data/Migration.h"
#include "engine/base/Log.h"
#include "engine/io/JsonText.h"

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

bool PantrelObject::TryInit(const std::string& text, TextForm form, std::string* error,
                            engine::ReadReport* problems) {
    if (text.empty()) return true;
    engine::ReadReport report;
    auto fresh = NewOfSameClass();
    if (form == TextForm::JsonOrXml && MigrateXMLToJson::IsXML(text)) {
        if (!MigrateXMLToJson::Read(*fresh, text, error, &report)) return false;
    } else {
        std::string why;
        auto j = engine::ParseJson(text, &why);
        if (!j || !j->is_object()) {
            if (error) *error = !j ? "not valid JSON: " + why : "not a JSON object";
            return false;
        }
        fresh->FromJson(*j, &report);
    }
    // A list beyond its limit is no saved state the game could have made:
    // none of the text is taken.
    if (!report.refused.empty()) {
        if (error) *error = "beyond its limits (" + report.refused + ")";
        return false;
    }
    // One line for the whole record, however many values were bad; a caller
    // that takes the problems tells them itself.
    if (!report.ok() && !problems)
        engine::Log::Warning(std::string(ClassName()) + ": " + std::to_string(report.count) +
                             (report.count == 1 ? " value" : " values") +
                             " could not be read and keep a new record's (" + report.Summary() + ")");
    AssignFields(*fresh);
    if (problems) problems->take(report);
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

std::string PantrelObject::JsonText() const {
    engine::Json j = ToJson();
    if (engine::HasNonFinite(j)) {
        // A NaN would be written as null and read back as the constructor's
        // value; the last saved value is the better guess.
        std::optional<engine::Json> last;
        if (!savedText.empty() && !MigrateXMLToJson::IsXML(savedText)) last = engine::ParseJson(savedText);
        std::vector<std::string> places;
        engine::ReplaceNonFinite(j, last ? &*last : nullptr, Schema(), &places);
        for (const auto& p : places)
            engine::Log::Warning(std::string(ClassName()) + ": " + p +
                                 " is not a finite number; its last saved value is written");
    }
    return engine::DumpJson(j);
}

std::string PantrelObject::GetJson() {
    json = JsonText();
    return json;
}

std::string PantrelObject::GetHash() const { return std::to_string(code); }

void PantrelObject::RefreshCode() {
    savedText = json;
    code = TextHash(json);
}

bool PantrelObject::Changed() { return GetJson() != savedText; }

}  // namespace Brindle
