/*
 * Checks the way from XML text tables to the text a player sees: tables are loaded into one map by
 * key, and the current language picks the text from a row. The first tests write small tables into
 * a folder of their own to provoke duplicates, broken files and language changes. The later ones
 * load the packaged tables and compare them with the keys named in the sources and in the JSON
 * resources. TextManager keeps its map and language in static state, so both fixtures reset it
 * before and after each test.
 */
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "data/AutoLocalization.h"
#include "data/TextManager.h"
#include "engine/base/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "tests/support/EngineFixture.h"

using Brindle::LocalizeData;
using Brindle::TextManager;
namespace fs = std::filesystem;

namespace {

// Each row is key, English, Thai. The XML comes from LocalizeData itself, so characters such as &
// and < are escaped by the game's own writer.
std::string table(const std::vector<std::array<std::string, 3>>& rows) {
    LocalizeData d;
    for (const auto& r : rows) d.textList.emplace_back(r[0], r[1], r[2]);
    return d.GetXML();
}

// Text tables of the test's own, in a resources folder of its own.
class TextTest : public testing_support::EngineTest {
protected:
    // The base goes first because res lies below its dataDir. The path must point to the new
    // folder before anything loads texts, and the preferences are emptied so that no stored "Lang"
    // takes part.
    void SetUp() override {
        EngineTest::SetUp();
        res = dataDir / "res";
        fs::create_directories(res / "Text");
        engine::Application::resourcesPath = res.string();
        engine::PlayerPrefs::DeleteAll();
        TextManager::Reset();
    }
    // Clears the device language too, which a test may have set, so that later tests do not
    // inherit it.
    void TearDown() override {
        TextManager::Reset();
        engine::Application::systemLanguage = "";
        EngineTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the table is complete
    // on disk before the next line can load it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(res / "Text" / name) << text;
    }
    fs::path res;
};

}  // namespace

TEST_F(TextTest, DuplicateKeyKeepsTheFirstLoadedTextAndLogsOnce) {
    // The A_ and B_ prefixes put the two tables in order by name, which decides whose EndDay
    // counts as the first.
    write("A_Interface.xml", table({{"EndDay", "first", "แรก"}, {"Only", "a", "ก"}}));
    write("B_Dialog.xml", table({{"EndDay", "second", "สอง"}}));
    engine::LogCapture log;
    TextManager::Init();
    EXPECT_EQ(TextManager::GetText("EndDay"), "first");
    EXPECT_EQ(log.count("EndDay : TextManager: Init: Duplicate key"), 1);
    // Three rows but two keys: the second EndDay adds nothing.
    EXPECT_EQ(TextManager::allText.size(), 2u);
}

TEST_F(TextTest, UnknownKeyGivesEmptyTextAndLogsIt) {
    write("T.xml", table({{"Known", "yes", "ใช่"}}));
    engine::LogCapture log;
    EXPECT_EQ(TextManager::GetText("Missing"), "");
    EXPECT_TRUE(log.contains("noId Missing"));
}

TEST_F(TextTest, LanguagesAndLineBreaks) {
    write("T.xml", table({{"Two", "line one\\nline two", "บรรทัด\\nสอง"}}));
    // No Init came before, so the first GetText loads the tables itself. The table holds a
    // backslash and an n as two characters; GetText turns them into a real line break.
    EXPECT_EQ(TextManager::GetText("Two"), "line one\nline two");
    TextManager::currentLang = "TH";
    EXPECT_EQ(TextManager::GetText("Two"), "บรรทัด\nสอง");
    // Another language gives nothing for known keys; unknown keys are still reported.
    TextManager::currentLang = "FR";
    engine::LogCapture log;
    EXPECT_EQ(TextManager::GetText("Two"), "");
    EXPECT_EQ(TextManager::GetText("Nope"), "");
    EXPECT_EQ(log.count("noId "), 1);
}

