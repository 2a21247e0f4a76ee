/*
 * Turns room messages into JSON and back, and builds and takes apart the topics they travel on.
 * Outgoing data passes through the Encode functions to Dump. Incoming text passes through Parse,
 * which bounds its size and depth, and then through the Decode functions, which check types,
 * ranges and names and return false at the first thing that does not fit. A decoder that returns
 * false may have filled part of its output, so the result counts only after true. The functions
 * share no state.
 */
#include "engine/net/RoomProtocol.h"

#include <cmath>
#include <cstdio>

#include "engine/io/JsonText.h"

namespace engine::net::RoomProtocol {

namespace {
// Messages are flat; a deeper one is not ours.
constexpr int kMessageDepth = 8;

bool finite(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Needs exactly n numbers; on false, the first elements of out may already be written.
bool floats(const Json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!finite(j[i])) return false;
        double d = j[i].get<double>();
        // Just under the largest float, about 3.4e38, so the cast cannot overflow: 1e39 is a
        // finite double but is refused.
        if (std::fabs(d) > 3.0e38) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// A whole number that fits 64 signed bits.
bool integer(const Json& j, int64_t& out) {
    // Goes by how the number is stored, so 2.0 is refused although its value is whole.
    if (!j.is_number_integer()) return false;
    // Without this, 9223372036854775808 would turn negative in the signed result.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
    out = j.get<int64_t>();
    return true;
}

// 64-bit FNV-1a. The running hash comes in as h, so several strings can be chained into one
// result; the multiplication wraps, which is defined for unsigned types. The unsigned char
// matters: a byte above 127 would otherwise be sign-extended on some platforms and give a
// different key there.
uint64_t fnv1a(const std::string& s, uint64_t h) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}
}  // namespace

std::string RoomKey(const std::string& app, const std::string& version, const std::string& room) {
    // Lengths go in too, so that ("ab", "c") and ("a", "bc") differ.
    uint64_t h = 14695981039346656037ULL;
    // With room "x", ("ab", "c") is hashed as "2:ab1:c1:x" and ("a", "bc") as "1:a2:bc1:x".
    for (const std::string* part : {&app, &version, &room}) {
        h = fnv1a(std::to_string(part->size()) + ":", h);
        h = fnv1a(*part, h);
    }
    // Sixteen hex digits and the terminator. Zero padding keeps the length fixed, and hex holds no
    // slash, so the key fills exactly one topic level.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Topics under "park/c/" carry the client's id as their third level, which is where SenderOf
// looks; ClientInbox starts differently, so SenderOf gives "" for it.
std::string KeeperInbox(const std::string& id) { return "park/c/" + id + "/k"; }
std::string ClientInbox(const std::string& id) { return "park/k/" + id; }
std::string RoomEvents(const std::string& id, const std::string& key) { return "park/c/" + id + "/r/" + key; }

namespace {
// Splits at each slash and keeps empty levels: "a//b" gives "a", "" and "b". An empty topic gives
// one empty level, so the result has at least one element.
std::vector<std::string> levels(const std::string& topic) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t slash = topic.find('/', start);
        out.push_back(topic.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}
}  // namespace

// Takes both kinds of client topic: "park/c/ab1/k" and "park/c/ab1/r/00ff" give "ab1". The empty
// result is unambiguous, because a valid id is not empty.
std::string SenderOf(const std::string& topic) {
    auto l = levels(topic);
    if (l.size() < 4 || l[0] != "park" || l[1] != "c" || !IsClientId(l[2])) return "";
    return l[2];
}

// Exactly five levels, so "park/c/ab1/r/00ff" gives "00ff" and an inbox topic gives "".
std::string RoomKeyOf(const std::string& topic) {
    auto l = levels(topic);
    if (l.size() == 5 && l[0] == "park" && l[1] == "c" && l[3] == "r") return l[4];
    return "";
}

// The narrow alphabet keeps out '/', '+' and '#', which have a meaning of their own in MQTT
// topics.
bool IsClientId(const std::string& id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The name is appended to a template path, so slashes and dots are kept out.
bool IsPrefabName(const std::string& name) {
    if (name.empty() || name.size() > kMaxName) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

bool IsName(const std::string& name, bool allowEmpty) {
    if (name.empty()) return allowEmpty;
    // The limit counts bytes, so a name in a script with multi-byte characters may hold fewer of
    // them.
    if (name.size() > kMaxName || !IsValidUtf8(name)) return false;
    // Unsigned, so that the bytes of multi-byte characters, 0x80 and up, do not compare as
    // negative and fail the control character test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::optional<Json> Parse(const std::string& payload, size_t maxBytes) {
    // The size is checked before any parsing, so an oversized payload costs no more than this
    // comparison.
    if (payload.empty() || payload.size() > maxBytes) return std::nullopt;
    JsonParseOptions options;
    options.maxDepth = kMessageDepth;
    auto j = ParseJson(payload, nullptr, options);
    if (!j || !j->is_object()) return std::nullopt;
    return j;
}

std::string Dump(const Json& message) { return DumpJson(message); }

// Each value becomes a pair of tag and content, because JSON alone cannot tell the integer types
// apart: 5 is written as ["i",5] from 32 bits and as ["l",5] from 64. The last branch takes
// whatever type is left, now the quaternion, so a type added to RoomValue needs a branch of its
// own here and in DecodeValue.
Json EncodeValue(const RoomValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return Json::array({"b", v});
            else if constexpr (std::is_same_v<T, int32_t>) return Json::array({"i", v});
            else if constexpr (std::is_same_v<T, int64_t>) return Json::array({"l", v});
            else if constexpr (std::is_same_v<T, std::string>) return Json::array({"s", v});
            else if constexpr (std::is_same_v<T, glm::vec3>) return Json::array({"v", Json::array({v.x, v.y, v.z})});
            else return Json::array({"q", Json::array({v.x, v.y, v.z, v.w})});
        },
        value);
}

// Assigns out only after the content has passed its checks, so a refused value leaves it
// unchanged.
bool DecodeValue(const Json& j, RoomValue& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_string()) return false;
    const std::string& t = j[0].get_ref<const std::string&>();
    const Json& v = j[1];
    if (t == "b") {
        if (!v.is_boolean()) return false;
        out = v.get<bool>();
    } else if (t == "i" || t == "l") {
        int64_t n = 0;
        if (!integer(v, n)) return false;
        if (t == "i") {
            // 3000000000 is refused under "i" but accepted under "l"; it is not wrapped.
            if (n < INT32_MIN || n > INT32_MAX) return false;
            out = static_cast<int32_t>(n);
        } else {
            out = n;
        }
    } else if (t == "s") {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
    } else if (t == "v") {
        float f[3];
        if (!floats(v, 3, f)) return false;
        out = glm::vec3(f[0], f[1], f[2]);
    } else if (t == "q") {
        float f[4];
        if (!floats(v, 4, f)) return false;
        // The message holds x, y, z, w, while this constructor takes w first.
        out = glm::quat(f[3], f[0], f[1], f[2]);
    } else {
        return false;
    }
    return true;
}

Json EncodeValues(const std::vector<RoomValue>& values) {
    Json a = Json::array();
    for (const auto& v : values) a.push_back(EncodeValue(v));
    return a;
}

bool DecodeValues(const Json& j, std::vector<RoomValue>& out) {
    if (!j.is_array()) return false;
    out.clear();
    out.reserve(j.size());
    for (const auto& e : j) {
        RoomValue v;
        // One bad value refuses the whole list; out then still holds the values before it.
        if (!DecodeValue(e, v)) return false;
        out.push_back(std::move(v));
    }
    return true;
}

Json EncodePlayer(const RoomPlayer& p) { return Json{{"actor", p.actor}, {"name", p.name}, {"id", p.id}}; }

// Actors start at 1, since an owner of 0 stands for nobody. The name may be empty, the id may not.
bool DecodePlayer(const Json& j, RoomPlayer& out) {
    return j.is_object() && GetInt(j, "actor", out.actor) && out.actor > 0 && GetString(j, "name", out.name) &&
           IsName(out.name, true) && GetString(j, "id", out.id) && IsClientId(out.id);
}

Json EncodeObject(const RoomObject& o) {
    return Json{{"view", o.view},
                {"prefab", o.prefab},
                {"pos", Json::array({o.position.x, o.position.y, o.position.z})},
                {"rot", Json::array({o.rotation.x, o.rotation.y, o.rotation.z, o.rotation.w})},
                {"group", o.group},
                {"owner", o.owner},
                {"creator", o.creator},
                {"room", o.roomObject}};
}

bool DecodeObject(const Json& j, RoomObject& out) {
    if (!j.is_object()) return false;
    float p[3], r[4];
    // The contains tests come before j["pos"] and j["rot"], because indexing a const object
    // requires the key to be there.
    if (!GetInt(j, "view", out.view) || out.view <= 0 || !GetString(j, "prefab", out.prefab) ||
        !IsPrefabName(out.prefab) || !j.contains("pos") || !floats(j["pos"], 3, p) || !j.contains("rot") ||
        !floats(j["rot"], 4, r) || !GetInt(j, "group", out.group) || out.group < 0 || out.group > kMaxGroup)
        return false;
    out.position = glm::vec3(p[0], p[1], p[2]);
    out.rotation = glm::quat(r[3], r[0], r[1], r[2]);
    // The keeper fills these; a request may leave them out.
    out.owner = 0;
    out.creator = 0;
    out.roomObject = false;
    // A missing field keeps its default, but one that is present with the wrong type refuses the
    // object.
    if (j.contains("owner") && !GetInt(j, "owner", out.owner)) return false;
    if (j.contains("creator") && !GetInt(j, "creator", out.creator)) return false;
    if (j.contains("room") && !GetBool(j, "room", out.roomObject)) return false;
    return out.owner >= 0 && out.creator >= 0;
}

// A stream has its values under "d"; a call has its arguments under "a", with the method and
// target beside them. DecodeEvent reads the same keys, so the two have to change together.
Json EncodeEvent(const RoomEvent& e) {
    if (!e.call) return Json{{"k", "s"}, {"v", e.view}, {"d", EncodeValues(e.values)}};
    return Json{{"k", "c"}, {"v", e.view}, {"m", e.method}, {"t", TargetName(e.target)}, {"a", EncodeValues(e.values)}};
}

// Shaped like an encoded value but with a tag that DecodeValue does not know, so it cannot be
// taken for a value, and decoding without repeats refuses it.
Json RepeatMarker() { return Json::array({"r", 0}); }

namespace {
bool isRepeat(const Json& v) { return v.is_array() && v.size() == 2 && v[0] == "r" && v[1] == 0; }
}  // namespace

bool DecodeEvent(const Json& j, RoomEvent& out, bool repeats) {
    std::string kind;
    out.repeats.clear();
    if (!j.is_object() || !GetString(j, "k", kind) || !GetInt(j, "v", out.view) || out.view <= 0) return false;
    if (kind == "s") {
        out.call = false;
        out.method.clear();
        auto d = j.find("d");
        if (d == j.end() || !d->is_array()) return false;
        if (!repeats) return DecodeValues(*d, out.values);
        out.values.clear();
        for (size_t i = 0; i < d->size(); ++i) {
            RoomValue v;
            // A marker's index is noted and a default value still takes its slot, so later values
            // keep their positions: five, marker, seven gives three values, with index 1 in
            // repeats.
            if (isRepeat((*d)[i])) out.repeats.push_back(i);
            else if (!DecodeValue((*d)[i], v)) return false;
            out.values.push_back(std::move(v));
        }
        return true;
    }
    if (kind != "c") return false;
    out.call = true;
    std::string target;
    auto a = j.find("a");
    // Arguments go through DecodeValues whatever repeats says, so a marker inside a call is
    // refused.
    return GetString(j, "m", out.method) && IsName(out.method, false) && GetString(j, "t", target) &&
           TargetFromName(target, out.target) && a != j.end() && DecodeValues(*a, out.values);
}

bool DecodeEvents(const Json& m, uint64_t& number, std::vector<RoomEvent>& out) {
    out.clear();
    auto e = m.find("e");
    if (!m.is_object() || !GetUInt64(m, "n", number) || e == m.end() || !e->is_array()) return false;
    // Events are decoded in place, so after a failure out has its full size but only the events
    // before the bad one are complete.
    out.resize(e->size());
    for (size_t i = 0; i < e->size(); ++i)
        if (!DecodeEvent((*e)[i], out[i])) return false;
    return true;
}

bool DecodeBatch(const Json& m, std::vector<BatchPart>& out) {
    out.clear();
    int version = 0;
    auto b = m.find("b");
    if (!m.is_object() || !GetInt(m, "v", version) || version != kBatchVersion || b == m.end() || !b->is_array())
        return false;
    // Built aside and moved over at the end, so a refused batch leaves out empty and not half
    // filled.
    std::vector<BatchPart> parts(b->size());
    for (size_t i = 0; i < b->size(); ++i) {
        const Json& p = (*b)[i];
        if (!p.is_object() || !GetInt(p, "a", parts[i].actor) || parts[i].actor <= 0) return false;
        auto e = p.find("e");
        if (e == p.end() || !e->is_array()) return false;
        parts[i].events.resize(e->size());
        for (size_t k = 0; k < e->size(); ++k)
            if (!DecodeEvent((*e)[k], parts[i].events[k], true)) return false;
    }
    out = std::move(parts);
    return true;
}

const char* TargetName(RpcTarget t) {
    switch (t) {
        case RpcTarget::All: return "all";
        case RpcTarget::Others: return "others";
        case RpcTarget::MasterClient: return "master";
    }
    // Reached only by a value outside the enumerators.
    return "others";
}

// Accepts exactly the names TargetName writes; with any other, out stays as it was.
bool TargetFromName(const std::string& name, RpcTarget& out) {
    if (name == "all") out = RpcTarget::All;
    else if (name == "others") out = RpcTarget::Others;
    else if (name == "master") out = RpcTarget::MasterClient;
    else return false;
    return true;
}

bool GetInt(const Json& j, const char* key, int& out) {
    auto it = j.find(key);
    int64_t v = 0;
    // Read as 64 bits first, so 4294967301 is refused and does not wrap to 5.
    if (it == j.end() || !integer(*it, v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool GetUInt64(const Json& j, const char* key, uint64_t& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    // A number built in code from a signed type is stored as signed even when positive, so the
    // sign is tested and not the storage. Without the test, -1 would become 18446744073709551615.
    if (!it->is_number_unsigned() && it->get<int64_t>() < 0) return false;
    out = it->get<uint64_t>();
    return true;
}

bool GetString(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Only true and false count; 0 and 1 are refused.
bool GetBool(const Json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

}  // namespace engine::net::RoomProtocol
