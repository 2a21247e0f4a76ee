#pragma once
// Where the cloud stand-in keeps its state: an SQLite database (WAL, every
// commit synced to the disk), the state's tree cut into rows at fixed depths:
// one row per user record, save, score, gift, token, mini-game record and so
// on, so that a write reads and writes what it changes and nothing else.
// A request's changes are staged and then committed in one transaction; the
// caller answers success only after Commit said yes.
//
// Not thread-safe: the service calls it under its own lock.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/cloud/Tree.h"

struct sqlite3;
struct sqlite3_stmt;

namespace farmcloud {

class Storage {
public:
    Storage() = default;
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Opens the database in the file, creating it when missing; "" keeps it in
    // memory. A data file of the earlier stand-in (the whole tree as one JSON
    // text) is read once into a database that takes its place; the text stays
    // beside it as FILE + kOldSuffix. False (with why) when the file is neither.
    bool Open(const std::string& file, std::string& why);
    static constexpr const char* kOldSuffix = ".before-sqlite";

    // A row's key: the path's keys joined by "/" ("%" and "/" in a key escaped).
    static std::string Key(const Path& path);
    // Whether a node at this path of the state is a row of its own.
    static bool RowLevel(const Path& path);

    // Adds to `tree` (the state's root) every row at, above or below the path.
    bool Load(const Path& path, Json& tree, std::string& why);
    // The keys of the children of `parent` whose value is `value`, for the parents
    // with an index on their values (the private ids' claims).
    std::vector<std::string> KeysHolding(const Path& parent, const Json& value);
    static const Path& IndexedParent();

    // Whether a row lies above the path (a leaf where the path would pass).
    bool RowsAbove(const Path& path, bool& above, std::string& why);

    // The node at the path changes from `before` to `after` (the node's whole
    // values): the rows that differ are staged.
    void Stage(const Path& path, const Json& before, const Json& after);
    // The row at a row-level path (no row above it) becomes the value (null: removed).
    void StageRow(const Path& path, const Json& value);
    // The same with the value's JSON text as it is (not null).
    void StageRowText(const Path& path, std::string text) { staged_[Key(path)] = std::move(text); }
    bool Staged() const { return !staged_.empty(); }
    // Writes every staged row in one transaction; false (with why) when it did
    // not reach the disk, and then nothing of it was written.
    bool Commit(std::string& why);
    void Discard() { staged_.clear(); }

    // Tests: every write fails from now on (true), as on a broken disk, or works again.
    void RefuseWrites(bool refuse);

private:
    bool exec(const char* sql, std::string& why);
    bool prepare();
    void finalize();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* one_ = nullptr;     // a row by its path
    sqlite3_stmt* range_ = nullptr;   // the rows below a path
    sqlite3_stmt* all_ = nullptr;     // every row
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* drop_ = nullptr;
    sqlite3_stmt* holding_ = nullptr;
    std::map<std::string, std::optional<std::string>> staged_;  // encoded path -> value text, none: removed
};

}  // namespace farmcloud
