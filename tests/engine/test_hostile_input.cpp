// Text the game did not write: JSON nested without end, invalid UTF-8, numbers
// beyond their fields, scenes that never stop, walk geometry far away, and
// harness lines asking for what cannot be stepped.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "app/Commands.h"
#include "engine/base/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/JsonText.h"
#include "engine/nav/NavMesh.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Feeds oversized, malformed and out-of-range input to the JSON reader and writer, the scene
// loader, the walk mesh and the script runner, and checks that the damage stays local and is
// reported. The JSON tests call the functions directly. The scene tests write files into a
// temporary resources folder, load them and read both the log and the world. The harness tests run
// script text and read the return code and error stream. Many cases come in pairs, the last
// accepted value and the first refused one, so a moved limit shows up on one side.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonTextTest, NestingBeyondTheLimitIsRefusedOrCut) {
    std::string error;
    EXPECT_TRUE(ParseJson(nested(kJsonDepthLimit)));
    EXPECT_FALSE(ParseJson(nested(kJsonDepthLimit + 1), &error));
    EXPECT_NE(error.find("nested deeper than 512"), std::string::npos) << error;
    // A hundred thousand levels neither overflow the stack nor take the rest with them.
    std::string deep = R"({"keep": 1, "deep": )" + nested(100000) + R"(, "also": [2]})";
    // Without options, text beyond the limit gives no value at all, not a partial one.
    EXPECT_FALSE(ParseJson(deep));
    bool cut = false;
    JsonParseOptions options;
    // The outer object takes the first of the eight levels, which leaves seven for the arrays; the
    // depth of 7 below follows from that.
    options.maxDepth = 8;
    options.cutDeeper = true;
    auto j = ParseJson(deep, &error, options, &cut);
    ASSERT_TRUE(j);
    EXPECT_TRUE(cut);
    EXPECT_EQ((*j)["keep"], 1);
    // This key comes after the deep value, so the reader must skip the cut part to its matching
    // end and carry on.
    EXPECT_EQ((*j)["also"], Json::array({2}));
    EXPECT_EQ(JsonDepth((*j)["deep"], 100), 7) << "the arrays that start above the limit stay";
    EXPECT_FALSE(ParseJson("{broken", &error));
    EXPECT_FALSE(error.empty());
}

TEST(JsonTextTest, WritingReplacesInvalidUtf8InsteadOfThrowing) {
    struct Case {
        std::string in, out;
    };
    // A replacement character (EF BF BD) stands for one bad byte here, not for a whole bad
    // sequence: the three-byte surrogate becomes three of them. Valid multi-byte text passes
    // unchanged.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xFF", "\xEF\xBF\xBD"},
        {"a\xC3", "a\xEF\xBF\xBD"},               // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xE0\xB8\x81", "\xE0\xB8\x81"},          // Thai
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidUtf8(c.in), c.out);
        // Text is valid exactly when replacing changed nothing, which ties the two functions
        // together.
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out);
        Json j = {{"t", c.in}};
        std::string text;
        EXPECT_NO_THROW(text = DumpJson(j));
        // The output must also be readable again, not merely written without an exception.
        EXPECT_TRUE(ParseJson(text)) << text;
    }
}

// The defaults are not zero and differ between fields, so a field that was cleared or overwritten
// can be told from one left alone.
struct Numbers {
    int32_t small = 5;
    uint16_t tiny = 6;
    int64_t big = 7;
    float ratio = 1.5f;
    glm::vec3 at{1.0f};
    FIELDS(small, tiny, big, ratio, at)
};

