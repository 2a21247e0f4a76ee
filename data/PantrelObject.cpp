#include "data/Pantrel.h"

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

void PantrelObject::Init(const std::string& text) {
    if (text.empty()) return;
    auto fresh = NewOfSameClass();
    engine::Json j = engine::Json::parse(text, nullptr, false);
    if (!j.is_discarded()) fresh->FromJson(j, nullptr);
    AssignFields(*fresh);
    json = text;
    code = TextHash(json);
}

std::string PantrelObject::GetJson() {
    json = ToJson().dump();
    return json;
}

std::string PantrelObject::GetHash() const { return std::to_string(code); }
void PantrelObject::RefreshCode() { code = TextHash(json); }
bool PantrelObject::Changed() { return std::to_string(TextHash(GetJson())) != GetHash(); }

}  // namespace Brindle
