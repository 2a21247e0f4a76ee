#pragma once
// The cloud's realtime database as the cloud agent offers it (Cloud::Db()): a
// reference to one node, reached from the root by keys, read and written over
// the database's REST form with the signed-in user's ID token. Every answer
// comes back later on the main loop.
//
//     DatabaseReference save = DatabaseReference::Root().Child("Save").Child(uid);
//     DataSnapshot s = co_await save.GetValueAsync();
//
// A key that comes from outside (an id of another player, a gift key) goes
// through Child, which refuses what is not a safe key: the reference is then
// invalid and every call on it fails without being sent.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/io/JsonFields.h"
#include "engine/net/Http.h"

namespace Brindle {

// What one call answered.
struct DataSnapshot {
    bool ok = false;          // the database answered with success
    long status = 0;          // its HTTP status (0: no answer, or refused unsent)
    std::string error;        // why not
    std::string key;          // the node's key (of a new child for PushAsync)
    engine::Json value;       // the node's content; null for an empty node
    int64_t retryAfter = 0;   // a gift refused for its delay: whole seconds still to wait

    bool Exists() const { return !value.is_null(); }
    bool HasChildren() const { return value.is_object() && !value.empty(); }
    std::string GetRawJsonValue() const;
};

// Whether an id may stand as one key of a database path: not empty, at most
// 128 characters, none of . $ # [ ] / ? & %, quotes nor control characters.
bool IsDatabaseKey(const std::string& key);
// Keys joined by "/" for a multi-path update; "" when any key is not safe.
std::string DatabasePath(const std::vector<std::string>& keys);

class DatabaseReference {
public:
    static constexpr size_t kMaxKey = 128;
    virtual ~DatabaseReference() = default;

    // The database's root.
    static DatabaseReference Root();
    // The child at one key (see above).
    DatabaseReference Child(const std::string& key) const;
    bool Valid() const { return valid_; }
    std::string Key() const { return path_.empty() ? "" : path_.back(); }
    // The keys from the root, joined by "/".
    std::string Path() const;

    // Queries of a read: children ordered by one child's value (or their own
    // value), those equal to a value, the last n of the order.
    DatabaseReference OrderByChild(const std::string& child) const;
    DatabaseReference OrderByValue() const;
    DatabaseReference EqualTo(const engine::Json& value) const;
    DatabaseReference LimitToLast(int n) const;

    engine::Task<DataSnapshot> GetValueAsync() const;
    // Reads the node at keys joined by "/" below this one ("Save/<cloud id>")
    // once; a key that is not a database key fails it unsent. Virtual so that
    // a test can answer the readers of other saves from a table.
    virtual engine::Task<DataSnapshot> GetValue(const std::string& path);
    // Replaces the node.
    engine::Task<DataSnapshot> SetValueAsync(const engine::Json& value) const;
    engine::Task<DataSnapshot> SetRawJsonValueAsync(const std::string& json) const;
    // Writes each member (a key, or keys joined by "/") below the node, all at once.
    engine::Task<DataSnapshot> UpdateChildrenAsync(const engine::Json& members) const;
    // Adds a child under a key the database makes in time order; the answer's key names it.
    engine::Task<DataSnapshot> PushAsync(const engine::Json& value) const;
    engine::Task<DataSnapshot> RemoveValueAsync() const;

    // The query text of the read ("" without one), values escaped.
    std::string QueryText() const;

private:
    engine::Task<DataSnapshot> send(const std::string& method, std::optional<std::string> body) const;

    std::vector<std::string> path_;
    bool valid_ = true;
    std::optional<std::string> orderBy_;
    std::optional<engine::Json> equalTo_;
    std::optional<int> limitToLast_;
};

// The answer of a database request as a snapshot (the REST agent reads its answers so too).
DataSnapshot SnapshotOf(const engine::net::HttpResponse& r, const std::string& key = "");

}  // namespace Brindle