TEST(JsonFieldsTest, NumbersBeyondAFieldKeepItsValueWithAWarning) {
    struct Case {
        const char* json;
        const char* place;
    };
    // Several values lie one step outside their type, such as 65536 for a uint16_t or 2^63 for an
    // int64_t, and others are far beyond it. A check that wraps or truncates would let some of
    // them through.
    const std::vector<Case> cases = {
        {R"({"small": 1e30})", "small"},
        {R"({"small": 1000000000000000000000000000000})", "small"},
        {R"({"small": 1099511627776})", "small"},  // 2^40
        {R"({"small": -2147483649})", "small"},
        {R"({"tiny": -1})", "tiny"},
        {R"({"tiny": 65536})", "tiny"},
        {R"({"big": 9223372036854775808})", "big"},
        {R"({"big": 1e19})", "big"},
        {R"({"ratio": 1e300})", "ratio"},
        {R"({"at": [1e300, 0, 0]})", "at"},
    };
    for (const auto& c : cases) {
        Numbers n;
        ReadReport report;
        EXPECT_FALSE(from_json(*ParseJson(c.json), n, &report)) << c.json;
        // Stops before errors[0] is read from an empty list.
        ASSERT_FALSE(report.errors.empty()) << c.json;
        // rfind with position 0 tests for a prefix: the message must begin with the field's name.
        EXPECT_EQ(report.errors[0].rfind(c.place, 0), 0u) << report.errors[0];
        // All fields are compared, not just the bad one, so a refused number must not disturb its
        // neighbours.
        EXPECT_EQ(n.small, 5) << c.json;
        EXPECT_EQ(n.tiny, 6) << c.json;
        EXPECT_EQ(n.big, 7) << c.json;
        EXPECT_EQ(n.ratio, 1.5f) << c.json;
        EXPECT_EQ(n.at, glm::vec3(1.0f)) << c.json;
    }
    Numbers n;
    // The exact ends of the three integer types are still accepted.
    EXPECT_TRUE(from_json(*ParseJson(R"({"small": -2147483648, "big": 9223372036854775807, "tiny": 65535})"), n));
    EXPECT_EQ(n.small, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(n.big, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(n.tiny, 65535);
}

TEST(JsonFieldsTest, DoublesBecomeIntegersOnlyInRange) {
    int32_t i = 0;
    EXPECT_TRUE(DoubleToInteger(2147483647.0, i));
    // 2^31 is one past the largest int32_t, and a double holds it exactly.
    EXPECT_FALSE(DoubleToInteger(2147483648.0, i));
    EXPECT_TRUE(DoubleToInteger(-2147483648.0, i));
    EXPECT_FALSE(DoubleToInteger(std::nan(""), i));
    EXPECT_FALSE(DoubleToInteger(0.5, i));
    int64_t l = 0;
    // The largest int64_t, 2^63 - 1, has no exact double and rounds up to 2^63. A plain "not
    // greater than max" test in doubles would therefore accept this value. The lowest value,
    // -2^63, is exact and allowed.
    EXPECT_FALSE(DoubleToInteger(9223372036854775808.0, l));
    EXPECT_TRUE(DoubleToInteger(-9223372036854775808.0, l));

    // Game code turning a saved float into a whole number saturates instead.
    EXPECT_EQ(FloorToInt(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(FloorToInt(-1e30), std::numeric_limits<int>::min());
    // NaN has no nearest end to saturate to and becomes 0.
    EXPECT_EQ(FloorToInt(std::nan("")), 0);
    // Rounds down, not toward zero, which would give -2.
    EXPECT_EQ(FloorToInt(-2.5), -3);
    EXPECT_EQ(SaturatingCast<int>(-2147483648.5), std::numeric_limits<int>::min());
    EXPECT_EQ(SaturatingCast<int64_t>(1e19), std::numeric_limits<int64_t>::max());
}

TEST(JsonTextTest, ReadsAsTheLibraryReadsWithDuplicateKeysAndLargeObjects) {
    // Objects past the size where keys are found through an index, repeated
    // keys (the first place, the last value), values the limit leaves out.
    std::string wide = "{";
    // Forty entries on 25 names: k0 to k14 occur twice. k3 holds 3, then 28, and the next line
    // gives it an object as a third value.
    for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string(i % 25) + "\": " + std::to_string(i) + ",";
    wide += R"("k3": {"x": [1, {"y": null}]}, "last": true})";
    const std::vector<std::string> texts = {
        R"({"a": 1, "b": 2, "a": 3})",
        R"([{"id": "x", "n": 1}, {"id": "y", "n": -2.5, "t": [true, false, null]}, [], {}])",
        R"({"s": "\u00e9\ud83d\ude00", "big": 18446744073709551615, "neg": -9223372036854775808})",
        wide,
        "  7  ",
        R"("text")",
    };
    for (const auto& t : texts) {
        std::string error;
        auto j = ParseJson(t, &error);
        ASSERT_TRUE(j) << t << ": " << error;
        // Comparing the written text checks key order as well as values, so a repeated key has to
        // keep its first place and take its last value.
        EXPECT_EQ(DumpJson(*j), DumpJson(Json::parse(t))) << t;
    }
    // A repeated key whose later value lies beyond the limit keeps the earlier one.
    JsonParseOptions options;
    // The root is level 1 and the object under "a" level 2, so both arrays would be level 3. "b"
    // therefore keeps its earlier 1, and "c", which has no earlier value, is left out.
    options.maxDepth = 2;
    options.cutDeeper = true;
    auto cutOut = ParseJson(R"({"a": {"b": 1, "b": [3], "c": [4]}, "z": 0})", nullptr, options);
    ASSERT_TRUE(cutOut);
    EXPECT_EQ(DumpJson(*cutOut), R"({"a":{"b":1},"z":0})");
    for (const char* broken : {"[1, 2", "{\"a\" 1}", "[1] [2]", "", "{\"a\": tru}"}) {
        std::string error;
        EXPECT_FALSE(ParseJson(broken, &error)) << broken;
        EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    }
}

// Its list has no Rows limit, which is what UnlimitedList is meant to find at compile time.
struct Unbounded {
    std::vector<Numbers> nested;
    FIELDS(nested)
};

// Limits are matched to fields by name. The number ranges include their ends, and Rows gives the
// largest number of entries a list may have.
struct Limited {
    int32_t count = 3;
    int64_t stamp = 4;
    float share = 0.5f;
    std::vector<int> rows;
    std::vector<Numbers> nested;
    FIELDS(count, stamp, share, rows, nested)
    LIMITS(Range("count", 0, 10), AtLeast("stamp", -1), Range("share", 0, 1), Rows("rows", 3), Rows("nested", 2))
};

TEST(JsonFieldsTest, LimitsRefuseLongListsWholeAndNumbersOutOfRange) {
    struct Case {
        const char* json;
        bool refused;  // a list beyond its limit: the text is not taken
        const char* problem;
    };
    // The first case sits on the limits themselves: count 0, stamp -1, share 1, three rows and two
    // nested entries all pass.
    const std::vector<Case> cases = {
        {R"({"count": 0, "stamp": -1, "share": 1, "rows": [1, 2, 3], "nested": [{}, {}]})", false, ""},
        {R"({"count": -1})", false, "count: number -1 out of range (0 to 10)"},
        {R"({"count": 11})", false, "count: number 11 out of range (0 to 10)"},
        {R"({"count": 18446744073709551615})", false, "count: number 18446744073709551615 out of range"},
        {R"({"stamp": -2})", false, "stamp: number -2 out of range (at least -1)"},
        {R"({"share": -0.5})", false, "share: number -0.5 out of range (0 to 1)"},
        {R"({"rows": [1, 2, 3, 4]})", true, "rows: 4 entries, more than the 3 this list holds"},
        {R"({"nested": [{}, {}, {}]})", true, "nested: 3 entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Limited l;
        ReadReport report;
        from_json(*ParseJson(c.json), l, &report);
        // Two outcomes are kept apart. A number out of range is an error that leaves the default
        // in place; a list that is too long also marks the text as refused.
        EXPECT_EQ(!report.refused.empty(), c.refused);
        // An empty problem text means the case must read without errors.
        if (*c.problem) {
            ASSERT_EQ(report.count, 1u);
            EXPECT_EQ(report.errors[0].rfind(c.problem, 0), 0u) << report.errors[0];
            if (c.refused) {
                EXPECT_EQ(report.refused, report.errors[0]);
            }
            EXPECT_EQ(l.count, 3);
            EXPECT_EQ(l.stamp, 4);
            EXPECT_EQ(l.share, 0.5f);
            // A list that is too long is dropped whole, not shortened to its limit.
            EXPECT_TRUE(l.rows.empty() && l.nested.empty()) << "none of a refused list is taken";
        } else {
            EXPECT_TRUE(report.ok()) << report.Summary();
            EXPECT_EQ(l.rows.size(), 3u);
        }
    }
    // Yields null when no list lacks a limit: Limited caps both of its lists, and Numbers has
    // none. Otherwise it gives the name of a list without one.
    static_assert(UnlimitedList<Limited>() == nullptr);
    static_assert(UnlimitedList<Numbers>() == nullptr);
    static_assert(detail::SameName(UnlimitedList<Unbounded>(), "nested"));
}

TEST(JsonFieldsTest, AReportCountsEveryProblemAndKeepsTheFirstFew) {
    // A corrupt list of a million bare numbers where rows are expected.
    std::string text = R"({"nested": [)";
    // Builds 100000 entries, all of them numbers where objects belong, so each is a separate
    // problem.
    for (int i = 0; i < 100000; ++i) text += (i ? ",7" : "7");
    text += "]}";
    Unbounded w;
    ReadReport report;
    EXPECT_FALSE(from_json(*ParseJson(text), w, &report));
    EXPECT_EQ(report.count, 100000u);
    // The count goes on while the stored messages stop at kKept, so a corrupt list cannot fill
    // memory with error text.
    EXPECT_EQ(report.errors.size(), ReadReport::kKept);
    const std::string line = report.Summary();
    EXPECT_EQ(line.rfind("nested[0]: expected an object, found number; nested[1]: ", 0), 0u) << line;
    // 100000 - 99992 = 8 problems are spelled out in the summary; the rest appear only as a
    // number.
    EXPECT_NE(line.find("(and 99992 more)"), std::string::npos) << line;
    EXPECT_LT(line.size(), 1000u);
}

// ---------------- scenes ----------------

class HostileSceneTest : public testing_support::EngineTest {
protected:
    // Scenes and templates written for the test, beside a copy of nothing else.
    void SetUp() override {
        // The base fixture runs first because dataDir is used on the next line.
        EngineTest::SetUp();
        folder = dataDir / "res";
        Application::resourcesPath = folder.string();
        // The tests write files under a new root, so scenes or templates cached from earlier loads
        // must not stand in for them.
        SceneLoader::ClearCache();
    }
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((folder / rel).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a scene load reads it.
        std::ofstream(folder / rel) << text;
    }
    std::filesystem::path folder;
};

TEST_F(HostileSceneTest, ATemplateThatIncludesItselfIsOneErrorAndTheRestLoads) {
    // Loop includes itself directly, while A and B below do so through each other; the second kind
    // is found only by following the whole chain of includes.
    write("Object/Loop.json", R"({"name": "Loop", "children": [{"template": "Object/Loop"}, {"name": "Leaf"}]})");
    write("Object/A.json", R"({"name": "A", "template": "Object/B"})");
    write("Object/B.json", R"({"name": "B", "template": "Object/A"})");
    write("Scenes/Loops.json", R"({"objects": [{"template": "Object/Loop"}, {"template": "Object/A"},
                                               {"name": "After"}]})");
    LogCapture log;
    // The load returns false because of the errors, yet the objects that could be built are in the
    // world.
    EXPECT_FALSE(SceneManager::LoadSceneNow("Loops"));
    EXPECT_TRUE(log.contains("Object/Loop.json: children[0].template: template 'Object/Loop' includes itself"));
    // The error names the file whose include closes the circle: A leads to B, and B asks for A
    // again.
    EXPECT_TRUE(log.contains("Object/B.json: template: template 'Object/A' includes itself"));
    EXPECT_NE(GameObject::FindByPath("Loop/Leaf"), nullptr);
    EXPECT_NE(GameObject::FindByPath("After"), nullptr);
}

TEST_F(HostileSceneTest, AHundredThousandDeepSceneLoadsItsFirstLevelsWithOneError) {
    std::string entry;
    const int depth = 100000;
    // An object and its children array take two JSON levels, so the text limit of 1024 leaves
    // about 511 nested objects. That is more than the 256 the scene accepts, which is why both
    // limits report, once each.
    for (int i = 0; i < depth; ++i) entry += R"({"name": "N", "children": [)";
    entry += R"({"name": "Bottom"})";
    for (int i = 0; i < depth; ++i) entry += "]}";
    write("Scenes/Deep.json", R"({"objects": [)" + entry + R"(, {"name": "Beside"}]})");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadSceneNow("Deep"));
    EXPECT_EQ(log.count("objects nest deeper than 256 levels"), 1);
    EXPECT_EQ(log.count("Scenes/Deep.json: nested deeper than 1024 levels"), 1);
    EXPECT_NE(GameObject::FindByPath("Beside"), nullptr);
    std::string path = "N";
    // The path starts with one name and the loop adds kObjectDepth - 1 more, so it ends at the
    // deepest object allowed. One further step must find nothing.
    for (int i = 1; i < SceneLimits::kObjectDepth; ++i) path += "/N";
    EXPECT_NE(GameObject::FindByPath(path), nullptr);
    EXPECT_EQ(GameObject::FindByPath(path + "/N"), nullptr);
}

TEST_F(HostileSceneTest, TemplatesThatMultiplyStopAtTheObjectCap) {
    // Each level holds the next twice: 2^20 objects unless the cap holds.
    for (int i = 0; i < 20; ++i)
        write("Object/T" + std::to_string(i) + ".json",
              R"({"name": "T", "children": [{"template": "Object/T)" + std::to_string(i + 1) +
                  R"("}, {"template": "Object/T)" + std::to_string(i + 1) + R"("}]})");
    // Ends the doubling: without the cap, T0 to T19 would lead to 2^20 = 1048576 of these leaves.
    write("Object/T20.json", R"({"name": "Leaf"})");
    write("Scenes/Many.json", R"({"objects": [{"template": "Object/T0"}]})");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadSceneNow("Many"));
    // One message covers all the objects left out; one for each would flood the log.
    EXPECT_EQ(log.count("more than 100000 objects; the rest are left out"), 1);
    EXPECT_LE(World::Get().objects().size(), static_cast<size_t>(SceneLimits::kObjects));
}

