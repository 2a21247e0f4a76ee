#include "data/Local.h"

#include <filesystem>

#include "data/RecordSet.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"

namespace Brindle {

using engine::Files;
using engine::Log;
using engine::PlayerPrefs;

namespace {

constexpr const char* kDataFolder = "PantrelData";

std::string editorFile(const std::string& className) { return std::string(kDataFolder) + "/" + className + ".json"; }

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
    dataPath = (std::filesystem::path(engine::Application::persistentDataPath) / kDataFolder).string();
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
}

template <class T>
void Pantrel<T>::Register(std::unique_ptr<T> record) {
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
    if (std::is_same_v<T, Config> && packagedOnly(className)) return false;
    if (Platform::isEditor) return Files::IsFile(editorFile(className));
    if (Platform::UsesPreferences()) return PlayerPrefs::HasKey(className);
    return false;
}

template <class T>
std::string Pantrel<T>::StoredText(const std::string& className) const {
    if (!HasStoredText(className)) return "";
    if (Platform::isEditor) return Files::ReadText(editorFile(className)).value_or("");
    return PlayerPrefs::GetString(className);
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
    for (int n = 1;; ++n) {
        std::string key = n == 1 ? base : base + "." + std::to_string(n);
        if (Platform::isEditor) {
            std::string file = std::string(kDataFolder) + "/" + key + ".txt";
            auto old = Files::ReadText(file);
            if (old && *old == text) return;
            if (!old) {
                Files::WriteText(file, text);
                return;
            }
        } else {
            auto old = PlayerPrefs::Get(key);
            if (old && std::holds_alternative<std::string>(*old) && std::get<std::string>(*old) == text) return;
            if (!old) {
                PlayerPrefs::SetString(key, text);
                return;
            }
        }
    }
}

template <class T>
void Pantrel<T>::Read(T& record) {
    const std::string key = record.ClassName();
    const bool stored = HasStoredText(key);
    std::string text;
    if (stored) text = StoredText(key);
    else if (Platform::isEditor || Platform::UsesPreferences() || Platform::isWeb) text = ReadFromResources(key);

    std::string error;
    engine::ReadReport problems;
    if (record.TryInit(text, TextForm::JsonOrXml, &error, &problems)) {
        if (!stored) return;
        std::vector<std::string> fell = problems.errors;
        if (!record.Complete()) {
            // A player record without a slot would stop the game: the slot
            // comes from the packaged default, the rest from what was read.
            auto packaged = record.NewOfSameClass();
            packaged->TryInit(ReadFromResources(key), TextForm::JsonOrXml);
            record.CompleteFrom(*packaged);
            fell.push_back("what the game needs came from the packaged default");
        }
        if (fell.empty()) return;
        std::string which;
        for (const auto& f : fell) which += (which.empty() ? "" : "; ") + f;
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
    if (Platform::isEditor) return Files::WriteText(editorFile(key), text);
    return PlayerPrefs::SetString(key, text);
}

template <class T>
bool Pantrel<T>::Write(T& record) {
    if (!record.Changed()) return true;
    if (!store(record, record.LastText())) {
        Log::Error(std::string(record.ClassName()) + ": the save could not be written; it is tried again next save");
        return false;
    }
    record.RefreshCode();
    return true;
}

template <class T>
bool Pantrel<T>::Save() {
    std::vector<T*> changed;
    for (auto& o : Objects)
        if (o->Changed()) changed.push_back(o.get());
    if (changed.empty()) return true;

    if (Platform::isEditor) {
        bool ok = Files::CreateFolder(kDataFolder);
        for (T* r : changed) ok = Write(*r) && ok;
        return ok;
    }
    if (!Platform::UsesPreferences()) return true;  // nowhere to store on this platform

    // One transaction: a crash in the middle leaves the previous save whole.
    PlayerPrefs::Transaction tx;
    bool ok = tx.active();
    for (T* r : changed) {
        if (!ok) break;
        ok = store(*r, r->LastText());
    }
    ok = ok && tx.Commit();
    if (!ok) {
        tx.Rollback();
        Log::Error("the save could not be written; nothing of it was kept, and it is tried again next save");
        return false;
    }
    for (T* r : changed) r->RefreshCode();
    return true;
}

template <class T>
void Pantrel<T>::Reset() {
    if (Platform::isEditor) {
        if (Files::Exists(kDataFolder)) Files::DeleteFolder(kDataFolder);
    } else if (Platform::UsesPreferences()) {
        PlayerPrefs::Transaction tx;
        for (const auto& c : classesOf<T>())
            if (PlayerPrefs::HasKey(c.name)) PlayerPrefs::DeleteKey(c.name);
        if (!tx.Commit()) Log::Error("the stored records could not be deleted");
    }
    GetObjectList();
    Load();
}

template class Pantrel<Profile>;
template class Pantrel<Config>;

// ---- Local ----

std::unique_ptr<Pantrel<Profile>> Local::profilePantrel;
std::unique_ptr<Pantrel<Config>> Local::configPantrel;

void Local::Init() {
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

bool Local::SaveProfile() {
    if (!profilePantrel) {
        Log::Error("Local.SaveProfile: the record store is not open");
        return false;
    }
    return profilePantrel->Save();
}

void Local::ResetProfile() {
    if (profilePantrel) profilePantrel->Reset();
}

int Local::ProfileCount() { return profilePantrel ? profilePantrel->ObjectCount() : 0; }
int Local::ConfigCount() { return configPantrel ? configPantrel->ObjectCount() : 0; }

void Local::UpdateProfilePantrel(std::unique_ptr<Pantrel<Profile>> store) { profilePantrel = std::move(store); }

PantrelObject* Local::Find(const std::string& className) {
    if (profilePantrel)
        if (auto* p = profilePantrel->Get(className)) return p;
    if (configPantrel)
        if (auto* c = configPantrel->Get(className)) return c;
    return nullptr;
}

}  // namespace Brindle
