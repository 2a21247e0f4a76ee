#include "engine/io/PlayerPrefs.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>

#include "engine/base/Application.h"
#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Store {
    sqlite3* db = nullptr;
    std::string folder;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* version = nullptr;
    int depth = 0;        // open transactions
    bool failed = false;  // a write inside the open transaction failed
    std::function<void(const std::string&)> afterWrite;
    // What this connection knows the file holds, committed, per key: a write of
    // the same value changes no byte and needs no write nor sync. Values written
    // inside the open transaction wait in `pending` until it commits; nullopt
    // there marks a key deleted. Another connection's commit (PRAGMA
    // data_version moves) makes all of it unknown again.
    std::map<std::string, PlayerPrefs::Value, std::less<>> durable;
    std::map<std::string, std::optional<PlayerPrefs::Value>, std::less<>> pending;
    int64_t dataVersion = -1;
};

Store& store() {
    static Store s;
    return s;
}

void reportError(const std::string& what) {
    Store& s = store();
    Log::Error("PlayerPrefs: " + what + ": " + (s.db ? sqlite3_errmsg(s.db) : "store not open"));
}

bool exec(const char* sql) {
    char* msg = nullptr;
    int rc = sqlite3_exec(store().db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        Log::Error(std::string("PlayerPrefs: ") + sql + ": " + (msg ? msg : "error"));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

void finalizeAll() {
    Store& s = store();
    for (sqlite3_stmt** st : {&s.get, &s.put, &s.del, &s.version}) {
        if (*st) sqlite3_finalize(*st);
        *st = nullptr;
    }
}

// Opens the store where persistentDataPath points, re-opening after a change.
bool ready() {
    Store& s = store();
    const std::string& wanted = Application::persistentDataPath;
    if (s.db && s.folder == wanted) return true;
    if (s.db && s.depth > 0) return true;  // never switch files inside a transaction
    return PlayerPrefs::Open(wanted);
}

// Forgets what is known of the file when another connection committed since.
void checkForeignCommits() {
    Store& s = store();
    int64_t v = -1;
    if (sqlite3_step(s.version) == SQLITE_ROW) v = sqlite3_column_int64(s.version, 0);
    sqlite3_reset(s.version);
    if (v < 0 || v != s.dataVersion) s.durable.clear();
    s.dataVersion = v;
}

// The value the file holds (or will hold once the open transaction commits), when known.
const PlayerPrefs::Value* knownValue(const std::string& key) {
    Store& s = store();
    if (s.depth > 0)
        if (auto it = s.pending.find(key); it != s.pending.end()) return it->second ? &*it->second : nullptr;
    auto it = s.durable.find(key);
    return it == s.durable.end() ? nullptr : &it->second;
}

// Takes note of a write that succeeded: known at once outside a transaction,
// at its commit inside one.
void noteWritten(const std::string& key, std::optional<PlayerPrefs::Value> value) {
    Store& s = store();
    if (s.depth > 0) {
        s.pending[key] = std::move(value);
    } else if (value) {
        s.durable[key] = std::move(*value);
    } else {
        s.durable.erase(key);
    }
}

// Whether writing value under key would change nothing the file holds.
bool unchanged(const std::string& key, const PlayerPrefs::Value& value) {
    Store& s = store();
    if (s.depth == 0) checkForeignCommits();  // inside, the transaction's lock keeps others out
    const PlayerPrefs::Value* known = knownValue(key);
    if (!known || *known != value) return false;
    if (s.afterWrite) s.afterWrite(key);
    return true;
}

bool write(const std::string& key, sqlite3_stmt* st, bool ok) {
    Store& s = store();
    if (ok) {
        int rc = sqlite3_step(st);
        ok = rc == SQLITE_DONE;
        if (!ok) reportError("writing '" + key + "'");
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!ok && s.depth > 0) s.failed = true;
    if (ok && s.afterWrite) s.afterWrite(key);
    return ok;
}

}  // namespace

std::string PlayerPrefs::FileIn(const std::string& folder) { return (fs::path(folder) / kFileName).string(); }

bool PlayerPrefs::Open(const std::string& folderArg) {
    Close();
    Store& s = store();
    std::string folder = folderArg.empty() ? Application::persistentDataPath : folderArg;
    if (folder.empty()) folder = Application::DefaultDataPath();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string file = FileIn(folder);
    if (sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        reportError("cannot open " + file);
        if (s.db) sqlite3_close(s.db);
        s.db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(s.db, 200);
    // WAL keeps the last committed state whole through a crash, and a commit
    // costs no flush of the whole file. FULL syncs the log at every commit: a
    // save that has returned survives a power cut, not only a crash.
    bool ok = exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL") &&
              exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    ok = ok && sqlite3_prepare_v2(s.db, "SELECT value FROM prefs WHERE key = ?1", -1, &s.get, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &s.put,
                                  nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.del, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(s.db, "PRAGMA data_version", -1, &s.version, nullptr) == SQLITE_OK;
    if (!ok) {
        reportError("cannot prepare " + file);
        Close();
        return false;
    }
    s.folder = folderArg.empty() ? Application::persistentDataPath : folderArg;
    return true;
}

void PlayerPrefs::Close() {
    Store& s = store();
    finalizeAll();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.folder.clear();
    s.depth = 0;
    s.failed = false;
    s.durable.clear();
    s.pending.clear();
    s.dataVersion = -1;
}

bool PlayerPrefs::IsOpen() { return store().db != nullptr; }

std::optional<PlayerPrefs::Value> PlayerPrefs::Get(const std::string& key) {
    if (!ready()) return std::nullopt;
    Store& s = store();
    sqlite3_bind_text(s.get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Value> out;
    int rc = sqlite3_step(s.get);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(s.get, 0) == SQLITE_INTEGER) {
            out = static_cast<int>(sqlite3_column_int64(s.get, 0));
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get, 0));
            int n = sqlite3_column_bytes(s.get, 0);
            out = std::string(text ? text : "", static_cast<size_t>(n));
        }
    } else if (rc != SQLITE_DONE) {
        reportError("reading '" + key + "'");
    }
    sqlite3_reset(s.get);
    sqlite3_clear_bindings(s.get);
    return out;
}

