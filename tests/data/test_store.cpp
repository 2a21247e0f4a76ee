// The record store, the player record and the registry over the real
// preference store in a fresh data folder.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "data/Local.h"
#include "data/Migration.h"
#include "data/RecordSet.h"
#include "shell/MoneyManager.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "tests/support/EngineFixture.h"
#include "village/GameUnlockSystem.h"

using namespace Brindle;
using engine::Json;
using engine::PlayerPrefs;

namespace {

class StoreTest : public testing_support::GameResourcesTest {
protected:
    // A restart of the game on the same data folder.
    void restart() {
        // The world goes first and the preference store is closed next, so Boot builds new records
        // from what is on disk. Pointers or references to records taken before this call must not
        // be used after it.
        engine::World::Get().Reset();
        PlayerPrefs::Close();
        // A failed boot returns from this helper only; the calling test carries on.
        ASSERT_NE(DataManager::Boot(), nullptr);
    }
    std::string xmlPlayer(int money) {
        std::string t = engine::Resources::LoadText("Template/PlayerProfile").value();
        // The text searched for is 18 characters long: 7 for the opening tag, 3 for the amount and
        // 8 for the closing tag. If the template's amount changes, the expectation fails and the
        // replace after it throws, so text, length and template have to change together.
        auto at = t.find("<Money>500</Money>");
        EXPECT_NE(at, std::string::npos);
        t.replace(at, 18, "<Money>" + std::to_string(money) + "</Money>");
        return t;
    }
    void writeFile(const std::string& rel, const std::string& text) {
        // ASSERT needs a function that returns nothing, which is why the result of the write is
        // checked here and not handed back.
        ASSERT_TRUE(engine::Files::WriteText(rel, text));
    }
    // Names come out in the order in which the Json type walks its members. The order checks rely
    // on a type that keeps the order of the text; one that sorts its names would put
    // "achievements" before "profile".
    static std::vector<std::string> keysOf(const Json& j) {
        std::vector<std::string> out;
        for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
        return out;
    }
};

TEST_F(StoreTest, JsonFormOfAFreshPlayerRecordHasEveryMemberInDeclarationOrder) {
    PlayerProfile p;
    // One row is added so that the slot's own members can be looked at below.
    p.profile.emplace_back();
    Json j = Json::parse(p.GetJson());
    EXPECT_EQ(keysOf(j), (std::vector<std::string>{"profile", "achievements", "queuePostAchievements",
                                                    "specialAbilities"}));
    EXPECT_EQ(keysOf(j["specialAbilities"]), (std::vector<std::string>{"overcharge", "discount", "animalGrowing"}));
    const Json& slot = j["profile"][0];
    auto names = keysOf(slot);
    // This stops the test before fixed positions are read from a list that might be shorter. With
    // 61 names the last position is 60.
    ASSERT_EQ(names.size(), 61u);
    EXPECT_EQ(names.front(), "Level");
    EXPECT_EQ(names[7], "DayTime");
    EXPECT_EQ(names[49], "TutorialAnimal");
    EXPECT_EQ(names[50], "Loan");
    EXPECT_EQ(names.back(), "IsOpenChestToday");
    EXPECT_EQ(slot["Weather"], "");  // absent text is written as ""
    EXPECT_TRUE(slot["features"].is_array());
    EXPECT_EQ(keysOf(slot["Loan"]), (std::vector<std::string>{"Principle", "Interest", "Day", "Season", "Year"}));
    // The parser takes a number as a float only when its text has a fraction or an exponent, so
    // DayTime must be written in such a form and Money without one.
    EXPECT_TRUE(slot["DayTime"].is_number_float());
    EXPECT_TRUE(slot["Money"].is_number_integer());
}

TEST_F(StoreTest, InitReplacesTheWholeRecord) {
    PlayerProfile p;
    // "Unknown" and "extra" match no member of the record. They are passed over and do not make
    // the text unreadable.
    p.Init(R"({"profile":[{"Money":7,"Weather":"Rainy","Unknown":1}],"achievements":["a"],"extra":{"x":1}})");
    ASSERT_EQ(p.profile.size(), 1u);
    EXPECT_EQ(p.profile[0].Money, 7);
    EXPECT_EQ(p.achievements, std::vector<std::string>{"a"});
    // These two values are planted so that the next Init has something to wipe: neither member
    // appears in its text.
    p.profile[0].Diamond = 99;
    p.queuePostAchievements.push_back("q");
    // A member missing or null gets the constructor's value, not the value held before.
    p.Init(R"({"profile":[{"Money":8,"Weather":null}],"achievements":null})");
    EXPECT_EQ(p.profile[0].Money, 8);
    EXPECT_EQ(p.profile[0].Diamond, 0);
    EXPECT_EQ(p.profile[0].Weather, "");
    EXPECT_TRUE(p.achievements.empty());
    EXPECT_TRUE(p.queuePostAchievements.empty());

    ParkEventProfile e;  // 64-bit integers stay exact
    // The number is 2^53 + 1, the first whole number that a double cannot hold. A detour through a
    // double would turn the final 3 into a 2.
    e.Init(R"({"santaNewYearCooldownTimeStamp":9007199254740993})");
    EXPECT_EQ(e.santaNewYearCooldownTimeStamp, 9007199254740993LL);
    EXPECT_NE(e.GetJson().find("9007199254740993"), std::string::npos);
}

TEST_F(StoreTest, EmptyOrUnreadableTextLeavesRecordAndMarkAlone) {
    PlayerProfile p;
    p.Init(R"({"profile":[{"Money":5}]})");
    // The mark is what a save uses to tell a changed record from an unchanged one, so a refused
    // text must not move it.
    std::string mark = p.GetHash();
    p.Init("");
    EXPECT_EQ(p.profile[0].Money, 5);
    EXPECT_EQ(p.GetHash(), mark);
    EXPECT_FALSE(p.TryInit("{broken", TextForm::JsonOrXml));
    // This text is valid JSON, but a list at the top cannot be a record.
    EXPECT_FALSE(p.TryInit("[1,2]", TextForm::JsonOrXml));
    EXPECT_EQ(p.profile[0].Money, 5);
    EXPECT_EQ(p.GetHash(), mark);
    // Text from outside the device is JSON only: the XML form is refused there.
    EXPECT_FALSE(p.TryInit(xmlPlayer(9), TextForm::JsonOnly));
    // The same text that was just refused is accepted here, so the form argument alone decides.
    EXPECT_TRUE(p.TryInit(xmlPlayer(9), TextForm::JsonOrXml));
    EXPECT_EQ(p.profile[0].Money, 9);
}

TEST_F(StoreTest, XmlWithADocumentTypeIsRefused) {
    // Apart from its document type this is ordinary XML, with an entity that names a file. IsXML
    // turns it down for the document type, and TryInit then reads no record from it.
    std::string evil = "<?xml version=\"1.0\"?><!DOCTYPE PlayerProfile [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                       "<PlayerProfile><achievements><string>&x;</string></achievements></PlayerProfile>";
    EXPECT_FALSE(MigrateXMLToJson::IsXML(evil));
    EXPECT_FALSE(MigrateXMLToJson::IsXML(""));
    EXPECT_FALSE(MigrateXMLToJson::IsXML("just text"));
    EXPECT_TRUE(MigrateXMLToJson::IsXML("<PlayerProfile/>"));
    PlayerProfile p;
    EXPECT_FALSE(p.TryInit(evil, TextForm::JsonOrXml));
}

TEST_F(StoreTest, ChangeMarkAcrossSaveChangeUndoSave) {
    ASSERT_NE(DataManager::Boot(), nullptr);
    // Opened after the boot, so that the counts cover the saves alone.
    engine::LogCapture log;
    // Packaged defaults never equal the record's own JSON text: the first save writes them.
    ASSERT_TRUE(DataManager::SaveProfile());
    EXPECT_EQ(log.count("PlayerProfile is touched, save"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("PlayerProfile"));

    // Captured lines pile up until they are cleared; without this the first save would be counted
    // again.
    log.lines.clear();
    ASSERT_TRUE(DataManager::SaveProfile());
    EXPECT_EQ(log.count("is touched"), 0);

    auto& slot = *DataManager::Slot();
    slot.Money += 10;
    ASSERT_TRUE(DataManager::SaveProfile());
    EXPECT_EQ(log.count("is touched"), 1);
    // Both counts are 1, so the player record was the one record written and the unchanged ones
    // were left alone.
    EXPECT_EQ(log.count("PlayerProfile is touched, save"), 1);

    log.lines.clear();
    slot.Money += 5;
    slot.Money -= 5;  // a change undone before the save writes nothing
    ASSERT_TRUE(DataManager::SaveProfile());
    EXPECT_EQ(log.count("is touched"), 0);

    // The amount is copied because slot refers to a record that restart() replaces.
    int saved = slot.Money;
    restart();
    EXPECT_EQ(DataManager::Slot()->Money, saved);
    log.lines.clear();
    ASSERT_TRUE(DataManager::SaveProfile());
    EXPECT_EQ(log.count("is touched"), 0);  // what the store holds is the record's own JSON
}

TEST_F(StoreTest, ResetKeepsUnrelatedPreferenceKeys) {
    ASSERT_NE(DataManager::Boot(), nullptr);
    PlayerPrefs::SetInt("Sound", 0);
    PlayerPrefs::SetString("Lang", "TH");
    DataManager::Slot()->BagLevel = 4;
    // The bag's size follows its level: level 4 holds 20 items, and the level 2 that a new game
    // starts with holds 10.
    EXPECT_EQ(DataManager::maxItemInBag(), 20);
    ASSERT_TRUE(DataManager::SaveProfile());
    PlayerProfile* before = DataManager::Player();

    DataManager::ResetProfile();
    // A reset removes the stored record and does not write a default in its place. The key comes
    // back with the next save.
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerProfile"));
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Lang"), "TH");
    EXPECT_NE(DataManager::Player(), before);  // fields hold the new record objects
    // The registry's field and Local must name the same object, or changes made through one would
    // be missing from what the other saves.
    EXPECT_EQ(DataManager::Player(), Local::GetProfile<PlayerProfile>());
    EXPECT_EQ(DataManager::Slot()->BagLevel, 2);
    EXPECT_EQ(DataManager::maxItemInBag(), 10);
    EXPECT_EQ(DataManager::fridgeMaxItems(), 20);
}

// A save finds an unchanged record without writing its JSON form: a change
// anywhere in it, however deep or small, must still be written, once.
TEST_F(StoreTest, EveryKindOfChangeIsSavedOnceAfterAnUnchangedSave) {
    ASSERT_NE(DataManager::Boot(), nullptr);
    ProfileSlot& slot = *DataManager::Slot();
    PlayerProfile& player = *DataManager::Player();
    // The first case below turns this into -0.0, which compares equal to 0.0. A check that used
    // plain comparison would miss the change.
    slot.DayTime = 0.0f;
    slot.features = {"a", "b"};
    player.achievements = {"First"};
    ASSERT_TRUE(DataManager::SaveProfile());
    // The cases run in order on the same live record, and each starts from what the one before
    // left. The second steps up from -0.0 to the smallest positive float, and the last empties the
    // list that the fifth has changed.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a float's sign only", [&] { slot.DayTime = -0.0f; }},
        {"a float by its last bit", [&] { slot.DayTime = std::nextafter(slot.DayTime, 1.0f); }},
        {"a text in a row's list", [&] { slot.features[1] = "c"; }},
        {"a row's list grown", [&] { slot.features.push_back("d"); }},
        {"a text in the record's list", [&] { player.achievements[0] = "Second"; }},
        {"a list emptied", [&] { player.achievements.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture on each pass makes the counts cover this case only.
        engine::LogCapture log;
        ASSERT_TRUE(DataManager::SaveProfile());
        // This save has no change to write. It shows that the previous case was written once and
        // its mark brought up to date.
        EXPECT_EQ(log.count("is touched"), 0);
        c.change();
        ASSERT_TRUE(DataManager::SaveProfile());
        EXPECT_EQ(log.count("PlayerProfile is touched, save"), 1);
        EXPECT_EQ(log.count("is touched"), 1);
        // The stored text is compared with the whole record, so a change that was noticed but
        // written incompletely would fail here.
        EXPECT_EQ(PlayerPrefs::GetString("PlayerProfile"), player.JsonText());
    }
}

TEST_F(StoreTest, XmlInTheStoreIsMigratedAndRewrittenAsJson) {
    // The text is stored before Boot because the migration happens while the game boots.
    PlayerPrefs::SetString("PlayerProfile", xmlPlayer(4321));
    const std::string otherJson = R"({"santaNewYearCooldownTimeStamp":  77})";  // not the record's own spacing
    PlayerPrefs::SetString("ParkEventProfile", otherJson);
    ASSERT_NE(DataManager::Boot(), nullptr);

    std::string stored = PlayerPrefs::GetString("PlayerProfile");
    // The rewritten text is in the store right after Boot, with no save in between.
    ASSERT_FALSE(MigrateXMLToJson::IsXML(stored));
    Json j = Json::parse(stored);
    EXPECT_EQ(j["profile"][0]["Money"], 4321);
    EXPECT_EQ(j["profile"][0]["Loan"]["Principle"], 0);
    EXPECT_EQ(DataManager::Slot()->Money, 4321);
    EXPECT_EQ(DataManager::Slot()->InHand, "Hand");
    EXPECT_EQ(PlayerPrefs::GetString("ParkEventProfile"), otherJson);  // JSON records stay as they were
    EXPECT_EQ(DataManager::eventProfile->santaNewYearCooldownTimeStamp, 77);
}

TEST_F(StoreTest, OlderBackEndFilesAreImportedOnceWithTemplates) {
    writeFile("Data/PlayerProfile.xml", xmlPlayer(777));
    writeFile("Data/Notes.txt", "kept until a new game");
    ASSERT_NE(DataManager::Boot(), nullptr);
    // Boot has only read the store. The import of older files is a step of its own and takes place
    // here.
    DataManager::LoadProfile();
    EXPECT_EQ(DataManager::Slot()->Money, 777);
    // A file that is missing falls back to its template, then to nothing.
    EXPECT_EQ(DataManager::ReadProfile("PlayerProfile.xml"), xmlPlayer(777));
    engine::Files::DeleteFile("Data/PlayerProfile.xml");
    EXPECT_EQ(DataManager::ReadProfile("PlayerProfile.xml"),
              engine::Resources::LoadText("Template/PlayerProfile").value());
    EXPECT_EQ(DataManager::ReadProfile("NoSuchProfile.xml"), "");
    writeFile("Data/PlayerProfile.xml", xmlPlayer(777));

    engine::LogCapture log;
    ASSERT_TRUE(DataManager::SaveProfile());
    // This save gives the store a player record, and its presence is what ends further imports.
    EXPECT_EQ(log.count("PlayerProfile is touched, save"), 1);

    // The file now holds a different amount, so a second import would show up as 1 where 777 is
    // expected.
    writeFile("Data/PlayerProfile.xml", xmlPlayer(1));
    restart();
    DataManager::LoadProfile();  // the store holds a player record now: nothing is imported
    EXPECT_EQ(DataManager::Slot()->Money, 777);

    DataManager::ResetProfile();  // a new game deletes the older files
    // The whole folder is emptied, including the notes file that belongs to no record.
    EXPECT_TRUE(engine::Files::ListFiles("Data").empty());
    DataManager::LoadProfile();
    // With neither a stored record nor an older file left, the template supplies the amount of
    // 500.
    EXPECT_EQ(DataManager::Slot()->Money, 500);
}

// Every record an older save imports has a template, and the template reads
// as that record's packaged default: a missing older file never leaves a
// record as the store happened to load it.
TEST_F(StoreTest, EveryImportedRecordHasATemplateReadableAsItsDefault) {
    // The fixed number makes a class added to or dropped from the import list show up here, as the
    // loop alone would pass on a shorter list.
    ASSERT_EQ(DataManager::OlderBackEndClasses().size(), 25u);
    for (const std::string& name : DataManager::OlderBackEndClasses()) {
        auto text = engine::Resources::LoadText("Template/" + name);
        ASSERT_TRUE(text) << name << " has no template";
        // Stays null when no registered record class has this name, which the assertion after the
        // search reports.
        const RecordClass* cls = nullptr;
        for (const auto& c : ProfileClasses())
            if (name == c.name) cls = &c;
        ASSERT_NE(cls, nullptr) << name;
        // Two separate records are made, so neither text can lean on values left by the other.
        auto fromTemplate = cls->make();
        auto fromDefault = cls->make();
        std::string error;
        ASSERT_TRUE(fromTemplate->TryInit(*text, TextForm::JsonOrXml, &error)) << name << ": " << error;
        ASSERT_TRUE(fromDefault->TryInit(engine::Resources::LoadText("Pantrel/" + name).value(), TextForm::JsonOnly));
        // The player's template may differ from the packaged default, so for that record being
        // readable is enough.
        if (name != "PlayerProfile") {
            EXPECT_EQ(fromTemplate->GetJson(), fromDefault->GetJson()) << name;
        }
    }
}

TEST_F(StoreTest, ResetWithoutThePlayerFileDeletesNoOlderFiles) {
    // The folder holds an older file but no PlayerProfile.xml. A reset looks for that one before
    // it clears the folder, so other contents stay.
    writeFile("Data/Other.xml", "<x/>");
    ASSERT_NE(DataManager::Boot(), nullptr);
    DataManager::ResetProfile();
    EXPECT_TRUE(engine::Files::IsFile("Data/Other.xml"));
}

TEST_F(StoreTest, CorruptStoredTextDoesNotStopTheBoot) {
    PlayerPrefs::SetString("PlayerProfile", "{\"profile\": [ broken");
    ASSERT_NE(DataManager::Boot(), nullptr);
    EXPECT_EQ(DataManager::Slot()->Money, 500);  // the packaged default
    // The unreadable text is kept under a key of its own before the save below replaces the
    // original.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerProfile.unreadable"), "{\"profile\": [ broken");
    ASSERT_TRUE(DataManager::SaveProfile());
    EXPECT_TRUE(Json::accept(PlayerPrefs::GetString("PlayerProfile")));

    PlayerPrefs::SetString("PlayerProfile", "garbage two");
    restart();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerProfile.unreadable"), "{\"profile\": [ broken");  // not overwritten
    // A second unreadable text gets a numbered key, so the first copy survives. Boot may meet
    // damaged text more than once, and each copy has to remain.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerProfile.unreadable.2"), "garbage two");
}

TEST_F(StoreTest, ServiceTablesComeOnlyFromThePackagedResources) {
    PlayerPrefs::SetString("CloudConfig", "{}");
    PlayerPrefs::SetString("ItemsConfig", "{}");
    Local::Init();
    // The stored text for this table is ignored although it is valid JSON, while the ordinary
    // table next to it does take its stored text.
    EXPECT_FALSE(Local::ConfigPantrel().HasStoredText("CloudConfig"));
    EXPECT_TRUE(Local::ConfigPantrel().HasStoredText("ItemsConfig"));
    EXPECT_EQ(Local::ProfileCount(), 33);
    EXPECT_EQ(Local::ConfigCount(), 45);
    // Player records and design tables are separate sets: a record class asked for as a table
    // gives null, so a caller cannot mix them up unnoticed.
    EXPECT_EQ(Local::GetConfig<PlayerProfile>(), nullptr);
}

TEST_F(StoreTest, AFailedWriteIsReportedAndTriedAgain) {
    ASSERT_NE(DataManager::Boot(), nullptr);
    // This first save settles all the records, so the only thing left to write later is the new
    // amount.
    ASSERT_TRUE(DataManager::SaveProfile());
    DataManager::Slot()->Money = 42;

    // Another connection holds the file's write lock: the save cannot land.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(PlayerPrefs::FileIn(dataDir.string()).c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the file
    // is already locked when the save starts.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::LogCapture log;
        EXPECT_FALSE(DataManager::SaveProfile());
        EXPECT_TRUE(log.contains("tried again"));
    }
    // Ends the other transaction and frees the lock; without this the second attempt would fail as
    // well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    engine::LogCapture log;
    EXPECT_TRUE(DataManager::SaveProfile());
    // Nothing has changed since the failed attempt, yet the record is written. A failed save must
    // therefore leave the record marked as changed, or the amount would be lost.
    EXPECT_EQ(log.count("PlayerProfile is touched, save"), 1);
    EXPECT_EQ(Json::parse(PlayerPrefs::GetString("PlayerProfile"))["profile"][0]["Money"], 42);
}

TEST_F(StoreTest, ASaveKilledMidwayLeavesThePreviousSaveWhole) {
    ASSERT_NE(DataManager::Boot(), nullptr);
    ASSERT_TRUE(DataManager::SaveProfile());
    // Both texts are kept for comparison, because the interrupted save touches these two records.
    const std::string before = PlayerPrefs::GetString("PlayerProfile");
    const std::string beforeEvent = PlayerPrefs::GetString("ParkEventProfile");
    PlayerPrefs::Close();  // the child opens its own connection

    // The child works on its own copy of the memory, so its changes to the records do not reach
    // the parent. What both share is the file on disk.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        DataManager::eventProfile->santaNewYearCooldownTimeStamp = 123;  // written before PlayerProfile
        DataManager::Slot()->Money = 1;
        PlayerPrefs::SetAfterWriteHook([](const std::string& key) {
            // The hook runs after each key is written. Leaving here ends the process after the
            // event record was written and before the player record was.
            if (key == "ParkEventProfile") _exit(7);  // dies with half of the save written
        });
        DataManager::SaveProfile();
        // Reached only if the hook did not fire; the parent then sees 0 where it expects 7.
        // Leaving by _exit also keeps the child from running the rest of the tests.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code has a meaning only when the child ended by itself, so this is checked before
    // the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 7);

    restart();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerProfile"), before);
    // The event record had been written when the child ended, yet its old text is back: a save
    // takes effect as a whole or not at all.
    EXPECT_EQ(PlayerPrefs::GetString("ParkEventProfile"), beforeEvent);
    EXPECT_EQ(DataManager::eventProfile->santaNewYearCooldownTimeStamp, 0);
}

TEST_F(StoreTest, RegistryFieldsAndSecondCopy) {
    DataManager* first = DataManager::Boot();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DataManager::farm, Local::GetProfile<FarmProfile>());
    EXPECT_EQ(DataManager::itemsConfig, Local::GetConfig<ItemsConfig>());
    EXPECT_EQ(DataManager::homeProfile(), Local::GetProfile<HomeProfile>());
    EXPECT_EQ(DataManager::HomeCF(), Local::GetConfig<HomeConfig>());
    auto* go = engine::GameObject::Create("Another");
    auto* second = go->AddComponent<DataManager>();
    // The second copy switches itself off and leaves the first one in charge, so the shared fields
    // keep pointing to the first one's records.
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(DataManager::Instance(), first);

    // Going through a set drops repeated ids, so the count of 11 covers different decorations
    // only.
    std::set<std::string> ids(DataManager::decorations.begin(), DataManager::decorations.end());
    EXPECT_EQ(ids.size(), 11u);
    EXPECT_TRUE(DataManager::IsDecoration("WaterTank"));
    // The weather vane stands on the farm like the other five: the farm tab sells it.
    EXPECT_TRUE(DataManager::IsDecoration("WeatherVane"));
    EXPECT_TRUE(DataManager::IsFarmDecoration("WeatherVane"));
    EXPECT_FALSE(DataManager::IsFarmDecoration("Bench"));
    EXPECT_FALSE(DataManager::IsDecoration("Hoe"));
}

TEST_F(StoreTest, EditorKeepsOneFilePerRecord) {
    // The switch is set before Init, which picks the place where the records are kept.
    Platform::isEditor = true;
    Local::Init();
    Local::GetProfile<PlayerProfile>()->profile[0].Money = 3;
    EXPECT_TRUE(Local::SaveProfile());
    EXPECT_TRUE(engine::Files::IsFile("PantrelData/PlayerProfile.json"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerProfile"));
    // A second Init reads the records again, so the 3 checked next comes from the file and not
    // from memory.
    Local::Init();
    EXPECT_EQ(Local::GetProfile<PlayerProfile>()->profile[0].Money, 3);
    Local::ResetProfile();
    EXPECT_FALSE(engine::Files::Exists("PantrelData/PlayerProfile.json"));
    EXPECT_EQ(Local::GetProfile<PlayerProfile>()->profile[0].Money, 500);
}

// A store written before saves carried a version is version 0: it is read as
// it is, and the next save writes this build's version with the records.
TEST_F(StoreTest, AVersionZeroStoreIsReadAndSavedAsTheCurrentVersion) {
    // Only the amount is given; the other members take their constructor values, as with any
    // incomplete text.
    PlayerPrefs::SetString("PlayerProfile", R"({"profile": [{"Money": 1234}]})");
    ASSERT_FALSE(PlayerPrefs::HasKey(RecordStorage::kVersionKey));
    ASSERT_NE(DataManager::Boot(), nullptr);
    // A store without a version key reports 0. The boot itself does not raise it; the save does.
    EXPECT_EQ(Local::Storage()->StoredVersion(), 0);
    EXPECT_EQ(DataManager::Slot()->Money, 1234);
    ASSERT_TRUE(DataManager::SaveProfile()) << "nothing changed, yet the version is written";
    EXPECT_EQ(PlayerPrefs::GetString(RecordStorage::kVersionKey), std::to_string(RecordStorage::kSaveVersion));

    restart();
    EXPECT_EQ(Local::Storage()->StoredVersion(), RecordStorage::kSaveVersion);
    EXPECT_EQ(DataManager::Slot()->Money, 1234);
}

TEST_F(StoreTest, ASaveOfANewerVersionIsReadButNeverOverwritten) {
    // One above this build's version is the smallest step that counts as newer.
    PlayerPrefs::SetString(RecordStorage::kVersionKey, std::to_string(RecordStorage::kSaveVersion + 1));
    PlayerPrefs::SetString("PlayerProfile", R"({"profile": [{"Money": 42}]})");
    engine::LogCapture log;
    ASSERT_NE(DataManager::Boot(), nullptr);
    EXPECT_EQ(DataManager::Slot()->Money, 42);
    DataManager::Slot()->Money = 1;
    EXPECT_FALSE(DataManager::SaveProfile());
    // The text is still exactly what was put there, with its own spacing, so the refused save did
    // not even rewrite the record in another form.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerProfile"), R"({"profile": [{"Money": 42}]})");
    EXPECT_GE(log.count("newer than this build"), 1);
}

// A platform with nowhere to keep a save reads the packaged defaults and
// reports every save as failed.
TEST_F(StoreTest, APlatformWithoutStorageNeverReportsASaveAsDone) {
    // Set before Boot, because the boot decides where records are kept.
    Platform::isDesktop = false;
    ASSERT_NE(DataManager::Boot(), nullptr);
    EXPECT_STREQ(Local::Storage()->Name(), "none");
    EXPECT_EQ(DataManager::Slot()->Money, 500);
    DataManager::Slot()->Money = 7;
    EXPECT_FALSE(DataManager::SaveProfile());
    // The failed save must not fall back to the preference store either.
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerProfile"));
}

// A purchase paid from the wallet and saved is there after a restart on the same data folder.
TEST_F(StoreTest, APurchaseSurvivesARestart) {
    ASSERT_NE(DataManager::Boot(), nullptr);
    DataManager::Slot()->Money = 1000;
    DataManager::Slot()->Diamond = 20;
    ASSERT_TRUE(MoneyManager::CanBuy(300));
    MoneyManager::RemoveMoney(300);
    ASSERT_TRUE(MoneyManager::RemoveDiamond(5));
    // The unlock is part of the same save as the wallet, so a purchase and what it opened come
    // back together.
    GameUnlockSystem::SetAvailable("FarmTile2", "true");
    ASSERT_TRUE(DataManager::SaveProfile());

    restart();
    // 1000 less 300 leaves 700 coins, and 20 less 5 leaves 15 diamonds.
    EXPECT_EQ(MoneyManager::Money(), 700);
    EXPECT_EQ(MoneyManager::Diamond(), 15);
    EXPECT_EQ(GameUnlockSystem::GetAvailable("FarmTile2"), "true");
}

TEST_F(StoreTest, HarnessSecondRunSeesTheFirstRunsSave) {
    // Both runs write into these streams, so a failure in the second also shows the messages of
    // the first.
    std::ostringstream out, err;
    {
        engine::harness::ScriptRunner run(app::Commands(), out, err);
        run.beforeFirst = app::BeforeFirstCommand;
        // The path picks row 0 of the profile list and then its amount. The script's own save line
        // is what puts the value on disk, and a result of 0 means that every command succeeded.
        EXPECT_EQ(run.RunText("set PlayerProfile profile.0.Money 9876\nsave\n", "first"), 0) << err.str();
    }
    engine::World::Get().Reset();
    // Closing the store makes the second run open it anew, as a separately started game would.
    PlayerPrefs::Close();
    engine::harness::ScriptRunner run(app::Commands(), out, err);
    run.beforeFirst = app::BeforeFirstCommand;
    EXPECT_EQ(run.RunText("expect get PlayerProfile profile.0.Money == 9876\n"
                          "expect get ParkEventProfile santaNewYearCooldownTimeStamp == 0\n",
                          "second"),
              0)
        << err.str();
}

}  // namespace
