/*
 * Reads and changes JSON trees by path, prepares values for storing, runs ordered queries and
 * makes keys that sort by time. NodeAt and SetAt number list entries by the same rule, so a path
 * that reads an entry also writes it. ResolveServerValues has to run before ValidKeys, which
 * refuses the "." in ".sv". Only PushKeys keeps state between calls.
 */
#include "services/cloud/Tree.h"

#include <algorithm>
#include <random>

#include "engine/io/JsonText.h"

namespace farmcloud {

// The depth counts the top key itself, so 2 means Save/x and 3 means Score/x/y. 0 means no rule,
// for which Storage::RowLevel has its own default.
int RuleDepth(const std::string& top) {
    if (top == "UserInfo" || top == "Save" || top == "Facebook" || top == "Private" || top == "BossData") return 2;
    if (top == "Score" || top == "Gift") return 3;
    return 0;
}

// The limit of 768 is in bytes, not characters. With unsigned bytes, the parts of multi-byte
// characters are above 0x7f and pass the control character test.
bool ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 768 || !engine::IsValidUtf8(key)) return false;
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7f || c == '.' || c == '$' || c == '#' || c == '[' || c == ']' || c == '/')
            return false;
    return true;
}

std::string JoinPath(const Path& path) {
    std::string out;
    for (const auto& k : path) out += (out.empty() ? "" : "/") + k;
    return out;
}

namespace {
// A list's place by its key ("0", "1", ...), as the database numbers a list's entries.
std::optional<size_t> indexOf(const std::string& key) {
    // Refuses leading zeros, so that "01" and "1" do not name the same entry. At most nine digits
    // keeps n within even a 32-bit size_t.
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
    size_t n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    return n;
}
}  // namespace

// A missing node comes back as a reference to one shared null, so it looks the same as a stored
// null. Otherwise the reference points into the tree and holds only until the tree changes.
const Json& NodeAt(const Json& tree, const Path& path) {
    static const Json none;
    const Json* at = &tree;
    for (const auto& k : path) {
        if (at->is_array()) {
            auto i = indexOf(k);
            if (!i || *i >= at->size()) return none;
            at = &(*at)[*i];
            continue;
        }
        if (!at->is_object()) return none;
        auto it = at->find(k);
        if (it == at->end()) return none;
        at = &*it;
    }
    return *at;
}

namespace {
// Goes down one key per call and prunes objects on the way back up: setting a/b to null in
// {"a":{"b":1}} erases b, then the now empty a. `value` is moved from at the end of the path.
void setAt(Json& node, const Path& path, size_t i, Json& value) {
    if (i == path.size()) {
        node = std::move(value);
        return;
    }
    if (node.is_array()) {
        auto index = indexOf(path[i]);
        // An entry set to null stays in the list as null, so those after it keep their numbers.
        if (index && *index < node.size()) {
            setAt(node[*index], path, i + 1, value);
            return;
        }
        // In a list of two, "2" appends, while "5" or "name" goes on to turn the list into an
        // object with the keys "0" and "1".
        if (index && *index == node.size() && !value.is_null()) {
            node.push_back(Json());
            setAt(node.back(), path, i + 1, value);
            return;
        }
        // Any other key makes the list an object of its numbered entries.
        Json object = Json::object();
        for (size_t n = 0; n < node.size(); ++n)
            if (!node[n].is_null()) object[std::to_string(n)] = node[n];
        node = std::move(object);
    }
    // A plain value in the way gives place to an object when something is written below it, but a
    // removal leaves it alone.
    if (!node.is_object()) {
        if (value.is_null()) return;  // nothing there to remove
        node = Json::object();
    }
    // Creates a null child when the key is missing; the check after the call erases it again if
    // nothing was put there.
    Json& child = node[path[i]];
    setAt(child, path, i + 1, value);
    if (child.is_null() || (child.is_object() && child.empty())) node.erase(path[i]);
}
}  // namespace

void SetAt(Json& tree, const Path& path, Json value) {
    setAt(tree, path, 0, value);
    // Removing the root leaves an empty object, so the tree never becomes null.
    if (tree.is_null()) tree = Json::object();
}

// Replaces each {".sv": "timestamp"} at any depth with nowMs. On false, some of them may already
// be replaced, so the value should not be used. `filled` is only ever set to true; the caller
// starts it as false.
bool ResolveServerValues(Json& value, int64_t nowMs, std::string& why, bool* filled) {
    if (value.is_object()) {
        auto sv = value.find(".sv");
        if (sv != value.end()) {
            if (value.size() == 1 && *sv == "timestamp") {
                value = nowMs;
                if (filled) *filled = true;
                return true;
            }
            why = "only {\".sv\": \"timestamp\"} is a server value";
            return false;
        }
        for (auto& [k, v] : value.items())
            if (!ResolveServerValues(v, nowMs, why, filled)) return false;
    } else if (value.is_array()) {
        for (auto& v : value)
            if (!ResolveServerValues(v, nowMs, why, filled)) return false;
    }
    return true;
}

