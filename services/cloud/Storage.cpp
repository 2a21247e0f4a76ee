/*
 * Keeps a JSON tree in one SQLite table, each row holding a node's JSON text under its encoded
 * path. Open must succeed first: it converts an old JSON file if there is one, then makes the
 * table and the prepared statements the other methods share. Load copies rows into the caller's
 * tree; Stage and StageRow collect changed rows in staged_, which Commit writes in one transaction
 * and empties whether or not that works. The code relies on rows never overlapping, so no row may
 * lie below another.
 */
#include "services/cloud/Storage.h"

#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "engine/io/JsonText.h"
#include "services/common/Files.h"

namespace farmcloud {

// A path's text: its keys joined by "/", each with "%" and "/" escaped, so that
// the rows below a path are exactly those between "P/" and "P0" ("0" follows "/").
std::string Storage::Key(const Path& path) {
    // For example {"db", "Save", "a/b%"} becomes "db/Save/a%2Fb%25". Escaping "%" as well keeps a
    // key that already contains "%2F" apart from one with a real slash.
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i) out += '/';
        for (char c : path[i]) {
            if (c == '%') out += "%25";
            else if (c == '/') out += "%2F";
            else out += c;
        }
    }
    return out;
}

namespace {

// Undoes Storage::Key in a single pass, so "%252F" gives the key "%2F" and not "/". After an
// escape, i += 2 and the loop's own step together pass its three characters.
Path decode(const std::string& text) {
    Path out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/') {
            out.emplace_back();
        } else if (c == '%' && text.compare(i, 3, "%25") == 0) {
            out.back() += '%';
            i += 2;
        } else if (c == '%' && text.compare(i, 3, "%2F") == 0) {
            out.back() += '/';
            i += 2;
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Puts a row's value at its path (the rows never overlap).
void place(Json& tree, const Path& path, Json value) {
    // Whatever is not an object on the way down, such as a null or a leaf, is replaced by an empty
    // object, since it could not take the next key.
    Json* at = &tree;
    for (const auto& k : path) {
        if (!at->is_object()) *at = Json::object();
        at = &(*at)[k];
    }
    *at = std::move(value);
}

// The rows a node's value makes: a row at the row level, or wherever the value
// stops being an object above it.
void split(Path& path, const Json& value, std::map<std::string, const Json*>& rows) {
    // The path serves as a stack: each key is pushed for its child and popped after, so the caller
    // gets it back unchanged. The map points into `value`, which must outlive it. Null gives no
    // row, and neither does an empty object above the row level.
    if (value.is_null()) return;
    if (Storage::RowLevel(path) || !value.is_object()) {
        rows[Storage::Key(path)] = &value;
        return;
    }
    for (const auto& [k, v] : value.items()) {
        path.push_back(k);
        split(path, v, rows);
        path.pop_back();
    }
}

// The header's sixteenth byte is a NUL, hence the explicit length for the std::string. A file
// shorter than that fails on gcount.
bool sqliteFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char head[16] = {};
    in.read(head, sizeof head);
    return in.gcount() == 16 && std::string(head, 16) == std::string("SQLite format 3\0", 16);
}

}  // namespace

// Gives the depth at which the tree is cut: db/Save/x and db/Score/x/y are rows, as are
// parse/users/ID and parse/classes/NAME/ID. A part of db without a rule is cut as if its depth
// were 2. Stage derives row keys from these depths, so changing one requires recutting the rows
// already stored.
bool Storage::RowLevel(const Path& p) {
    if (p.empty()) return false;
    const std::string& part = p[0];
    if (part == "newestBuild") return p.size() == 1;
    if (p.size() < 2) return false;
    if (part == "db") {
        const int depth = RuleDepth(p[1]);
        return p.size() == 1 + static_cast<size_t>(depth > 0 ? depth : 2);
    }
    if (part == "parse") return p.size() == (p[1] == "classes" ? 4u : 3u);
    return p.size() == 2;
}

// Must agree with the 'db/Private/' bounds written out in the node_claims index and in the
// holding_ statement.
const Path& Storage::IndexedParent() {
    static const Path parent{"db", "Private"};
    return parent;
}

Storage::~Storage() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    finalize();
    if (db_) sqlite3_close(db_);
}

void Storage::finalize() {
    for (sqlite3_stmt** s : {&one_, &range_, &all_, &put_, &drop_, &holding_}) {
        if (*s) sqlite3_finalize(*s);
        *s = nullptr;
    }
}