TEST_F(HostileSceneTest, DeepFieldsAndNonFiniteTransformsAreLeftOut) {
    write("Scenes/Fields.json",
          R"({"objects": [{"name": "Far", "position": [1e300, 0, 0],
                           "components": [{"type": "NavMeshModifier", "walkable": )" +
              nested(40) + R"(}]}]})");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadSceneNow("Fields"));
    EXPECT_TRUE(log.contains("objects[0].position: expected [x, y, z] of finite numbers"));
    EXPECT_TRUE(log.contains("objects[0].components[0].walkable: nests deeper than 32 levels"));
    // The object itself is still made; just its bad values are left out.
    auto* far = GameObject::FindByPath("Far");
    ASSERT_NE(far, nullptr);
    // 1e300 is a finite double but too large for a float, so the position keeps its default.
    EXPECT_EQ(far->transform.position(), glm::vec3(0.0f));
    // The value was 40 arrays deep against a limit of 32, so the field stays at true.
    EXPECT_TRUE(far->GetComponent<NavMeshModifier>()->walkable);
}

TEST_F(HostileSceneTest, WalkableGeometryOutsideTheWorldIsRefusedBeforeTheBuild) {
    write("Scenes/FarGround.json", R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "NavMeshModifier"}]},
        {"name": "FarAway", "position": [1e9, 0, 0],
         "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "NavMeshModifier"}]},
        {"name": "Surface", "components": [{"type": "NavMeshSurface", "cellSize": -3, "agentHeight": -5}]}]})");
    LogCapture log;
    // The return value is not used here; the log and the walk mesh decide the result.
    SceneManager::LoadSceneNow("FarGround");
    EXPECT_TRUE(log.contains("NavMesh: 'FarAway' reaches"));
    EXPECT_TRUE(log.contains("outside the world (±100000 units on each axis)"));
    // The far object is left out by itself, and the negative cell size and agent height do not
    // stop the build either.
    EXPECT_TRUE(NavMesh::IsBuilt()) << "the ground near the origin still makes a walk mesh";

    // Inside the world but a grid too fine to hold.
    write("Scenes/HugeGrid.json", R"({"objects": [
        {"name": "Ground", "components": [{"type": "BoxCollider", "size": [150000, 1, 150000]},
                                          {"type": "NavMeshModifier"}]}]})");
    LogCapture log2;
    // A ground 150000 wide reaches 75000 from its centre, within the 100000 allowed, so the
    // position check passes and the size of the grid is what refuses it.
    SceneManager::LoadSceneNow("HugeGrid");
    EXPECT_TRUE(log2.contains("more than 16777216"));
    // The mesh built for the previous scene must not remain in use.
    EXPECT_FALSE(NavMesh::IsBuilt());
}

