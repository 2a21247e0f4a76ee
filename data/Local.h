#pragma once
// The record store: one object of every record class, moved between memory and
// storage. Pantrel<Profile> holds the saved state, Pantrel<Config> the design
// tables; the facade Local creates and holds both.
//
// Each record is stored as its JSON text under its class name, in the storage
// chosen for the platform when the store opens (data/RecordStorage.h: the
// device's preference store on phones and desktops, this build; one file per
// record on the development editor; nowhere on a platform without storage).
// A record without stored text comes from its packaged default, "Pantrel/" +
// class name. Saves carry a version; the storage's upgrades run before the
// records are read.
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "data/Pantrel.h"
#include "data/RecordStorage.h"

namespace Brindle {

// The class of the running build, which decides where records are stored
// (RecordStorage::ForPlatform reads it when the store opens). This build is a
// desktop player; tests may switch the flags before Local::Init.
struct Platform {
    static inline bool isMobile = false;
    static inline bool isDesktop = true;
    static inline bool isWeb = false;
    static inline bool isEditor = false;
};

template <class T>
class Pantrel {
    static_assert(std::is_same_v<T, Profile> || std::is_same_v<T, Config>, "a store holds profiles or configs");

public:
    Pantrel();

    std::vector<std::unique_ptr<T>> Objects;
    int ObjectCount() const { return static_cast<int>(Objects.size()); }
    std::string dataPath;      // the editor's file folder (persistent data folder + "/PantrelData")
    std::string resourcePath;  // "Pantrel"

    // A fresh record of every class of the kind, in the fixed order.
    void GetObjectList();
    void Register(std::unique_ptr<T> record);
    // The record of a class, by class name; nullptr when the store has none.
    T* Get(const std::string& className) const;
    template <class R> R* Get() const { return dynamic_cast<R*>(Get(R::kClassName)); }

    void Load();
    // Writes every record whose JSON changed, with the extra texts (the save
    // version), all in one transaction; the extra texts alone (nothing changed)
    // only when extraAlone is set. False when anything could not be written:
    // those records keep their old mark, so the next save tries them again.
    bool Save(const std::vector<std::pair<std::string, std::string>>& extra = {}, bool extraAlone = false);
    // Deletes every stored text of the kind and loads fresh records from the defaults.
    void Reset();
    void Read(T& record);
    // Writes one record when it changed; false when the write failed.
    bool Write(T& record);
    std::string ReadFromResources(const std::string& className) const;

    // The record's stored text: "" when none is stored.
    std::string StoredText(const std::string& className) const;
    bool HasStoredText(const std::string& className) const;
    // The preference key under which unreadable stored text of a class is kept.
    static std::string UnreadableKey(const std::string& className);

private:
    bool store(T& record, const std::string& text);
    // Whether the record differs from what the store holds. Saves come often
    // and most records stay as they were: a record whose fields still equal
    // those last known to write its stored text is unchanged without writing
    // its JSON form; any other is compared by its full text.
    bool changed(T& record);
    // The record's fields now write its stored text.
    void keepAsStored(const T& record);
    struct Stored {
        std::unique_ptr<PantrelObject> fields;
        std::string text;  // the stored text those fields write
        bool (*sameFields)(const PantrelObject&, const PantrelObject&) = nullptr;
    };
    std::unordered_map<const T*, Stored> stored_;
    void keepUnreadable(const std::string& className, const std::string& text);
};

extern template class Pantrel<Profile>;
extern template class Pantrel<Config>;

class Local {
public:
    static std::unique_ptr<Pantrel<Profile>> profilePantrel;
    static std::unique_ptr<Pantrel<Config>> configPantrel;

    // Chooses the platform's storage, runs its upgrades, creates both stores and loads them.
    static void Init();
    // The storage in use; nullptr before Init.
    static RecordStorage* Storage() { return storage.get(); }
    // Closes the store (a world reset does): the records and the storage go.
    static void Close();
    static bool IsInitialised() { return profilePantrel && configPantrel; }
    template <class T> static T* GetProfile() { return profilePantrel ? profilePantrel->Get<T>() : nullptr; }
    template <class T> static T* GetConfig() { return configPantrel ? configPantrel->Get<T>() : nullptr; }
    static void LoadProfile();
    static void LoadConfig();
    // The only write path of saved state; false when a record could not be written.
    static bool SaveProfile();
    static void ResetProfile();
    static int ProfileCount();
    static int ConfigCount();
    static Pantrel<Profile>& ProfilePantrel() { return *profilePantrel; }
    static Pantrel<Config>& ConfigPantrel() { return *configPantrel; }
    static void UpdateProfilePantrel(std::unique_ptr<Pantrel<Profile>> store);
    // A record of either store by class name (harness, tools); nullptr when none.
    static PantrelObject* Find(const std::string& className);

private:
    static std::unique_ptr<RecordStorage> storage;
    // The version the storage held when it opened; a newer one than this build
    // knows is never overwritten.
    static int openedVersion;
    static bool upgraded;
};

}  // namespace Brindle
