/*
 * Reads records from stored text or packaged defaults, finds out which ones changed since, and
 * writes those back in one batch. Local::Init fixes the order: the storage is chosen and upgraded,
 * both stores are built, then their records are read. The stores look the storage up at the moment
 * of use and hold no pointer to it. The stored_ snapshots link one save to the next: a check that
 * finds no change, or a successful write, takes one, and the next check starts from it.
 * Local::SaveProfile puts the platform and version checks in front of Save.
 */
#include "data/Local.h"

#include <filesystem>
#include <string_view>
#include <typeinfo>

#include "data/RecordSet.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/io/Resources.h"

namespace Brindle {

using engine::Log;

namespace {

// The storage every store of this run reads and writes.
RecordStorage& storage() {
    static NoStorage none;
    RecordStorage* s = Local::Storage();
    return s ? *s : none;
}

// The service tables carry addresses and keys of outside services: they are
// taken from the packaged build only, never from text a device store may hold.
bool packagedOnly(const std::string& className) {
    return className == "AdConfig" || className == "CloudConfig" || className == "PushConfig" ||
           className == "SocialConfig";
}

template <class T> const std::vector<RecordClass>& classesOf();
template <> const std::vector<RecordClass>& classesOf<Profile>() { return ProfileClasses(); }
template <> const std::vector<RecordClass>& classesOf<Config>() { return ConfigClasses(); }

}  // namespace

template <class T>
Pantrel<T>::Pantrel() {
    resourcePath = "Pantrel";
    dataPath = (std::filesystem::path(engine::Application::persistentDataPath) / FolderStorage::kFolder).string();
    GetObjectList();
}

template <class T>
void Pantrel<T>::GetObjectList() {
    std::vector<std::unique_ptr<T>> list;
    for (const auto& c : classesOf<T>()) {
        std::unique_ptr<PantrelObject> made = c.make();
        list.emplace_back(static_cast<T*>(made.release()));
    }
    Objects = std::move(list);
    // Snapshots are keyed by record address. The old records have just been destroyed and a later
    // one may sit at a reused address, so a leftover snapshot could be taken for the wrong record.
    stored_.clear();
}

template <class T>
bool Pantrel<T>::changed(T& record) {
    // Both halves of the test are needed: the text shows that the snapshot still belongs to the
    // record's current saved text, the fields show that nothing was edited since.
    if (auto it = stored_.find(&record); it != stored_.end()) {
        const Stored& s = it->second;
        if (s.text == record.SavedText() && s.sameFields(*s.fields, record)) return false;
    }
    if (record.Changed()) return true;
    // The full texts agree, so a snapshot is taken now and the next check can stop at the cheaper
    // field comparison.
    keepAsStored(record);
    return false;
}

template <class T>
void Pantrel<T>::keepAsStored(const T& record) {
    for (const auto& c : classesOf<T>()) {
        if (record.ClassName() != std::string_view(c.name)) continue;
        std::unique_ptr<PantrelObject> fields = c.make();
        // A record registered from elsewhere under a known name is compared by text.
        if (typeid(*fields) != typeid(record) || !c.sameFields) return;
        fields->AssignFields(record);
        stored_[&record] = Stored{std::move(fields), record.SavedText(), c.sameFields};
        return;
    }
}

template <class T>
void Pantrel<T>::Register(std::unique_ptr<T> record) {
    // New records go to the end and Get returns the first match, so under a name already present
    // the earlier record keeps answering. Reset rebuilds the list from the class table and drops
    // records added here.
    Objects.push_back(std::move(record));
}

template <class T>
T* Pantrel<T>::Get(const std::string& className) const {
    for (const auto& o : Objects)
        if (className == o->ClassName()) return o.get();
    return nullptr;
}

template <class T>
std::string Pantrel<T>::ReadFromResources(const std::string& className) const {
    return engine::Resources::LoadText(resourcePath + "/" + className).value_or("");
}

template <class T>
bool Pantrel<T>::HasStoredText(const std::string& className) const {
    // The rule applies to the config store only. Read and StoredText both ask here first, so
    // stored text under AdConfig, for example, is ignored and the packaged default is used.
    if (std::is_same_v<T, Config> && packagedOnly(className)) return false;
    return storage().Has(className);
}

template <class T>
std::string Pantrel<T>::StoredText(const std::string& className) const {
    if (!HasStoredText(className)) return "";
    return storage().Read(className).value_or("");
}

template <class T>
std::string Pantrel<T>::UnreadableKey(const std::string& className) {
    return className + ".unreadable";
}

template <class T>
void Pantrel<T>::keepUnreadable(const std::string& className, const std::string& text) {
    // Never overwrite earlier unreadable text: take the first key that is free
    // or already holds this very text.
    std::string base = UnreadableKey(className);
    // For a class named Foo the keys tried are Foo.unreadable, Foo.unreadable.2, Foo.unreadable.3
    // and so on. Finding the same text ends the search, so loading one broken save again and again
    // does not pile up copies.
    for (int n = 1;; ++n) {
        std::string key = n == 1 ? base : base + "." + std::to_string(n);
        auto old = storage().Read(key);
        if (old && *old == text) return;
        if (!old) {
            if (!storage().Write(key, text)) Log::Error(className + ": the unreadable text could not be kept aside");
            return;
        }
    }
}

template <class T>
void Pantrel<T>::Read(T& record) {
    const std::string key = record.ClassName();
    // Asked separately from the text, because stored text that is empty must still be told apart
    // from no stored text: only the latter goes straight to the packaged default.
    const bool stored = HasStoredText(key);
    std::string text;
    if (stored) text = StoredText(key);
    else text = ReadFromResources(key);

    std::string error;
    engine::ReadReport problems;
    if (record.TryInit(text, TextForm::JsonOrXml, &error, &problems)) {
        if (!stored) {
            if (!problems.ok()) Log::Warning(key + ": the packaged default read only in part (" + problems.Summary() + ")");
            return;
        }
        std::string which = problems.Summary();
        if (!record.Complete()) {
            // A player record without a slot would stop the game: the slot
            // comes from the packaged default, the rest from what was read.
            auto packaged = record.NewOfSameClass();
            packaged->TryInit(ReadFromResources(key), TextForm::JsonOrXml);
            record.CompleteFrom(*packaged);
            // The added note also makes this string non-empty, so stored text that lacked a needed
            // part is kept aside below even if the report named no problem.
            which += std::string(which.empty() ? "" : "; ") + "what the game needs came from the packaged default";
        }
        if (which.empty()) return;
        if (text.empty()) {
            Log::Warning(key + ": the stored text is empty; " + which);
            return;
        }
        // The next save would replace the text by what could be read of it.
        Log::Warning(key + ": stored text read only in part (" + which + "); kept under '" + UnreadableKey(key) +
                     "'");
        keepUnreadable(key, text);
        return;
    }
    if (!stored) {
        Log::Error(key + ": the packaged default cannot be read (" + error + ")");
        return;
    }
    // Unreadable stored text must not stop the game: keep it aside untouched and
    // start the record from its packaged default.
    Log::Warning(key + ": stored text cannot be read (" + error + "); kept under '" + UnreadableKey(key) +
                 "', the packaged default is used");
    keepUnreadable(key, text);
    std::string fallback = ReadFromResources(key);
    if (!record.TryInit(fallback, TextForm::JsonOrXml, &error))
        Log::Error(key + ": the packaged default cannot be read (" + error + ")");
}

template <class T>
void Pantrel<T>::Load() {
    Log::Info("Pantrel " + std::string(std::is_same_v<T, Profile> ? "Profile" : "Config") + " ObjectCount " +
              std::to_string(ObjectCount()));
    for (auto& o : Objects) Read(*o);
}

template <class T>
bool Pantrel<T>::store(T& record, const std::string& text) {
    const std::string key = record.ClassName();
    Log::Info(key + " is touched, save");
    return storage().Write(key, text);
}

template <class T>
bool Pantrel<T>::Write(T& record) {
    if (!changed(record)) return true;
    if (!store(record, record.LastText())) {
        Log::Error(std::string(record.ClassName()) + ": the save could not be written; it is tried again next save");
        return false;
    }
    record.RefreshCode();
    keepAsStored(record);
    return true;
}

template <class T>
bool Pantrel<T>::Save(const std::vector<std::pair<std::string, std::string>>& extra, bool extraAlone) {
    std::vector<T*> changed;
    for (auto& o : Objects)
        if (this->changed(*o)) changed.push_back(o.get());
    if (changed.empty() && (extra.empty() || !extraAlone)) return true;

    std::vector<std::pair<std::string, std::string>> texts = extra;
    for (T* r : changed) {
        Log::Info(std::string(r->ClassName()) + " is touched, save");
        texts.emplace_back(r->ClassName(), r->LastText());
    }
    // All at once: a crash in the middle leaves the previous save whole.
    if (!storage().WriteAll(texts)) {
        Log::Error(std::string("the save could not be written (storage: ") + storage().Name() +
                   "); nothing of it was kept, and it is tried again next save");
        return false;
    }
    // Marks and snapshots move only after the whole batch is in; doing it earlier would make a
    // failed save look done, and the changes would not be tried again.
    for (T* r : changed) {
        r->RefreshCode();
        keepAsStored(*r);
    }
    return true;
}

template <class T>
void Pantrel<T>::Reset() {
    std::vector<std::string> keys;
    for (const auto& c : classesOf<T>()) keys.emplace_back(c.name);
    if (!storage().DeleteAll(keys)) Log::Error("the stored records could not be deleted");
    // This destroys the old records: pointers obtained from Get before a reset must not be used
    // after it. Loading has to follow the delete, or Read would find the old texts again.
    GetObjectList();
    Load();
}

// The member bodies live in this file and the header declares these instantiations extern, so
// without these two lines other files that use the stores would fail to link.
template class Pantrel<Profile>;
template class Pantrel<Config>;

// ---- Local ----

std::unique_ptr<Pantrel<Profile>> Local::profilePantrel;
std::unique_ptr<Pantrel<Config>> Local::configPantrel;
std::unique_ptr<RecordStorage> Local::storage;

static const engine::ClassState resetPlatform("Platform", Platform::isMobile, Platform::isDesktop, Platform::isWeb,
                                              Platform::isEditor);
int Local::openedVersion = 0;
bool Local::upgraded = false;

void Local::Init() {
    storage = RecordStorage::ForPlatform();
    // Read before the upgrade, so it is the version found at opening. If the upgrade fails, the
    // records are still loaded and play can go on, but SaveProfile refuses to write.
    openedVersion = storage->StoredVersion();
    upgraded = storage->UpgradeToCurrent();
    profilePantrel = std::make_unique<Pantrel<Profile>>();
    configPantrel = std::make_unique<Pantrel<Config>>();
    LoadProfile();
    LoadConfig();
}

void Local::LoadProfile() {
    if (profilePantrel) profilePantrel->Load();
}

void Local::LoadConfig() {
    if (configPantrel) configPantrel->Load();
}

// Nothing is saved here, so unsaved changes are lost, and pointers from GetProfile, GetConfig,
// Find or Storage are invalid afterwards.
void Local::Close() {
    profilePantrel.reset();
    configPantrel.reset();
    storage.reset();
}

bool Local::SaveProfile() {
    if (!profilePantrel || !storage) {
        Log::Error("Local.SaveProfile: the record store is not open");
        return false;
    }
    if (!storage->CanStore()) {
        Log::Error("Local.SaveProfile: this platform has nowhere to keep a save; nothing was saved");
        return false;
    }
    if (!upgraded) {
        Log::Error("Local.SaveProfile: the stored save could not be brought to this version (" +
                   std::to_string(openedVersion) + "); it is not overwritten");
        return false;
    }
    // The version goes in the same transaction as every save; a save with no
    // changed record writes it only while the storage holds another version.
    const std::vector<std::pair<std::string, std::string>> version = {
        {RecordStorage::kVersionKey, std::to_string(RecordStorage::kSaveVersion)}};
    // If the storage opened at version 2 and kSaveVersion were 3, the first save would write the
    // version even with no record changed; once that succeeds openedVersion is 3, and a save
    // without changes writes nothing.
    if (!profilePantrel->Save(version, openedVersion != RecordStorage::kSaveVersion)) return false;
    openedVersion = RecordStorage::kSaveVersion;
    return true;
}

void Local::ResetProfile() {
    if (profilePantrel) profilePantrel->Reset();
}

int Local::ProfileCount() { return profilePantrel ? profilePantrel->ObjectCount() : 0; }
int Local::ConfigCount() { return configPantrel ? configPantrel->ObjectCount() : 0; }

void Local::UpdateProfilePantrel(std::unique_ptr<Pantrel<Profile>> store) { profilePantrel = std::move(store); }

// Profiles are searched first, so a name present in both stores gives the profile record. The
// store keeps ownership.
PantrelObject* Local::Find(const std::string& className) {
    if (profilePantrel)
        if (auto* p = profilePantrel->Get(className)) return p;
    if (configPantrel)
        if (auto* c = configPantrel->Get(className)) return c;
    return nullptr;
}

}  // namespace Brindle
