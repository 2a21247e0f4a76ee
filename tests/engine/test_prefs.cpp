// The SQLite preference store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/base/Application.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

using engine::PlayerPrefs;

namespace {

class PrefsTest : public testing_support::EngineTest {};

// Close sits between the writes and the reads, so the answers come from what reached the file and
// not from the live connection. Nothing opens the store by hand: the first read after Close does
// it.
TEST_F(PrefsTest, IntsAndStringsSurviveReopening) {
    EXPECT_TRUE(PlayerPrefs::SetInt("Sound", 0));
    EXPECT_TRUE(PlayerPrefs::SetString("Lang", "TH"));
    EXPECT_TRUE(PlayerPrefs::SetString("Empty", ""));
    PlayerPrefs::Close();
    // The defaults here differ from the stored values, so a lost value would show: 1 would come
    // back instead of the stored 0. An empty string likewise counts as a present value, not as an
    // absent key.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Lang"), "TH");
    EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
    EXPECT_EQ(PlayerPrefs::GetString("Empty", "x"), "");
    // The other kind, or an absent key, gives the default.
    EXPECT_EQ(PlayerPrefs::GetString("Sound", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("Lang", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", 3), 3);
    EXPECT_TRUE(PlayerPrefs::DeleteKey("Lang"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Lang"));
    EXPECT_TRUE(engine::Files::IsFile(PlayerPrefs::kFileName));
}

TEST_F(PrefsTest, KeysAreDataNotSql) {
    // Pasted into a statement, this key would close the string literal and run a DROP. Handled as
    // data it is just an odd name, and the later write of "after" proves that the table is still
    // there.
    const std::string key = "x'); DROP TABLE prefs; --";
    // The literal is read as a C string and ends at its \0, so the value has four characters: v,
    // two quote marks and a newline. The z never becomes part of it.
    EXPECT_TRUE(PlayerPrefs::SetString(key, "v'\"\n\0z"));
    EXPECT_EQ(PlayerPrefs::GetString(key), "v'\"\n");
    EXPECT_TRUE(PlayerPrefs::SetInt("after", 1));
    EXPECT_EQ(PlayerPrefs::Keys().size(), 2u);
}

TEST_F(PrefsTest, TransactionsLandWholeOrNotAtAll) {
    PlayerPrefs::SetInt("a", 1);
    {
        // The scope ends without Commit, which undoes both kinds of change: "a" goes back from 2
        // to 1, and "b", which was new, is gone again.
        PlayerPrefs::Transaction tx;
        PlayerPrefs::SetInt("a", 2);
        PlayerPrefs::SetInt("b", 2);
    }  // ended uncommitted
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    {
        PlayerPrefs::Transaction outer;
        {
            // The inner transaction has to commit before the outer one does. "b" is 3 only because
            // both did; an inner one left uncommitted makes the outer Commit fail, as a case
            // further down shows.
            PlayerPrefs::Transaction inner;
            PlayerPrefs::SetInt("b", 3);
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 3);
}

// Another connection to the store's file, as a second process would hold.
struct OtherConnection {
    sqlite3* db = nullptr;
    // SQLite hands out a handle even when opening fails, and closing a null one does nothing, so
    // the destructor needs no check.
    explicit OtherConnection(const std::string& file) { sqlite3_open(file.c_str(), &db); }
    ~OtherConnection() { sqlite3_close(db); }
    // Moves whenever a connection other than this one commits a change.
    int64_t commitsSeen() {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &st, nullptr);
        int64_t v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return v;
    }
    void put(const char* key, const char* value) {
        // No column list is given, so this relies on the table having exactly two columns, the key
        // first. Outside a transaction the statement commits by itself, and the store can see the
        // change as soon as put returns.
        const std::string sql = std::string("INSERT OR REPLACE INTO prefs VALUES ('") + key + "', '" + value + "')";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
};

TEST_F(PrefsTest, AValueAlreadyStoredIsNotWrittenAgain) {
    PlayerPrefs::SetString("Save", "one");
    PlayerPrefs::SetInt("Version", 3);
    OtherConnection other(PlayerPrefs::FileIn(dataDir.string()));
    // Read after both values were stored, so those commits are already part of the baseline.
    const int64_t before = other.commitsSeen();
    {
        // Unchanged writes are tried inside a committed transaction and then once outside, since
        // each way could touch the file on its own.
        PlayerPrefs::Transaction tx;
        EXPECT_TRUE(PlayerPrefs::SetString("Save", "one"));
        EXPECT_TRUE(PlayerPrefs::SetInt("Version", 3));
        EXPECT_TRUE(tx.Commit());
    }
    EXPECT_TRUE(PlayerPrefs::SetString("Save", "one"));
    EXPECT_EQ(other.commitsSeen(), before);  // the file was not touched

    // The same text as the other kind, or a changed one, is written.
    EXPECT_TRUE(PlayerPrefs::SetString("Version", "3"));
    EXPECT_NE(other.commitsSeen(), before);
    EXPECT_EQ(PlayerPrefs::GetString("Version"), "3");
}

// Skipping a write is right only while the file really holds that value. Each case makes what was
// last written differ from what the file holds, then writes a value that must land.
TEST_F(PrefsTest, WhatDidNotLandIsWrittenAgain) {
    struct Case {
        const char* what;
        std::function<void()> between;  // after "Save" = "one" was stored
        const char* next;                // then written: it must be what the file holds
    };
    const std::vector<Case> cases = {
        {"a transaction that wrote the value ended uncommitted",
         [] {
             // The file still holds "one" after this rollback. A store that remembered "two" as
             // written would skip the next write of "two" and leave "one" behind.
             PlayerPrefs::Transaction tx;
             PlayerPrefs::SetString("Save", "two");
         },
         "two"},
        {"an inner transaction rolled back inside a committed-looking outer one",
         [] {
             PlayerPrefs::Transaction outer;
             {
                 PlayerPrefs::Transaction inner;
                 PlayerPrefs::SetString("Save", "two");
             }
             EXPECT_FALSE(outer.Commit());
         },
         "two"},
        {"another connection stored another value",
         [this] { OtherConnection(PlayerPrefs::FileIn(dataDir.string())).put("Save", "other"); }, "one"},
        {"the key was deleted", [] { PlayerPrefs::DeleteKey("Save"); }, "one"},
        {"everything was deleted", [] { PlayerPrefs::DeleteAll(); }, "one"},
        {"it was deleted inside a committed transaction",
         [] {
             PlayerPrefs::Transaction tx;
             PlayerPrefs::DeleteKey("Save");
             EXPECT_TRUE(tx.Commit());
         },
         "one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round starts from "one", whatever the case before left. It is an ASSERT because
        // the rest means nothing without that start.
        ASSERT_TRUE(PlayerPrefs::SetString("Save", "one"));
        c.between();
        EXPECT_TRUE(PlayerPrefs::SetString("Save", c.next));
        // Closing first makes the read below show the file's content rather than something
        // remembered.
        PlayerPrefs::Close();
        EXPECT_EQ(PlayerPrefs::GetString("Save"), c.next);
    }
}

TEST_F(PrefsTest, ReopensWhereTheDataFolderPoints) {
    PlayerPrefs::SetInt("here", 1);
    auto other = dataDir / "elsewhere";
    // The folder changes with no Close in between, so the store has to notice the new path at its
    // next call. Each folder has its own file, and switching back finds "here" but not "there".
    engine::Application::persistentDataPath = other.string();
    EXPECT_FALSE(PlayerPrefs::HasKey("here"));
    PlayerPrefs::SetInt("there", 1);
    engine::Application::persistentDataPath = dataDir.string();
    EXPECT_TRUE(PlayerPrefs::HasKey("here"));
    EXPECT_FALSE(PlayerPrefs::HasKey("there"));
}

TEST_F(PrefsTest, FilesStayInsideTheDataFolder) {
    EXPECT_TRUE(engine::Files::WriteText("Data/a.xml", "x"));
    EXPECT_EQ(engine::Files::ReadText("Data/a.xml").value_or(""), "x");
    EXPECT_EQ(engine::Files::ListFiles("Data"), std::vector<std::string>{"a.xml"});
    engine::LogCapture log;
    // Three names that lead out or too far: a climb with "..", an absolute path, and the empty
    // name, which would mean the data folder itself.
    EXPECT_FALSE(engine::Files::WriteText("../escape.txt", "x"));
    EXPECT_FALSE(engine::Files::ReadText("/etc/hostname").has_value());
    EXPECT_FALSE(engine::Files::DeleteFolder(""));
    EXPECT_TRUE(engine::Files::DeleteFolder("Data"));
    EXPECT_FALSE(engine::Files::Exists("Data"));
}

}  // namespace
