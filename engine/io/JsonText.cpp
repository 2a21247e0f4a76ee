#include "engine/io/JsonText.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The length of the valid UTF-8 sequence starting at s[i], or 0 when none starts there.
size_t sequenceAt(const std::string& s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;       // no overlong forms
        else if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        else if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

bool IsValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(const std::string& text) {
    if (IsValidUtf8(text)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceAt(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

std::optional<Json> ParseJson(const std::string& text, std::string* error, const JsonParseOptions& options,
                              bool* cut) {
    bool deeper = false;
    const int limit = options.maxDepth;
    // The parser itself keeps its own stack on the heap; the callback leaves out
    // every container that starts below the limit, and so everything in it.
    Json::parser_callback_t keep = [&](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= limit) {
            deeper = true;
            return false;
        }
        return true;
    };
    Json value;
    try {
        value = Json::parse(text, keep);
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (cut) *cut = deeper;
    if (deeper && !options.cutDeeper) {
        if (error) *error = "nested deeper than " + std::to_string(limit) + " levels";
        return std::nullopt;
    }
    if (value.is_discarded()) {
        if (error) *error = "nested deeper than " + std::to_string(limit) + " levels";
        return std::nullopt;
    }
    return value;
}

std::string DumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool HasNonFinite(const Json& v) {
    if (v.is_number_float()) return !std::isfinite(v.get<double>());
    if (v.is_structured())
        for (const auto& e : v)
            if (HasNonFinite(e)) return true;
    return false;
}

namespace {

bool finiteNumber(const Json* j) { return j && j->is_number() && std::isfinite(j->get<double>()); }

bool replaceNonFinite(Json& v, const Json* last, const Json* shape, const std::string& place,
                      std::vector<std::string>* places) {
    bool any = false;
    if (v.is_number_float()) {
        if (std::isfinite(v.get<double>())) return false;
        v = finiteNumber(last) ? *last : finiteNumber(shape) ? *shape : Json(0.0);
        if (places) places->push_back(place.empty() ? "(root)" : place);
        return true;
    }
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const Json* l = last && last->is_object() && last->contains(it.key()) ? &(*last)[it.key()] : nullptr;
            const Json* s = shape && shape->is_object() && shape->contains(it.key()) ? &(*shape)[it.key()] : nullptr;
            any = replaceNonFinite(it.value(), l, s, place.empty() ? it.key() : place + "." + it.key(), places) || any;
        }
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i) {
            const Json* l = last && last->is_array() && i < last->size() ? &(*last)[i] : nullptr;
            const Json* s = shape && shape->is_array() && !shape->empty() ? &(*shape)[0] : nullptr;
            any = replaceNonFinite(v[i], l, s, place + "[" + std::to_string(i) + "]", places) || any;
        }
    }
    return any;
}

}  // namespace

bool ReplaceNonFinite(Json& value, const Json* last, const Json& shape, std::vector<std::string>* places) {
    if (!HasNonFinite(value)) return false;
    return replaceNonFinite(value, last, &shape, "", places);
}

int JsonDepth(const Json& value, int limit) {
    if (!value.is_structured()) return 0;
    if (limit <= 0) return 1;
    int deepest = 0;
    for (const auto& e : value) {
        deepest = std::max(deepest, JsonDepth(e, limit - 1));
        if (deepest >= limit) break;
    }
    return deepest + 1;
}

}  // namespace engine
