#pragma once
// The record store: one object of every record class, moved between memory and
// storage. Pantrel<Profile> holds the saved state, Pantrel<Config> the design
// tables; the facade Local creates and holds both.
//
// Each record is stored as its JSON text under its class name: in the device's
// preference store (phones and desktops, this build) or, on the development
// editor, as one file per record under PantrelData/. A record without stored
// text comes from its packaged default, "Pantrel/" + class name.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "data/Pantrel.h"

namespace Brindle {

// The class of the running build, which decides where records are stored.
// This build is a desktop player; tests may switch the flags.
struct Platform {
    static inline bool isMobile = false;
    static inline bool isDesktop = true;
    static inline bool isWeb = false;
    static inline bool isEditor = false;
    // Phones and desktops keep records in the preference store.
    static bool UsesPreferences() { return !isEditor && (isMobile || isDesktop); }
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
    // Writes every record whose JSON changed, all in one transaction. False when
    // anything could not be written: those records keep their old mark, so the
    // next save tries them again.
    bool Save();
    // Deletes every stored text of the kind and loads fresh records from the defaults.
    void Reset();
    void Read(T& record);
    // Writes one record when it changed; false when the write failed.
    bool Write(T& record);
    std::string ReadFromResources(const std::string& className) const;

    // Where a record's text comes from, for this platform: "" when none is stored.
    std::string StoredText(const std::string& className) const;
    bool HasStoredText(const std::string& className) const;
    // The preference key under which unreadable stored text of a class is kept.
    static std::string UnreadableKey(const std::string& className);

private:
    bool store(T& record, const std::string& text);
    void keepUnreadable(const std::string& className, const std::string& text);
};

extern template class Pantrel<Profile>;
extern template class Pantrel<Config>;

class Local {
public:
    static std::unique_ptr<Pantrel<Profile>> profilePantrel;
    static std::unique_ptr<Pantrel<Config>> configPantrel;

    // Creates both stores and loads them.
    static void Init();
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
};

}  // namespace Brindle
