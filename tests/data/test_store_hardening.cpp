// Nothing lost, nothing crashes: stored texts that read badly or only in part,
// numbers beyond their fields, and a save that must survive the process dying
// the moment it returns.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/Local.h"
#include "data/Migration.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::Json;
using engine::PlayerPrefs;

namespace {

// Tests put raw text under a record's key, boot, and compare three places: the record in memory,
// the captured log, and the preferences, where the original text is expected under the key plus
// ".unreadable".
class StoreHardeningTest : public testing_support::GameResourcesTest {
protected:
    // Stands in for a new process: the world is reset and the preferences closed before the boot,
    // so what is checked afterwards was read back from the store. A failed ASSERT ends only this
    // helper; the calling test goes on with its next line.
    void restart() {
        engine::World::Get().Reset();
        PlayerPrefs::Close();
        ASSERT_NE(DataManager::Boot(), nullptr);
    }
    // Reads past the records in memory to what a save really wrote. The text must be JSON, so this
    // does not suit a key that still holds XML.
    static Json stored(const std::string& key) { return engine::ParseJson(PlayerPrefs::GetString(key)).value(); }
};

TEST_F(StoreHardeningTest, XmlWithInvalidUtf8BootsAndIsKeptAside) {
    // The byte 0xFF can never occur in UTF-8, while the markup around it is well formed, so only
    // the id is damaged.
    const std::string xml = "<MailProfile><mails><Mail><id>\xFF</id><sender>Mayor</sender></Mail></mails></MailProfile>";
    PlayerPrefs::SetString("MailProfile", xml);
    // Created before the boot so that the lines the boot logs are caught.
    engine::LogCapture log;
    ASSERT_NE(DataManager::Boot(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetString("MailProfile.unreadable"), xml) << "kept before anything replaces it";
    ASSERT_EQ(DataManager::mailProfile->mails.size(), 1u);
    // These three bytes are U+FFFD, the replacement character, in UTF-8: the bad byte is swapped
    // out and the mail stays.
    EXPECT_EQ(DataManager::mailProfile->mails[0].id, "\xEF\xBF\xBD");
    EXPECT_EQ(DataManager::mailProfile->mails[0].sender, "Mayor");
    EXPECT_TRUE(log.contains("mails[0].id: text that is not UTF-8"));

    ASSERT_TRUE(DataManager::SaveProfile());
    // The record was read from XML but is written back as JSON, which is why stored() can parse it
    // now.
    EXPECT_EQ(stored("MailProfile")["mails"][0]["sender"], "Mayor");
    restart();  // and again: no crash, nothing kept twice
    EXPECT_EQ(DataManager::mailProfile->mails[0].sender, "Mayor");
    // A second copy would get the suffix ".2". After the save the key holds readable text, so this
    // boot has nothing to put aside.
    EXPECT_FALSE(PlayerPrefs::HasKey("MailProfile.unreadable.2"));

    // Cut short after the bad byte, the text is no XML at all: unreadable, kept, defaults used.
    PlayerPrefs::SetString("MailProfile", "<MailProfile><mails><Mail><id>\xFF");
    // ".unreadable" is still taken by the first text, so this one must go to the next free name
    // and leave the older copy alone.
    restart();
    EXPECT_EQ(PlayerPrefs::GetString("MailProfile.unreadable.2"), "<MailProfile><mails><Mail><id>\xFF");
    EXPECT_TRUE(DataManager::SaveProfile());
}

TEST_F(StoreHardeningTest, APartReadableRecordIsKeptAsideBeforeTheSaveWithTheMembersNamed) {
    struct Case {
        const char* what;
        std::string text;
        // Path of the damaged member, as the log line must name it.
        const char* place;
    };
    // Each text spoils one member and leaves Level at 3, so Level shows that the rest was read.
    // Cut to 32 bits, 2^40 would also come out as 0, so for that case the log line is what tells a
    // refusal from a wrapped number.
    const std::vector<Case> cases = {
        {"a member of the wrong type", R"({"profile":[{"Money":"lots","Level":3}]})", "profile[0].Money"},
        {"a number where a list is", R"({"profile":[{"Level":3}],"achievements":5})", "achievements"},
        {"a list where a row is", R"({"profile":[{"Level":3,"Loan":[1,2]}]})", "profile[0].Loan"},
        {"an integer beyond its field", R"({"profile":[{"Level":3,"Money":1e30}]})", "profile[0].Money"},
        {"2^40 in a 32-bit field", R"({"profile":[{"Level":3,"Diamond":1099511627776}]})", "profile[0].Diamond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the copy kept by the case before; otherwise this one would be kept under
        // ".unreadable.2".
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("PlayerProfile", c.text);
        engine::LogCapture log;
        restart();
        EXPECT_EQ(PlayerPrefs::GetString("PlayerProfile.unreadable"), c.text);
        EXPECT_TRUE(log.contains(std::string("PlayerProfile: stored text read only in part (") + c.place));
        auto& slot = DataManager::Player()->profile.at(0);
        EXPECT_EQ(slot.Level, 3) << "what could be read was read";
        EXPECT_EQ(slot.Money, 0) << "the constructor's value, never a wrapped number";
        EXPECT_EQ(slot.Diamond, 0);
        ASSERT_TRUE(DataManager::SaveProfile());
        EXPECT_EQ(PlayerPrefs::GetString("PlayerProfile.unreadable"), c.text) << "the save replaced only the key";
    }
}

TEST_F(StoreHardeningTest, APlayerRecordWithoutASlotGetsThePackagedSlot) {
    // A 7 where the list of slots belongs leaves no slot to read, while achievements is intact and
    // must survive next to the packaged slot.
    PlayerPrefs::SetString("PlayerProfile", R"({"profile":7,"achievements":["first"]})");
    ASSERT_NE(DataManager::Boot(), nullptr);
    ASSERT_EQ(DataManager::Player()->profile.size(), 1u);
    // The constructor would give 0, so 500 shows that the slot came from the packaged record.
    EXPECT_EQ(DataManager::Player()->profile[0].Money, 500) << "the packaged default's slot";
    EXPECT_EQ(DataManager::Player()->achievements, std::vector<std::string>{"first"});
    EXPECT_EQ(PlayerPrefs::GetString("PlayerProfile.unreadable"), R"({"profile":7,"achievements":["first"]})");
    ASSERT_TRUE(DataManager::SaveProfile());
    EXPECT_EQ(stored("PlayerProfile")["profile"].size(), 1u);
}

TEST_F(StoreHardeningTest, AListBeyondItsLimitIsKeptAsideWholeAndThePackagedDefaultIsUsed) {
    // Builds a record of n equal rows, with a comma before each row but the first: rows("7", 3)
    // gives {"items":[7,7,7]}.
    auto rows = [](const char* row, int n) {
        std::string t = R"({"items":[)";
        for (int i = 0; i < n; ++i) t += (i ? "," : "") + std::string(row);
        return t + "]}";
    };
    struct Case {
        const char* record;
        std::string text;
        const char* why;
    };
    // 201 is the smallest count above the limit of 200.
    const std::vector<Case> cases = {
        {"BagsProfile", rows(R"({"id":"Corn","image":"Item_Corn_128","amount":1,"consumable":"true"})", 201),
         "items: 201 entries, more than the 200 this list holds"},
        // Two megabytes of bare numbers where rows are expected: refused before
        // a single row is made, with one line in the log.
        {"WarehouseProfile", rows("7", 1000000), "items: 1000000 entries, more than the 10000 this list holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(c.record, c.text);
        engine::LogCapture log;
        restart();
        EXPECT_EQ(PlayerPrefs::GetString(std::string(c.record) + ".unreadable"), c.text);
        // Counts the lines that name the record, so a complaint for each row would show up here.
        EXPECT_EQ(log.count(c.record), 1) << "one line for the record";
        EXPECT_TRUE(log.contains(std::string(c.record) + ": stored text cannot be read (beyond its limits (" + c.why));
        PantrelObject* held = Local::Find(c.record);
        // A second object of the held record's class, filled straight from the packaged resource.
        // Comparing both as JSON works for every record class in the table.
        auto packaged = held->NewOfSameClass();
        packaged->Init(Local::ProfilePantrel().ReadFromResources(c.record));
        EXPECT_EQ(held->ToJson(), packaged->ToJson());

        ASSERT_TRUE(DataManager::SaveProfile());
        EXPECT_EQ(stored(c.record), packaged->ToJson()) << "the next save writes the defaults, not a million rows";
        EXPECT_EQ(PlayerPrefs::GetString(std::string(c.record) + ".unreadable"), c.text);
    }

    // A number out of its range is one value lost, not the record.
    const std::string pond = R"({"maxSlot":-1,"data":[{"id":"Carp","finishTime":2}]})";
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("FishPondProfile", pond);
    engine::LogCapture log;
    restart();
    EXPECT_TRUE(log.contains("FishPondProfile: stored text read only in part (maxSlot: number -1 out of range (0 to "));
    // Only maxSlot falls back, to 10; the row in data is kept.
    EXPECT_EQ(DataManager::fishPondProfile->maxSlot, 10);
    ASSERT_EQ(DataManager::fishPondProfile->data.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("FishPondProfile.unreadable"), pond);
}

TEST_F(StoreHardeningTest, AFloatThatIsNotFiniteIsNeverWritten) {
    ASSERT_NE(DataManager::Boot(), nullptr);
    auto& slot = DataManager::Player()->profile[0];
    // 12.5 has an exact binary form, so the comparison with the saved number needs no tolerance.
    slot.DayTime = 12.5f;
    ASSERT_TRUE(DataManager::SaveProfile());
    slot.DayTime = std::numeric_limits<float>::quiet_NaN();
    // A second change in the same slot, to show that the bad float does not hold back the other
    // members.
    slot.Money = 77;
    engine::LogCapture log;
    ASSERT_TRUE(DataManager::SaveProfile());
    EXPECT_TRUE(log.contains("profile[0].DayTime is not a finite number"));
    Json saved = stored("PlayerProfile");
    EXPECT_EQ(saved["profile"][0]["DayTime"], 12.5) << "the last finite value";
    EXPECT_EQ(saved["profile"][0]["Money"], 77);
    // Leaves only the lines of the next save to be counted.
    log.lines.clear();
    ASSERT_TRUE(DataManager::SaveProfile());
    // DayTime is still NaN in memory, and NaN is not equal even to itself, yet the record must not
    // count as changed.
    EXPECT_EQ(log.count("is touched"), 0) << "nothing changed since";

    PlayerProfile fresh;  // nothing saved yet: the constructor's value
    fresh.profile.emplace_back();
    fresh.profile[0].DayTime = INFINITY;
    // With no earlier finite value to fall back on, the constructor's 0 is written.
    EXPECT_EQ(engine::ParseJson(fresh.GetJson()).value()["profile"][0]["DayTime"], 0.0);
}

TEST_F(StoreHardeningTest, ASaveSurvivesAKillRightAfterSaveProfileReturns) {
    ASSERT_NE(DataManager::Boot(), nullptr);
    ASSERT_TRUE(DataManager::SaveProfile());
    PlayerPrefs::Close();  // the child opens its own connection
    // Carries one byte from child to parent. The parent blocks in read() until the child's
    // SaveProfile has returned, so the kill cannot come too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ready[0]);
        DataManager::Player()->profile[0].Money = 4242;
        DataManager::farm->tiles.clear();
        char ok = DataManager::SaveProfile() ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        for (;;) pause();  // killed here, with nothing closed or flushed
    }
    // Were this end left open, read() would wait forever if the child died before writing; closed,
    // it returns 0 and the ASSERT fails.
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or exit handler runs in the child.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone before the store is opened again here.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(ok, 1);

    // fork() gave the child its own copy of memory, so the records here still hold the old values;
    // 4242 can only come from the store.
    restart();
    EXPECT_EQ(DataManager::Player()->profile[0].Money, 4242);
    EXPECT_TRUE(DataManager::farm->tiles.empty());
    EXPECT_EQ(stored("PlayerProfile")["profile"][0]["Money"], 4242);
}

TEST_F(StoreHardeningTest, FilesAreWholeAfterWriteText) {
    ASSERT_TRUE(engine::Files::WriteText("PantrelData/A.json", "first"));
    // The second write covers replacing a file that already exists.
    ASSERT_TRUE(engine::Files::WriteText("PantrelData/A.json", "second"));
    EXPECT_EQ(engine::Files::ReadText("PantrelData/A.json"), "second");
    // No temporary file may stay behind next to the target.
    EXPECT_FALSE(engine::Files::IsFile("PantrelData/A.json.tmp"));
}

}  // namespace