TEST_F(TextTest, ATableThatIsNotOfTheTextFormIsSkippedAndTheRestLoad) {
    // Three different reasons to skip a table: this one never closes its root, the next is well
    // formed but has another root, and the third has a row without an ID.
    write("A_broken.xml", "<LocalizeData><List><Text ID=\"X\"><EN>x</EN></List>");
    write("B_wrongroot.xml", "<Other><List/></Other>");
    write("C_noid.xml", "<LocalizeData><List><Text><EN>x</EN><TH>y</TH></Text></List></LocalizeData>");
    write("D_good.xml", table({{"Good", "fine", "ดี"}}));
    engine::LogCapture log;
    TextManager::Init();
    EXPECT_EQ(log.count("skipped"), 3);
    // Only the row from D_good.xml is there; the skipped tables leave no rows behind.
    EXPECT_EQ(TextManager::allText.size(), 1u);
    EXPECT_EQ(TextManager::GetText("Good"), "fine");
}

// Text tables go through the game's one XML reader: a table declaring a
// document type (which could pull in files or expand itself) is refused.
TEST(LocalizeDataXml, ADocumentTypeDeclarationIsRefused) {
    LocalizeData d;
    // Without arguments, Init fills in one sample row, "welcome". It serves below as the content
    // that a refused text must leave untouched.
    d.Init();
    std::string error;
    EXPECT_FALSE(d.Init("<!DOCTYPE LocalizeData [<!ENTITY x \"boom\">]><LocalizeData><List>"
                        "<Text ID=\"A\"><EN>&x;</EN><TH>t</TH></Text></List></LocalizeData>",
                        &error));
    EXPECT_NE(error.find("document type"), std::string::npos) << error;
    ASSERT_EQ(d.textList.size(), 1u) << "the record is unchanged";
    EXPECT_EQ(d.textList[0].ID, "welcome");
    ASSERT_TRUE(d.Init(table({{"A", "a\\nb", "t"}}), &error)) << error;
    // The record keeps the backslash and the n as they were written; they become a line break only
    // in GetText.
    EXPECT_EQ(d.textList[0].EN, "a\\nb");
}

TEST_F(TextTest, InitLoadsOnceAndLocalizeDataRoundTrips) {
    // The characters & and < have to be escaped in XML, so the round trip below fails if writer
    // and reader disagree.
    write("T.xml", table({{"K", "a & <b>", "ค"}}));
    TextManager::Init();
    write("U.xml", table({{"Later", "l", "ล"}}));
    TextManager::Init();  // already filled: the new table is not read
    EXPECT_FALSE(TextManager::allText.count("Later"));
    LocalizeData back;
    ASSERT_TRUE(back.Init(table({{"K", "a & <b>", "ค"}})));
    ASSERT_EQ(back.textList.size(), 1u);
    EXPECT_EQ(back.textList[0].EN, "a & <b>");
    LocalizeData sample;
    sample.Init();
    ASSERT_EQ(sample.textList.size(), 1u);
    EXPECT_EQ(sample.textList[0].ID, "welcome");
}

TEST_F(TextTest, LanguageChoiceFromTheStoredPreferenceAndTheDevice) {
    struct Case {
        const char* stored;  // nullptr: no "Lang" yet
        const char* device;
        const char* lang;
        const char* storedAfter;
    };
    // A stored language wins over the device, which counts only when nothing is stored: "TH" on an
    // English device stays TH. An unknown "FR" on a Thai device gives EN, not TH, because the
    // device is not asked then either.
    const Case cases[] = {
        {nullptr, "Thai", "TH", "TH"},
        {nullptr, "English", "EN", "EN"},
        {"TH", "English", "TH", "TH"},
        {"EN", "Thai", "EN", "EN"},
        {"FR", "Thai", "EN", "EN"},  // an unknown stored language becomes English, written back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " on " + c.device);
        // Without this, the "Lang" written by the case before would be found, and the nullptr
        // cases would not test an empty store.
        engine::PlayerPrefs::DeleteAll();
        TextManager::currentLang = "EN";
        if (c.stored) engine::PlayerPrefs::SetString("Lang", c.stored);
        engine::Application::systemLanguage = c.device;
        TextManager::ChooseLanguage();
        EXPECT_EQ(TextManager::currentLang, c.lang);
        EXPECT_EQ(engine::PlayerPrefs::GetString("Lang"), c.storedAfter);
    }
}