// ---------------- harness ----------------

class HarnessBoundsTest : public testing_support::EngineTest {
protected:
    int run(const std::string& text) {
        // Empties both streams first, so a check on err sees the messages of this run alone.
        out.str("");
        err.str("");
        harness::ScriptRunner runner(app::Commands(), out, err);
        return runner.RunText(text, "t.txt");
    }
    std::ostringstream out, err;
};

TEST_F(HarnessBoundsTest, StepsThatCannotBeSteppedAreRefused) {
    for (const char* line : {"frames -1", "frames nan", "frames inf", "frames 1e300", "frames 2.5", "frames 10000001",
                             "seconds -0.5", "seconds nan", "seconds inf", "seconds 1e300", "seconds 86401"}) {
        // One refused line makes the script return 1; the error text is checked too, because other
        // failures also return 1.
        EXPECT_EQ(run(std::string(line) + "\n"), 1) << line;
        EXPECT_NE(err.str().find("give a"), std::string::npos) << line << ": " << err.str();
    }
    // A refused line must not step part of the way: after the whole loop no frame has run.
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(run("frames 0\nframes 3\nseconds 0.05\n"), 0) << err.str();
    // 0 + 3 frames, and 0.05 s at 60 frames a second adds 3 more.
    EXPECT_EQ(Time::frameCount, 6);
}