bool Storage::exec(const char* sql, std::string& why) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    why = error ? error : sqlite3_errmsg(db_);
    // SQLite allocates this message, so it is copied into why and then released with SQLite's own
    // function, which accepts null.
    sqlite3_free(error);
    return false;
}

// When one statement fails, those already prepared stay in their members until the destructor
// finalizes them.
bool Storage::prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&one_, "SELECT value FROM node WHERE path = ?1"},
        {&range_, "SELECT path, value FROM node WHERE path > ?1 AND path < ?2"},
        {&all_, "SELECT path, value FROM node"},
        {&put_, "INSERT INTO node (path, value) VALUES (?1, ?2) ON CONFLICT (path) DO UPDATE SET value = excluded.value"},
        {&drop_, "DELETE FROM node WHERE path = ?1"},
        // The same terms as the index's, so that it serves.
        {&holding_, "SELECT path FROM node WHERE path >= 'db/Private/' AND path < 'db/Private0' AND value = ?1"},
    };
    for (const auto& [s, sql] : statements)
        if (sqlite3_prepare_v2(db_, sql, -1, s, nullptr) != SQLITE_OK) return false;
    return true;
}

bool Storage::Open(const std::string& file, std::string& why) {
    std::error_code ec;
    std::optional<Json> old;
    // A missing file and "" skip the conversion and go straight to opening.
    if (!file.empty() && std::filesystem::exists(file, ec) && !sqliteFile(file)) {
        std::string text;
        if (!standin::ReadFile(file, text)) {
            why = "cannot read it";
            return false;
        }
        old = engine::ParseJson(text, &why);
        if (!old || !old->is_object()) {
            // When the text did not parse, why already holds the parser's reason and is kept.
            if (old) why = "neither a database nor a JSON object";
            return false;
        }
        // The old text stays beside, then a new database is built and put in its place.
        if (!standin::WriteDurably(file + kOldSuffix, text)) {
            why = "cannot keep the old data file beside as " + file + kOldSuffix;
            return false;
        }
        const std::string building = file + ".migrating";
        // A conversion that was cut short may have left these; opened again, their rows would mix
        // with the new ones.
        for (const char* leftover : {"", "-wal", "-shm"}) std::filesystem::remove(building + leftover, ec);
        {
            // The inner scope matters: closing the connection folds the write-ahead log into the
            // main file, so the rename below moves a complete database. The inner Open finds no
            // file at that path and so does not convert again.
            Storage fresh;
            if (!fresh.Open(building, why)) return false;
            // A null `before` makes every row of the old tree count as new.
            for (const auto& [k, v] : old->items()) fresh.Stage({k}, Json(), v);
            if (!fresh.Commit(why)) return false;
        }
        // Until this rename the old file is untouched under its own name, so a conversion that
        // fails earlier can simply be run again.
        std::filesystem::rename(building, file, ec);
        if (ec) {
            why = "cannot put the new database in place: " + ec.message();
            return false;
        }
        standin::SyncFolderOf(file);
    }
    // NOMUTEX leaves out SQLite's lock on the connection, so calls must not overlap.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails; it carries the message,
        // and the destructor closes it.
        why = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
        return false;
    }
    // Waits up to 5 seconds for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db_, 5000);
    if (!exec("PRAGMA journal_mode=WAL", why) || !exec("PRAGMA synchronous=FULL", why) ||
        !exec("CREATE TABLE IF NOT EXISTS node (path TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)", why) ||
        !exec("CREATE INDEX IF NOT EXISTS node_claims ON node (value) WHERE path >= 'db/Private/' AND path < 'db/Private0'",
              why))
        return false;
    // Comes after the table is created, because SQLite checks table names while preparing.
    if (!prepare()) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// Looks for one row at or above the path, then for the rows below it. For db/Save/u1/gold it tries
