// The SQLite preference store.
#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

using engine::PlayerPrefs;

namespace {

class PrefsTest : public testing_support::EngineTest {};

TEST_F(PrefsTest, IntsAndStringsSurviveReopening) {
    EXPECT_TRUE(PlayerPrefs::SetInt("Sound", 0));
    EXPECT_TRUE(PlayerPrefs::SetString("Lang", "TH"));
    EXPECT_TRUE(PlayerPrefs::SetString("Empty", ""));
    PlayerPrefs::Close();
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
    const std::string key = "x'); DROP TABLE prefs; --";
    EXPECT_TRUE(PlayerPrefs::SetString(key, "v'\"\n\0z"));
    EXPECT_EQ(PlayerPrefs::GetString(key), "v'\"\n");
    EXPECT_TRUE(PlayerPrefs::SetInt("after", 1));
    EXPECT_EQ(PlayerPrefs::Keys().size(), 2u);
}

TEST_F(PrefsTest, TransactionsLandWholeOrNotAtAll) {
    PlayerPrefs::SetInt("a", 1);
    {
        PlayerPrefs::Transaction tx;
        PlayerPrefs::SetInt("a", 2);
        PlayerPrefs::SetInt("b", 2);
    }  // ended uncommitted
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    {
        PlayerPrefs::Transaction outer;
        {
            PlayerPrefs::Transaction inner;
            PlayerPrefs::SetInt("b", 3);
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 3);
}

TEST_F(PrefsTest, ReopensWhereTheDataFolderPoints) {
    PlayerPrefs::SetInt("here", 1);
    auto other = dataDir / "elsewhere";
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
    EXPECT_FALSE(engine::Files::WriteText("../escape.txt", "x"));
    EXPECT_FALSE(engine::Files::ReadText("/etc/hostname").has_value());
    EXPECT_FALSE(engine::Files::DeleteFolder(""));
    EXPECT_TRUE(engine::Files::DeleteFolder("Data"));
    EXPECT_FALSE(engine::Files::Exists("Data"));
}

}  // namespace
