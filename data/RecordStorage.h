#pragma once
// Where the records' texts are kept: one storage, chosen once for the platform
// when the record store opens (RecordStorage::ForPlatform), behind one
// interface, so no method of the store branches on the platform.
//
//   - PreferenceStorage: phones and desktops (this build): one preference key
//     per record; several writes land in one transaction.
//   - FolderStorage: the development editor: one file per record under
//     PantrelData/ in the persistent data folder.
//   - NoStorage: a platform with nowhere to keep a save: reads find nothing and
//     every write reports failure, so a save there never claims success.
//
// Saves carry a version (kVersionKey, written with every save): a storage
// without it holds version 0. When the store opens, the upgrades of Upgrades()
// run, in order, from the stored version up to kSaveVersion, before any record
// is read.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brindle {

class RecordStorage {
public:
    static constexpr const char* kVersionKey = "SaveVersion";
    // The version this build writes.
    static constexpr int kSaveVersion = 1;

    virtual ~RecordStorage() = default;
    // For messages: "preferences", "folder", "none".
    virtual const char* Name() const = 0;
    // Whether the platform can keep anything at all.
    virtual bool CanStore() const { return true; }
    virtual bool Has(const std::string& key) = 0;
    // The stored text; nothing when the key is absent.
    virtual std::optional<std::string> Read(const std::string& key) = 0;
    // Writes every text or none (false then, with nothing changed).
    virtual bool WriteAll(const std::vector<std::pair<std::string, std::string>>& texts) = 0;
    // Deletes the keys (absent ones are no fault); false when one could not go.
    virtual bool DeleteAll(const std::vector<std::string>& keys) = 0;

    bool Write(const std::string& key, const std::string& text) { return WriteAll({{key, text}}); }

    // The version of what the storage holds: 0 without the key.
    int StoredVersion();

    // The storage of the running platform (the Platform flags).
    static std::unique_ptr<RecordStorage> ForPlatform();

    // An upgrade takes a storage from version `from` to `from + 1`; false when
    // it could not (the store then reads what is there, and a save is refused).
    struct Upgrade {
        int from;
        const char* what;
        bool (*run)(RecordStorage& storage);
    };
    // The upgrades by version, in order. Empty today: versions 0 and 1 hold the same texts.
    static const std::vector<Upgrade>& Upgrades();
    // Runs the upgrades the storage needs; false when one failed or the
    // storage holds a newer version than this build knows.
    bool UpgradeToCurrent();
};

class PreferenceStorage : public RecordStorage {
public:
    const char* Name() const override { return "preferences"; }
    bool Has(const std::string& key) override;
    std::optional<std::string> Read(const std::string& key) override;
    bool WriteAll(const std::vector<std::pair<std::string, std::string>>& texts) override;
    bool DeleteAll(const std::vector<std::string>& keys) override;
};

class FolderStorage : public RecordStorage {
public:
    static constexpr const char* kFolder = "PantrelData";
    const char* Name() const override { return "folder"; }
    // A record's file is <key>.json; text an older version left as <key>.xml
    // is read when no JSON file exists, and goes once the JSON is written.
    bool Has(const std::string& key) override;
    std::optional<std::string> Read(const std::string& key) override;
    bool WriteAll(const std::vector<std::pair<std::string, std::string>>& texts) override;
    bool DeleteAll(const std::vector<std::string>& keys) override;
};

class NoStorage : public RecordStorage {
public:
    const char* Name() const override { return "none"; }
    bool CanStore() const override { return false; }
    bool Has(const std::string&) override { return false; }
    std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
    bool WriteAll(const std::vector<std::pair<std::string, std::string>>&) override { return false; }
    bool DeleteAll(const std::vector<std::string>&) override { return true; }
};

}  // namespace Brindle