// "db", "db/Save" and "db/Save/u1" and stops at the last if that row exists; for db/Save it goes
// on to the range from "db/Save/" to "db/Save0". An empty path skips the search and reads every
// row. On failure the tree may already hold some of the rows.
bool Storage::Load(const Path& path, Json& tree, std::string& why) {
    if (!db_) {
        why = "the database is not open";
        return false;
    }
    // Copies the text, because SQLite's pointer does not survive the next step or reset.
    auto text = [](sqlite3_stmt* s, int column) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                           static_cast<size_t>(sqlite3_column_bytes(s, column)));
    };
    auto take = [&](const Path& at, const std::string& value) {
        auto j = engine::ParseJson(value, &why);
        if (!j) return false;
        place(tree, at, std::move(*j));
        return true;
    };
    // The rows above the path (a leaf that a write below it replaces) and the path's own.
    for (size_t n = 1; n <= path.size(); ++n) {
        const Path at(path.begin(), path.begin() + static_cast<long>(n));
        const std::string key = Key(at);
        sqlite3_bind_text(one_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(one_);
        const bool found = rc == SQLITE_ROW;
        const std::string value = found ? text(one_, 0) : "";
        sqlite3_reset(one_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        if (found) return take(at, value);  // rows never overlap: nothing lies below it
    }
    sqlite3_stmt* s = all_;
    if (!path.empty()) {
        s = range_;
        const std::string from = Key(path) + "/", to = Key(path) + "0";
        sqlite3_bind_text(s, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, to.data(), static_cast<int>(to.size()), SQLITE_TRANSIENT);
    }
    int rc;
    bool ok = true;
    while (ok && (rc = sqlite3_step(s)) == SQLITE_ROW) ok = take(decode(text(s, 0)), text(s, 1));
    if (ok && rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        ok = false;
    }
    // Needed on failure too: a SELECT left unreset keeps its read transaction open.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool Storage::RowsAbove(const Path& path, bool& above, std::string& why) {
    above = false;
    if (!db_) {
        why = "the database is not open";
        return false;
    }
    // Stops short of the path itself, so a row exactly there does not count, and a path of one key
    // or none needs no query.
    for (size_t n = 1; n < path.size() && !above; ++n) {
        const std::string key = Key(Path(path.begin(), path.begin() + static_cast<long>(n)));
        sqlite3_bind_text(one_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(one_);
        sqlite3_reset(one_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        above = rc == SQLITE_ROW;
    }
    return true;
}

std::vector<std::string> Storage::KeysHolding(const Path& parent, const Json& value) {
    std::vector<std::string> out;
    if (!db_ || parent != IndexedParent()) return out;
    // The match is on JSON text, so the value must be dumped just as Stage dumps it; text given to
    // StageRowText in another form would not be found. Staged rows are not seen before Commit.
    const std::string v = engine::DumpJson(value);
    sqlite3_bind_text(holding_, 1, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(holding_) == SQLITE_ROW) {
        const Path p = decode(reinterpret_cast<const char*>(sqlite3_column_text(holding_, 0)));
        if (p.size() == parent.size() + 1) out.push_back(p.back());
    }
    sqlite3_reset(holding_);
    return out;
}

// Cuts both values into rows and stages only the difference. At db/Save, going from {"a":1,"b":2}
// to {"b":3,"c":2} removes a and writes b and c. The path must be at or above the row level, since
// from a deeper one split would make rows below a row. `before` must match what is stored or
// staged, or needed changes are left out.
void Storage::Stage(const Path& path, const Json& before, const Json& after) {
    std::map<std::string, const Json*> was, is;
    Path p = path;
    split(p, before, was);
    split(p, after, is);
    for (const auto& [key, value] : was)
        if (!is.count(key)) staged_[key] = std::nullopt;
    for (const auto& [key, value] : is) {
        auto old = was.find(key);
        if (old == was.end() || *old->second != *value) staged_[key] = engine::DumpJson(*value);
    }
}

// Unlike Stage, compares nothing: the row is written even when its value is the same.
void Storage::StageRow(const Path& path, const Json& value) {
    if (value.is_null()) staged_[Key(path)] = std::nullopt;
    else staged_[Key(path)] = engine::DumpJson(value);
}

bool Storage::Commit(std::string& why) {
    if (staged_.empty()) return true;
    if (!db_) {
        why = "the database is not open";
        staged_.clear();
        return false;
    }
    // IMMEDIATE takes the write lock at once, so a busy database is met here, before any row is
    // written.
    if (!exec("BEGIN IMMEDIATE", why)) {
        staged_.clear();
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : staged_) {
        sqlite3_stmt* s = value ? put_ : drop_;
        // STATIC lets SQLite read straight from staged_ without a copy, so staged_ may be cleared
        // only after the loop has cleared the bindings.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) sqlite3_bind_text(s, 2, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
        ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (!ok) {
            why = sqlite3_errmsg(db_);
            break;
        }
    }
    // Emptied on failure as well, so that a refused request's changes do not go out with the next
    // one.
    staged_.clear();
    if (ok && exec("COMMIT", why)) return true;
    // The rollback's own error is dropped so that why keeps the first cause.
    std::string ignored;
    exec("ROLLBACK", ignored);
    return false;
}

void Storage::RefuseWrites(bool refuse) {
    if (!db_) return;
    std::string ignored;
    // query_only makes SQLite refuse changes while reads go on, so Load still works.
    exec(refuse ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0", ignored);
}

}  // namespace farmcloud
