/*
 * Stores texts by key, in the preferences or as files in a folder, and brings older storage up to
 * the current save version. ForPlatform picks the storage from the platform flags. The version
 * code reaches the texts only through the virtual calls, so it works alike on whichever storage
 * was picked. A failed write or delete is reported as false, and the caller decides what follows.
 */
#include "data/RecordStorage.h"

#include <charconv>

#include "data/Local.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"

namespace Brindle {

using engine::Files;
using engine::Log;
using engine::PlayerPrefs;

// ---- versions ----

int RecordStorage::StoredVersion() {
    const auto text = Read(kVersionKey);
    if (!text) return 0;
    int v = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // The whole text must be a number: "12a" stops at the a, so end falls short, and an empty or
    // overflowing text sets ec. "-1" parses but is refused as negative.
    if (ec != std::errc() || end != text->data() + text->size() || v < 0) {
        Log::Warning(std::string("the save version '") + *text + "' is not a version; read as 0");
        return 0;
    }
    return v;
}

const std::vector<RecordStorage::Upgrade>& RecordStorage::Upgrades() {
    static const std::vector<Upgrade> upgrades = {};
    return upgrades;
}

bool RecordStorage::UpgradeToCurrent() {
    int version = StoredVersion();
    if (version > kSaveVersion) {
        Log::Error("the save is of version " + std::to_string(version) + ", newer than this build's " +
                   std::to_string(kSaveVersion) + "; it is read as it is and never overwritten");
        return false;
    }
    // version moves along with the loop: from 0, the entry with from 0 sets it to 1, which lets
    // the entry with from 1 run next. Entries out of order would be skipped.
    for (const Upgrade& u : Upgrades()) {
        if (u.from < version) continue;
        Log::Info(std::string("save upgrade from version ") + std::to_string(u.from) + ": " + u.what);
        if (!u.run(*this)) {
            Log::Error(std::string("the save upgrade from version ") + std::to_string(u.from) + " failed: " + u.what);
            return false;
        }
        version = u.from + 1;
    }
    return true;
}

std::unique_ptr<RecordStorage> RecordStorage::ForPlatform() {
    if (Platform::isEditor) return std::make_unique<FolderStorage>();
    if (Platform::isMobile || Platform::isDesktop) return std::make_unique<PreferenceStorage>();
    return std::make_unique<NoStorage>();
}

// ---- preferences ----

bool PreferenceStorage::Has(const std::string& key) { return PlayerPrefs::HasKey(key); }

std::optional<std::string> PreferenceStorage::Read(const std::string& key) {
    auto v = PlayerPrefs::Get(key);
    if (!v) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(&*v)) return *s;
    // The preference can also hold an int; 1 is handed on as the text "1", which StoredVersion
    // parses like any other.
    return std::to_string(std::get<int>(*v));
}

bool PreferenceStorage::WriteAll(const std::vector<std::pair<std::string, std::string>>& texts) {
    // One transaction: a crash in the middle leaves the previous texts whole.
    PlayerPrefs::Transaction tx;
    bool ok = tx.active();
    for (const auto& [key, text] : texts) {
        if (!ok) break;
        ok = PlayerPrefs::SetString(key, text);
    }
    // After a failed write the && skips Commit, and the rollback drops what was written so far.
    ok = ok && tx.Commit();
    if (!ok) tx.Rollback();
    return ok;
}

bool PreferenceStorage::DeleteAll(const std::vector<std::string>& keys) {
    PlayerPrefs::Transaction tx;
    bool ok = tx.active();
    for (const auto& key : keys)
        if (ok && PlayerPrefs::HasKey(key)) ok = PlayerPrefs::DeleteKey(key);
    ok = ok && tx.Commit();
    if (!ok) tx.Rollback();
    return ok;
}

// ---- folder ----

namespace {
std::string fileOf(const std::string& key, const char* ext) {
    return std::string(FolderStorage::kFolder) + "/" + key + ext;
}
}  // namespace

bool FolderStorage::Has(const std::string& key) {
    return Files::IsFile(fileOf(key, ".json")) || Files::IsFile(fileOf(key, ".xml"));
}

std::optional<std::string> FolderStorage::Read(const std::string& key) {
    if (auto text = Files::ReadText(fileOf(key, ".json"))) return text;
    return Files::ReadText(fileOf(key, ".xml"));
}

bool FolderStorage::WriteAll(const std::vector<std::pair<std::string, std::string>>& texts) {
    // One file each: the development editor needs no all-or-nothing save.
    bool ok = Files::CreateFolder(kFolder);
    for (const auto& [key, text] : texts) {
        if (!ok) break;
        ok = Files::WriteText(fileOf(key, ".json"), text);
        // The JSON goes in before older XML goes: a crash in between leaves both, never neither.
        if (ok && Files::IsFile(fileOf(key, ".xml"))) Files::DeleteFile(fileOf(key, ".xml"));
    }
    // A failed XML deletion does not count here: Read takes the JSON first, so the leftover stays
    // unread.
    return ok;
}

bool FolderStorage::DeleteAll(const std::vector<std::string>& keys) {
    bool ok = true;
    // Both forms must go, or Read would fall back to the old XML. DeleteFile stands left of the &&
    // so that the remaining files are still tried after a failure.
    for (const auto& key : keys)
        for (const char* ext : {".json", ".xml"})
            if (Files::IsFile(fileOf(key, ext))) ok = Files::DeleteFile(fileOf(key, ext)) && ok;
    return ok;
}

}  // namespace Brindle