TEST_F(HarnessBoundsTest, JsonInALineHasANestingLimit) {
    std::string deep = nested(100000);
    EXPECT_EQ(run("expect current-scene == " + deep + "\n"), 1);
    EXPECT_NE(err.str().find("nested deeper than 64"), std::string::npos) << err.str().substr(0, 200);
    // Exactly 64 levels are parsed, so the line now fails because the values differ. Both runs
    // return 1, and only the message tells the two apart.
    EXPECT_EQ(run("expect current-scene == " + nested(64) + "\n"), 1);
    EXPECT_NE(err.str().find("expect failed"), std::string::npos) << err.str().substr(0, 200);
}

TEST_F(HarnessBoundsTest, ScriptsMustBeFilesAndRelativeShotsStayInTheDataFolder) {
    harness::ScriptRunner runner(app::Commands(), out, err);
    // 2 stands for a script that could not be opened as a file, while a failing line in a script
    // gives 1. A folder and a missing path get different messages.
    EXPECT_EQ(runner.RunFile(dataDir.string()), 2);
    EXPECT_NE(err.str().find("not a script file"), std::string::npos);
    EXPECT_EQ(runner.RunFile((dataDir / "missing.txt").string()), 2);
    EXPECT_NE(err.str().find("no such script"), std::string::npos);

    EXPECT_EQ(run("shot ../outside.png\n"), 1);
    EXPECT_NE(err.str().find("stays inside the data folder"), std::string::npos);
    // Beyond the error message, the picture must not have been written outside the folder.
    EXPECT_FALSE(std::filesystem::exists(dataDir.parent_path() / "outside.png"));
    EXPECT_EQ(run("shot shots/inside.png\n"), 0) << err.str();
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "shots/inside.png"));
}

}  // namespace
