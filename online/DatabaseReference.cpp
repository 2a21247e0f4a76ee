/*
 * Builds references to database nodes and turns calls on them into REST requests. Child and the
 * query methods return changed copies, so a reference can be extended without altering the one it
 * came from, and a bad key marks the copy and whatever is derived from it. Reads and writes meet
 * in send, which refuses an invalid reference, escapes the path and starts the request routine.
 * That routine awaits the HTTP answer, and SnapshotOf turns it into the result of the caller's
 * task.
 */
#include "online/DatabaseReference.h"

#include "engine/base/Log.h"
#include "engine/core/BackgroundRoutines.h"
#include "engine/io/JsonText.h"
#include "online/CloudAuth.h"
#include "online/agents/FireRestCloud.h"

namespace Brindle {

using engine::Json;
using engine::Task;
using engine::net::Http;
using engine::net::HttpResponse;

bool IsDatabaseKey(const std::string& key) {
    if (key.empty() || !engine::IsValidUtf8(key)) return false;
    size_t characters = 0;
    // The bytes are read as unsigned: where char is signed, those from 0x80 up would be negative
    // and fail the test against 0x20.
    for (unsigned char c : key) {
        // Counts characters, not bytes: UTF-8 continuation bytes (binary 10xxxxxx) add nothing, so
        // the two bytes C3 A9 count as one.
        characters += (c & 0xC0) != 0x80;
        if (c < 0x20 || c == 0x7f) return false;
        switch (c) {
            case '.': case '$': case '#': case '[': case ']': case '/': case '?': case '&': case '%':
            case '"': case '\'': case '`':
                return false;
            default: break;
        }
    }
    return characters <= DatabaseReference::kMaxKey;
}

std::string DatabasePath(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) {
        // One bad key empties the whole result, so a path never comes out shortened: "a", "b"
        // gives "a/b", but "a", "b/c" gives "".
        if (!IsDatabaseKey(k)) return "";
        out += (out.empty() ? "" : "/") + k;
    }
    return out;
}

std::string DataSnapshot::GetRawJsonValue() const { return engine::DumpJson(value); }

DataSnapshot SnapshotOf(const HttpResponse& r, const std::string& key) {
    DataSnapshot s;
    s.status = r.status;
    s.key = key;
    // Parsed before the status is looked at, because a refusal may explain itself in JSON too; its
    // "error" text then replaces the transport's.
    auto j = engine::ParseJson(r.body);
    if (r.ok) {
        if (!j) {
            s.error = "the database's answer is not JSON";
            return s;
        }
        s.ok = true;
        s.value = std::move(*j);
        return s;
    }
    s.error = r.error;
    if (j && j->is_object()) {
        if (j->contains("error") && (*j)["error"].is_string()) s.error = (*j)["error"].get<std::string>();
        if (j->contains("retryAfter") && (*j)["retryAfter"].is_number_integer())
            s.retryAfter = (*j)["retryAfter"].get<int64_t>();
    }
    return s;
}

DatabaseReference DatabaseReference::Root() { return DatabaseReference(); }

// Ordering and limits belong to the node they were set on, so the child starts without them. A bad
// key is still appended and shows in Path(), but valid_ turns false and stays so in later copies.
DatabaseReference DatabaseReference::Child(const std::string& key) const {
    DatabaseReference c = *this;
    c.orderBy_.reset();
    c.equalTo_.reset();
    c.limitToLast_.reset();
    c.valid_ = valid_ && IsDatabaseKey(key);
    c.path_.push_back(key);
    return c;
}

std::string DatabaseReference::Path() const {
    std::string out;
    for (const auto& k : path_) out += (out.empty() ? "" : "/") + k;
    return out;
}

DatabaseReference DatabaseReference::OrderByChild(const std::string& child) const {
    DatabaseReference q = *this;
    q.orderBy_ = child;
    q.valid_ = valid_ && IsDatabaseKey(child);
    return q;
}

DatabaseReference DatabaseReference::OrderByValue() const {
    DatabaseReference q = *this;
    // Set directly, since IsDatabaseKey refuses "$"; for the same reason OrderByChild cannot
    // produce this keyword by accident.
    q.orderBy_ = "$value";
    return q;
}