// Works from the leaves up: in {"a":{"b":null}} b goes, which empties a, which empties the whole,
// and null remains. True means something was changed.
bool Normalize(Json& value) {
    bool changed = false;
    if (value.is_object()) {
        // Collected first, because erasing inside the loop would invalidate its iterator.
        std::vector<std::string> gone;
        for (auto& [k, v] : value.items()) {
            // The call stands before the ||, so children are still cleaned once a change has been
            // seen.
            changed = Normalize(v) || changed;
            if (v.is_null()) gone.push_back(k);
        }
        for (const auto& k : gone) value.erase(k);
        changed = changed || !gone.empty();
        if (value.empty()) {
            value = Json();
            changed = true;
        }
    } else if (value.is_array()) {
        // Nulls inside a list stay, since removing them would renumber the rest; only a list with
        // nothing but nulls, or nothing at all, becomes null.
        bool any = false;
        for (auto& v : value) {
            changed = Normalize(v) || changed;
            any = any || !v.is_null();
        }
        if (!any) {
            value = Json();
            changed = true;
        }
    }
    return changed;
}

bool ValidKeys(const Json& value, std::string& why) {
    if (value.is_object()) {
        for (const auto& [k, v] : value.items()) {
            if (!ValidKey(k)) {
                // The key may have been refused for being malformed UTF-8, so it is put through
                // ValidUtf8 before it goes into the message.
                why = "'" + engine::ValidUtf8(k) + "' is not a valid key";
                return false;
            }
            if (!ValidKeys(v, why)) return false;
        }
    } else if (value.is_array()) {
        for (const auto& v : value)
            if (!ValidKeys(v, why)) return false;
    }
    return true;
}

namespace {
// The database's order of values: null, false, true, numbers, strings, objects.
int rank(const Json& v) {
    if (v.is_null()) return 0;
    // Giving false and true ranks of their own lets compare settle booleans by rank alone.
    if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
    if (v.is_number()) return 3;
    if (v.is_string()) return 4;
    return 5;
}

int compare(const Json& a, const Json& b) {
    int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 3) {
        // As doubles, integers and fractions sort together; whole numbers beyond 2^53 may tie.
        double x = a.get<double>(), y = b.get<double>();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ra == 4) return a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
    // Values of equal rank without an order of their own, such as two objects, tie here, and
    // RunQuery then goes by key.
    return 0;
}

bool equal(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    return a == b;
}
}  // namespace

Json RunQuery(const Json& node, const Query& q) {
    Json out = Json::object();
    if (!node.is_object()) return out;
    struct Entry {
        const std::string* key;
        const Json* value;
        Json by;
    };
    std::vector<Entry> entries;
    for (const auto& [k, v] : node.items()) {
        Json by;
        // An entry without the ordered child keeps a null `by`, so it sorts first and is matched
        // by an equalTo of null.
        if (!q.orderBy || *q.orderBy == "$key") by = k;
        else if (*q.orderBy == "$value") by = v;
        else if (v.is_object() && v.contains(*q.orderBy)) by = v[*q.orderBy];
        entries.push_back({&k, &v, std::move(by)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        int c = compare(a.by, b.by);
        return c != 0 ? c < 0 : *a.key < *b.key;
    });
    // Filtered before the limits, so that they count matching entries only.
    if (q.equalTo)
        std::erase_if(entries, [&](const Entry& e) { return !equal(e.by, *q.equalTo); });
    // With both limits the last ones are taken from among the first: of five entries, limitToFirst
    // 3 and limitToLast 2 leave the second and third. A negative limit counts as 0.
    size_t from = 0, to = entries.size();
    if (q.limitToFirst) to = std::min(to, static_cast<size_t>(std::max<int64_t>(0, *q.limitToFirst)));
    if (q.limitToLast && static_cast<size_t>(std::max<int64_t>(0, *q.limitToLast)) < to - from)
        from = to - static_cast<size_t>(std::max<int64_t>(0, *q.limitToLast));
    for (size_t i = from; i < to; ++i) out[*entries[i].key] = *entries[i].value;
    return out;
}

// Builds 20 characters, 8 for the time and 12 random. The alphabet is in ASCII order, so comparing
// keys as text compares their times first.
std::string PushKeys::Next(int64_t nowMs) {
    static const char* chars = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    if (nowMs < lastMs_) nowMs = lastMs_;  // a clock set back still sorts after
    if (nowMs == lastMs_) {
        // Within one millisecond the random part counts up as a base-64 number: an ending of 5, 63
        // becomes 6, 0, so the later key sorts after.
        int i = 11;
        while (i >= 0 && last_[i] == 63) last_[i--] = 0;
        if (i >= 0) ++last_[i];
    } else {
        static std::mt19937 random{std::random_device{}()};
        for (int& c : last_) c = static_cast<int>(random() % 64);
        lastMs_ = nowMs;
    }
    std::string key(20, '-');
    int64_t t = std::max<int64_t>(0, nowMs);
    // Fills in base-64 digits from the right: a time of 65 gives "------00", since digit 1 is
    // written "0" and digit 0 "-".
    for (int i = 7; i >= 0; --i) {
        key[i] = chars[t % 64];
        t /= 64;
    }
    for (int i = 0; i < 12; ++i) key[8 + i] = chars[last_[i]];
    return key;
}

}  // namespace farmcloud
