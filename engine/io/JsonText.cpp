#include "engine/io/JsonText.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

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

namespace {

// Builds the value from the parser's events in one pass. The library's own
// builder with a filter callback rescans the open container after every value
// it closes, and its ordered objects look each key up from the start: both
// quadratic in the number of entries. Here a container's entries are appended
// where they belong, and a large object finds its keys through an index.
class Builder {
public:
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit Builder(int limit) : limit_(limit) {}

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
    bool number_float(Json::number_float_t v, const string_t&) { return put(Json(v)); }
    bool string(string_t& v) { return put(Json(std::move(v))); }
    bool binary(binary_t& v) { return put(Json::binary(std::move(v))); }

    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& k) {
        if (skipping_ == 0) open_.back().key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }

    Json& result() { return root_; }
    bool cut() const { return cut_; }
    const std::string& error() const { return error_; }

private:
    // An open container: where it lives, and for an object the key of the
    // value that comes next and, once it is large, where each key stands.
    struct Open {
        Json* value;
        string_t key;
        std::unordered_map<string_t, size_t> index;
    };
    static constexpr size_t kIndexFrom = 16;

    // Where the next value goes: the root, the end of the open array, or the
    // open object's member of the pending key (the first one of that name:
    // a repeated key takes the later value, as the library's reader does).
    Json& slot() {
        if (open_.empty()) return root_;
        Open& o = open_.back();
        if (o.value->is_array()) {
            auto& a = o.value->get_ref<Json::array_t&>();
            a.emplace_back();
            return a.back();
        }
        // Appended past the map's own look-up, which would search every key.
        auto& members = static_cast<Json::object_t::Container&>(o.value->get_ref<Json::object_t&>());
        if (members.size() < kIndexFrom) {
            for (auto& member : members)
                if (member.first == o.key) return member.second;
        } else {
            if (o.index.empty())
                for (size_t i = 0; i < members.size(); ++i) o.index.emplace(members[i].first, i);
            auto [it, added] = o.index.emplace(o.key, members.size());
            if (!added) return members[it->second].second;
        }
        members.emplace_back(std::move(o.key), nullptr);
        return members.back().second;
    }

    bool put(Json&& v) {
        if (skipping_ == 0) slot() = std::move(v);
        return true;
    }

    bool open(Json::value_t kind) {
        // Everything from the first container at the limit down is left out.
        if (skipping_ > 0 || static_cast<int>(open_.size()) >= limit_) {
            ++skipping_;
            cut_ = true;
            return true;
        }
        Json& place = slot();
        place = Json(kind);
        open_.push_back(Open{&place, {}, {}});
        return true;
    }

    bool close() {
        if (skipping_ > 0) --skipping_;
        else open_.pop_back();
        return true;
    }

    const int limit_;
    Json root_;
    std::vector<Open> open_;
    int skipping_ = 0;
    bool cut_ = false;
    std::string error_;
};

}  // namespace

std::optional<Json> ParseJson(const std::string& text, std::string* error, const JsonParseOptions& options,
                              bool* cut) {
    const int limit = options.maxDepth;
    Builder builder(limit);
    // The parser keeps its own stack on the heap; the builder keeps none of
    // what starts below the limit.
    if (!Json::sax_parse(text, &builder)) {
        if (error) *error = builder.error();
        return std::nullopt;
    }
    if (cut) *cut = builder.cut();
    if (builder.cut() && !options.cutDeeper) {
        if (error) *error = "nested deeper than " + std::to_string(limit) + " levels";
        return std::nullopt;
    }
    return std::move(builder.result());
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
