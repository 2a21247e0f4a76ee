#pragma once
// The device's key-value preference store of integers and strings, kept in one
// SQLite file under the persistent data folder. Every call outside a transaction
// is committed at once; a Transaction groups writes so that they land together
// or not at all (a save point never leaves half a save behind, even when the
// process dies in the middle). A commit is on the disk when it returns: it
// survives a power cut too. A write of the value the file already holds (as
// this connection last committed it, no other connection having committed
// since) changes no byte, so it writes and syncs nothing.
//
// The store opens itself on first use in Application::persistentDataPath and
// re-opens when that folder has changed since (the harness booting with another
// --data-dir). Reading a key as the other kind gives the default, as a phone's
// preference store does.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PlayerPrefs {
public:
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Writes return false (and log an error) when the store could not take them.
    static bool SetInt(const std::string& key, int value);
    static bool SetString(const std::string& key, const std::string& value);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    // Nothing is held back: every committed write is already in the file.
    static void Save();

    // The stored value with its kind, or nothing when the key is absent.
    using Value = std::variant<int, std::string>;
    static std::optional<Value> Get(const std::string& key);
    static std::vector<std::string> Keys();

    // Opens the store in the given folder ("" = Application::persistentDataPath),
    // creating the folder and the file when missing. False when it cannot be opened.
    static bool Open(const std::string& folder = "");
    // Closes the file; the next call opens it again where persistentDataPath points.
    static void Close();
    static bool IsOpen();
    // The store's file in a folder.
    static std::string FileIn(const std::string& folder);
    static constexpr const char* kFileName = "PlayerPrefs.sqlite";

    // Groups writes: all of them reach the file at Commit, none when the
    // transaction ends uncommitted. Transactions nest; only the outermost commits.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // False when the writes could not be committed; they are then all undone.
        bool Commit();
        // Undoes every write since the transaction began.
        void Rollback();
        bool active() const { return active_; }

    private:
        bool active_ = false;
        bool failed_ = false;
        friend class PlayerPrefs;
    };

    // Crash tests only: called after every write that succeeded, with its key.
    static void SetAfterWriteHook(std::function<void(const std::string&)> hook);
};

}  // namespace engine