TEST_F(TextTest, SwitchingLanguageStoresItAndTellsTheListeners) {
    int calls = 0;
    // The listener refers to the local counter, so it has to be removed by its id before this test
    // returns.
    int id = TextManager::AddLanguageChanged([&] { ++calls; });
    TextManager::SetLanguage("TH");
    // Setting the language that is already current must not call the listeners again, so the count
    // stays at 1.
    TextManager::SetLanguage("TH");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Lang"), "TH");
    TextManager::RemoveLanguageChanged(id);
    // The language still changes, but the removed listener no longer hears of it.
    TextManager::SetLanguage("EN");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TextManager::currentLang, "EN");
}

// ---- the packaged tables ----

class PackagedTextTest : public testing_support::GameResourcesTest {
protected:
    // Init reads nothing while the map is filled, so texts left by an earlier test must go before
    // the packaged tables can load.
    void SetUp() override {
        GameResourcesTest::SetUp();
        TextManager::Reset();
    }
    void TearDown() override {
        TextManager::Reset();
        GameResourcesTest::TearDown();
    }
};

TEST_F(PackagedTextTest, EveryTableLoadsAndEveryKeyHasBothLanguages) {
    engine::LogCapture log;
    TextManager::Init();
    EXPECT_EQ(log.count("skipped"), 0);
    EXPECT_EQ(log.count("Duplicate key"), 0) << "a key is defined twice in resources/Text";
    // A floor for the loop below, which would pass without checking anything if the map were
    // empty.
    EXPECT_GT(TextManager::allText.size(), 100u);
    for (const auto& [id, row] : TextManager::allText) {
        EXPECT_FALSE(row.EN.empty()) << id << " has no English text";
        EXPECT_FALSE(row.TH.empty()) << id << " has no Thai text";
    }
}

// Texts that tell the player what the game does must say it, and texts that
// stand for different things must not say the same.
TEST_F(PackagedTextTest, TextsSayWhatTheGameDoes) {
    TextManager::Init();
    // Reads the map directly, past the current language and the line break handling of GetText. An
    // unknown key gives an empty string, so the checks that look for a word fail on it.
    auto text = [](const std::string& key, bool thai = false) {
        auto it = TextManager::allText.find(key);
        return it == TextManager::allText.end() ? std::string() : thai ? it->second.TH : it->second.EN;
    };
    // The time machine sets the clock back; quitting to the title saves first.
    EXPECT_NE(text("GetTimeMachine").find("back"), std::string::npos) << text("GetTimeMachine");
    // An empty text would pass this check; the next one, which demands "saved", catches that.
    EXPECT_EQ(text("BackToMenuText").find("lost"), std::string::npos) << text("BackToMenuText");
    EXPECT_NE(text("BackToMenuText").find("saved"), std::string::npos) << text("BackToMenuText");
    // The barn's nine tips are nine tips, not one line with a number.
    for (bool thai : {false, true}) {
        // Digits are removed before the tips go into the set, so tips that differ only in their
        // number fall together: "Tip 1" and "Tip 2" would count as one.
        std::set<std::string> tips;
        for (int i = 1; i <= 9; ++i)
            tips.insert(std::regex_replace(text("TutorialAnimal" + std::to_string(i), thai), std::regex("[0-9]"), ""));
        EXPECT_EQ(tips.size(), 9u) << (thai ? "TH" : "EN");
    }
    // A good year's end and a bad one share no line.
    std::set<std::string> good, bad;
    for (const auto& [id, row] : TextManager::allText) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (id.rfind("StoryEndYearGood_", 0) == 0) good.insert(row.EN);
        if (id.rfind("StoryEndYearBad_", 0) == 0) bad.insert(row.EN);
    }
    // With either set empty, the comparison below would pass without comparing a line.
    ASSERT_FALSE(good.empty());
    ASSERT_FALSE(bad.empty());
    for (const auto& line : good) EXPECT_EQ(bad.count(line), 0u) << line;
}