bool PlayerPrefs::HasKey(const std::string& key) { return Get(key).has_value(); }

int PlayerPrefs::GetInt(const std::string& key, int d) {
    auto v = Get(key);
    if (v)
        if (auto* i = std::get_if<int>(&*v)) return *i;
    return d;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    auto v = Get(key);
    if (v)
        if (auto* t = std::get_if<std::string>(&*v)) return *t;
    return d;
}

bool PlayerPrefs::SetInt(const std::string& key, int value) {
    bool ok = ready();
    Store& s = store();
    if (!ok) {
        reportError("writing '" + key + "'");
        if (s.depth > 0) s.failed = true;
        return false;
    }
    if (unchanged(key, Value(value))) return true;
    sqlite3_bind_text(s.put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.put, 2, value);
    if (!write(key, s.put, true)) return false;
    noteWritten(key, Value(value));
    return true;
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    bool ok = ready();
    Store& s = store();
    if (!ok) {
        reportError("writing '" + key + "'");
        if (s.depth > 0) s.failed = true;
        return false;
    }
    if (unchanged(key, Value(value))) return true;
    sqlite3_bind_text(s.put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.put, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (!write(key, s.put, true)) return false;
    noteWritten(key, Value(value));
    return true;
}

bool PlayerPrefs::DeleteKey(const std::string& key) {
    if (!ready()) return false;
    Store& s = store();
    sqlite3_bind_text(s.del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Whatever the outcome, the key's value is no longer known.
    if (store().depth > 0) store().pending[key] = std::nullopt;
    else store().durable.erase(key);
    return write(key, s.del, true);
}

bool PlayerPrefs::DeleteAll() {
    if (!ready()) return false;
    // Forgotten at once: knowing less only costs a write.
    store().durable.clear();
    store().pending.clear();
    bool ok = exec("DELETE FROM prefs");
    if (!ok && store().depth > 0) store().failed = true;
    return ok;
}

std::vector<std::string> PlayerPrefs::Keys() {
    std::vector<std::string> out;
    if (!ready()) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(store().db, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) != SQLITE_OK) {
        reportError("listing keys");
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

void PlayerPrefs::Save() {}

void PlayerPrefs::SetAfterWriteHook(std::function<void(const std::string&)> hook) {
    store().afterWrite = std::move(hook);
}

PlayerPrefs::Transaction::Transaction() {
    Store& s = store();
    if (!ready()) {
        failed_ = true;
        return;
    }
    if (s.depth == 0) {
        if (!exec("BEGIN IMMEDIATE")) {
            failed_ = true;
            return;
        }
        s.failed = false;
        s.pending.clear();
        checkForeignCommits();
    }
    ++s.depth;
    active_ = true;
}

PlayerPrefs::Transaction::~Transaction() {
    if (active_) Rollback();
}

bool PlayerPrefs::Transaction::Commit() {
    if (!active_) return false;
    Store& s = store();
    active_ = false;
    if (--s.depth > 0) return !s.failed && !failed_;
    if (s.failed || failed_) {
        exec("ROLLBACK");
        s.failed = false;
        s.pending.clear();
        return false;
    }
    if (!exec("COMMIT")) {
        exec("ROLLBACK");
        s.pending.clear();
        return false;
    }
    for (auto& [key, value] : s.pending) {
        if (value) s.durable[key] = std::move(*value);
        else s.durable.erase(key);
    }
    s.pending.clear();
    return true;
}

void PlayerPrefs::Transaction::Rollback() {
    if (!active_) return;
    Store& s = store();
    active_ = false;
    if (--s.depth > 0) {
        s.failed = true;  // the outer transaction cannot keep half of this one
        return;
    }
    exec("ROLLBACK");
    s.failed = false;
    s.pending.clear();
}

}  // namespace engine