DatabaseReference DatabaseReference::EqualTo(const Json& value) const {
    DatabaseReference q = *this;
    q.equalTo_ = value;
    return q;
}

DatabaseReference DatabaseReference::LimitToLast(int n) const {
    DatabaseReference q = *this;
    q.limitToLast_ = n < 0 ? 0 : n;
    return q;
}

std::string DatabaseReference::QueryText() const {
    std::vector<std::pair<std::string, std::string>> p;
    // Values go out as JSON, so a text keeps its quotes: ordering by score sends "score" quoted,
    // while equal to 5 sends a bare 5.
    if (orderBy_) p.emplace_back("orderBy", engine::DumpJson(Json(*orderBy_)));
    if (equalTo_) p.emplace_back("equalTo", engine::DumpJson(*equalTo_));
    if (limitToLast_) p.emplace_back("limitToLast", std::to_string(*limitToLast_));
    return FireRestCloud::Query(p);
}

namespace {
engine::Routine request(std::string path, std::string method, std::string query, std::optional<std::string> body,
                        std::string key, Task<DataSnapshot> out) {
    DataSnapshot stopped;
    stopped.error = "the request was stopped";
    engine::Answer<DataSnapshot> answer(out, stopped);
    // Send receives a function that builds the request, not a finished one. It captures by copy,
    // so it does not depend on this routine's locals.
    const Task<HttpResponse> sent = CloudAuth::Send([=] {
        return FireRestCloud::GetWebRequest(path, method, query.empty() ? std::nullopt : std::optional(query), body,
                                            false);
    });
    const HttpResponse r = co_await sent;
    DataSnapshot s = SnapshotOf(r, key);
    // A new child's key is in the answer.
    if (s.ok && method == "POST" && s.value.is_object() && s.value.contains("name") && s.value["name"].is_string())
        s.key = s.value["name"].get<std::string>();
    answer.Set(std::move(s));
}
}  // namespace

Task<DataSnapshot> DatabaseReference::send(const std::string& method, std::optional<std::string> body) const {
    if (!valid_) {
        DataSnapshot s;
        s.error = "not a database key: nothing was sent";
        engine::Log::Warning("DatabaseReference: a key of the path is not a database key; nothing was sent");
        return ReadyTask(s);
    }
    std::string path = "/";
    // Keys are escaped one by one so that the slashes between them remain separators; the root
    // gives just "/".
    for (size_t i = 0; i < path_.size(); ++i) path += (i ? "/" : "") + Http::EscapeURL(path_[i]);
    Task<DataSnapshot> out;
    engine::BackgroundRoutines::Start(request(path, method, method == "GET" ? QueryText() : "", std::move(body), Key(), out),
                                      "DatabaseReference." + method);
    return out;
}

Task<DataSnapshot> DatabaseReference::GetValueAsync() const { return send("GET", std::nullopt); }

Task<DataSnapshot> DatabaseReference::GetValue(const std::string& path) {
    DatabaseReference at = *this;
    size_t from = 0;
    // The bound includes path.size() so that an empty last piece is seen: "Save/" yields "Save"
    // and "", and the empty key makes the reference invalid. An empty path fails the same way.
    while (from <= path.size()) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        at = at.Child(path.substr(from, slash - from));
        from = slash + 1;
    }
    return at.GetValueAsync();
}
Task<DataSnapshot> DatabaseReference::SetValueAsync(const Json& value) const { return send("PUT", engine::DumpJson(value)); }
Task<DataSnapshot> DatabaseReference::SetRawJsonValueAsync(const std::string& json) const { return send("PUT", json); }
// PATCH touches the named members and leaves the node's other children, where PUT would replace
// them all.
Task<DataSnapshot> DatabaseReference::UpdateChildrenAsync(const Json& members) const {
    return send("PATCH", engine::DumpJson(members));
}
Task<DataSnapshot> DatabaseReference::PushAsync(const Json& value) const { return send("POST", engine::DumpJson(value)); }
Task<DataSnapshot> DatabaseReference::RemoveValueAsync() const { return send("DELETE", std::nullopt); }

}  // namespace Brindle