namespace {

// The calls that take a text key as their first argument, as the sources spell them.
const std::vector<std::string> kKeyCalls = {"GetText"};

// Finds keys by pattern, not by parsing C++, and returns each key once however often it is named.
std::set<std::string> keysNamedIn(const std::string& source) {
    std::set<std::string> keys;
    for (const auto& call : kKeyCalls) {
        // Group 1 is the quoted text right after the opening parenthesis. What follows the closing
        // quote is not looked at, so GetText("A" + x) yields A. The backslash before the last
        // quote keeps the raw string from ending there.
        std::regex re(call + R"(\s*\(\s*"([^"\\]+)\")");
        for (std::sregex_iterator it(source.begin(), source.end(), re), end; it != end; ++it) keys.insert((*it)[1]);
    }
    return keys;
}

}  // namespace

TEST(TextKeyScan, FindsTheKeysOfTheScannedCalls) {
    // The last call puts its key together at run time, so the scan must yield nothing for it.
    auto keys = keysNamedIn(R"(label = TextManager::GetText("EndDay"); x = GetText( "TimeOut" ); GetText(id + "Name");)");
    EXPECT_EQ(keys, (std::set<std::string>{"EndDay", "TimeOut"}));
}

TEST_F(PackagedTextTest, EveryTextKeyNamedInTheCodeExistsInBothLanguages) {
    // The source folders are looked up next to the resources folder.
    fs::path root = fs::path(FARM_GAME_RESOURCES).parent_path();
    TextManager::Init();
    // Collected rather than asserted one by one, so a single run lists every gap with the file
    // that names it.
    std::vector<std::string> missing;
    for (const char* dir : {"engine", "data", "shell", "player", "farm", "economy", "village", "online", "events", "park",
                            "app"}) {
        // The directory iterator throws on a folder that does not exist.
        if (!fs::exists(root / dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
            auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            for (const auto& key : keysNamedIn(ss.str())) {
                auto it = TextManager::allText.find(key);
                if (it == TextManager::allText.end() || it->second.EN.empty() || it->second.TH.empty())
                    missing.push_back(key + " (" + fs::relative(e.path(), root).string() + ")");
            }
        }
    }
    // Labels in scenes and templates name their keys as data.
    std::regex labelKey("\"descriptionName\"\\s*:\\s*\"([^\"\\\\]+)\"");
    // The JSON is searched as plain text, so a label is found at any depth. An empty
    // descriptionName does not match the pattern and needs no text.
    for (const auto& e : fs::recursive_directory_iterator(FARM_GAME_RESOURCES)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        // Needs a name of its own: the regex iterators point into this string and must not outlive
        // it.
        std::string text = ss.str();
        for (std::sregex_iterator it(text.begin(), text.end(), labelKey), end; it != end; ++it) {
            std::string key = (*it)[1];
            auto found = TextManager::allText.find(key);
            if (found == TextManager::allText.end() || found->second.EN.empty() || found->second.TH.empty())
                missing.push_back(key + " (" + fs::relative(e.path(), root).string() + ")");
        }
    }
    EXPECT_TRUE(missing.empty()) << "text keys without both texts: " << testing::PrintToString(missing);
}

TEST_F(PackagedTextTest, AutoLocalizedLabelsFollowTheLanguage) {
    TextManager::Init();
    auto* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::Text>();
    auto* loc = go->AddComponent<Brindle::AutoLocalization>();
    // Whichever key comes first will do, since a test above requires both languages for each.
    auto key = TextManager::allText.begin()->first;
    loc->descriptionName = key;
    TextManager::SetLanguage("EN");
    // The label is read only after a frame has run, here and again after the switch to Thai.
    engine::harness::StepFrames(1);
    EXPECT_EQ(label->text, TextManager::GetText(key));
    TextManager::SetLanguage("TH");
    engine::harness::StepFrames(1);
    EXPECT_EQ(label->text, TextManager::GetText(key));
    // GetText gives an empty string when it finds nothing, so the equal texts above could both be
    // empty.
    EXPECT_NE(label->text, "");
}
