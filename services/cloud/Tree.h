#pragma once
// The database tree of the stand-in: one JSON value, addressed by paths of
// keys, written the way the realtime database writes (server times filled in,
// nulls and empty containers dropped) and read with its ordered queries.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/JsonFields.h"

namespace farmcloud {

using engine::Json;
using Path = std::vector<std::string>;

// The depth of the nodes the rules judge under a top-level key of the database
// (2: "Save/<uid>", 3: "Score/<network>/<key>"), 0 for a key without rules.
int RuleDepth(const std::string& top);

// Whether a text may be one key of a database path: not empty, at most 768
// bytes, valid UTF-8, none of . $ # [ ] / nor control characters.
bool ValidKey(const std::string& key);
std::string JoinPath(const Path& path);

// The node at a path; null when absent.
const Json& NodeAt(const Json& tree, const Path& path);
// Replaces the node at a path (null removes it) and drops the parents it leaves empty.
void SetAt(Json& tree, const Path& path, Json value);

// Replaces every {".sv": "timestamp"} by the time; false (with why) for any other ".sv".
// `filled` (when given) says whether any was there.
bool ResolveServerValues(Json& value, int64_t nowMs, std::string& why, bool* filled = nullptr);
// What the database keeps of a written value, in place: objects lose their
// null and empty members, and a container left empty becomes null. True when
// that changed anything.
bool Normalize(Json& value);
// Whether every object key of a value is a valid key.
bool ValidKeys(const Json& value, std::string& why);

struct Query {
    std::optional<std::string> orderBy;  // "$key", "$value" or a child's name
    std::optional<Json> equalTo;
    std::optional<int64_t> limitToFirst;
    std::optional<int64_t> limitToLast;
    bool any() const { return orderBy || equalTo || limitToFirst || limitToLast; }
};
// The children of a node that the query keeps, in its order.
Json RunQuery(const Json& node, const Query& query);

// A key that sorts after every key made before it: eight characters of the
// time, twelve that count up within the same millisecond.
class PushKeys {
public:
    std::string Next(int64_t nowMs);

private:
    int64_t lastMs_ = -1;
    int last_[12] = {};
};

}  // namespace farmcloud
