/*
 * Runs the game through text scripts and checks what comes back: one JSON line for each query on
 * the output stream, messages with file name and line number on the error stream, and an exit code
 * that is zero only if every step went well. Most tests use a runner inside the test process, over
 * the test scenes or the game's own resources; one starts the real executable and reads its
 * answers from a pipe. Each run clears both streams first, so they hold the last script's text,
 * while the game world stays as it was for the next run in the same test.
 */
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Commands.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/JsonText.h"
#include "farm/Barn.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Brindle::StableControl;

// POSIX leaves it to the program to declare this. It is passed on so that the child process gets
// the same environment.
extern char** environ;

namespace {

class ScriptTest : public testing_support::EngineTest {
protected:
    // Each call makes a new runner, so a test can continue on the same world with a second script.
    // The name test.txt appears only as the prefix of error messages.
    int run(const std::string& text) {
        out.str("");
        err.str("");
        harness::ScriptRunner runner(app::Commands(), out, err);
        return runner.RunText(text, "test.txt");
    }
    std::ostringstream out, err;
};

TEST_F(ScriptTest, QueriesPrintOneJsonLine) {
    EXPECT_EQ(run("scene WithFields\n# a comment\nfind Holder\nfind Holder/Child\nfind Nope   # trailing\n"), 0)
        << err.str();
    // Three finds give three lines; the scene command and both comments print nothing.
    // Holder/Child exists but is inactive, and gets the same answer as a path that isn't there.
    EXPECT_EQ(out.str(), "true\nfalse\nfalse\n");
}

TEST_F(ScriptTest, FailingExpectationExitsNonZeroWithLineQueryAndValues) {
    int code = run("scene WithFields\nframes 2\nexpect find Holder == true\nexpect find Holder/Child == true\n");
    EXPECT_NE(code, 0);
    EXPECT_EQ(err.str(), "test.txt:4: expect failed: find Holder/Child: expected true but got false\n");
}

TEST_F(ScriptTest, ExpectInHoldsWhenTheAnswerIsOneOfTheList) {
    struct Case {
        const char* line;
        int code;
        const char* err;  // what the error holds
    };
    for (const Case& c : {Case{"expect find Holder in [false, true]", 0, ""},
                          Case{"expect find Holder in [false]", 1,
                               "test.txt:3: expect failed: find Holder: expected one of [false] but got true\n"},
                          Case{"expect find Holder in []", 1, "'in' needs a list of one or more values"},
                          Case{"expect find Holder in [true] == true", 1, "find Holder in [true]"},
                          Case{"expect find Holder", 1, "expect needs"}}) {
        EXPECT_EQ(run(std::string("scene WithFields\nframes 1\n") + c.line + "\n"), c.code) << c.line << err.str();
        EXPECT_NE(err.str().find(c.err), std::string::npos) << c.line << ": " << err.str();
    }
    // A list after " in " that is no list is not the membership form.
    EXPECT_NE(run("scene WithFields\nexpect find Holder in true\n"), 0);
}

TEST_F(ScriptTest, SceneErrorsFailTheRunButTheScriptGoesOn) {
    int code = run("scene UnknownBits\nexpect find Fine == true\n");
    EXPECT_NE(code, 0);
    EXPECT_NE(err.str().find("test.txt:1:"), std::string::npos);
    EXPECT_EQ(err.str().find("test.txt:2:"), std::string::npos);
}

TEST_F(ScriptTest, UnknownCommandsAndBadArgumentsFail) {
    EXPECT_NE(run("dance\n"), 0);
    EXPECT_NE(err.str().find("unknown command 'dance'"), std::string::npos);
    EXPECT_NE(run("frames lots\n"), 0);
    EXPECT_NE(run("scene NotThere\n"), 0);
}

TEST_F(ScriptTest, SecondsStepTheFixedFrameTime) {
    EXPECT_EQ(run("seconds 1\nframes 30\n"), 0);
    // One second is 60 steps and 30 more make 90. At 1/60 s each, that is the 1.5 s checked next.
    EXPECT_EQ(Time::frameCount, 90);
    EXPECT_NEAR(Time::unscaledTime, 1.5, 1e-4);
}

// The game as a process, its answers read from a pipe while it still runs: a
// script or a program watching a client sees each answer as it is made.
TEST_F(ScriptTest, AnswersReachAPipeWhileTheRunGoesOn) {
    const std::filesystem::path script = dataDir / "watched.txt";
    // The folder must exist first, as a file stream creates none. The stream below is a temporary
    // and closes at the end of its statement, so the script is complete before the child reads it.
    std::filesystem::create_directories(dataDir);
    // The last step lasts far longer than the test waits: the run is still on when the answers are read.
    std::ofstream(script) << "scene HomeScene\ncurrent-scene\nfind Nothing/Here\nframes 10000000\n";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, and its copy of the read end
    // is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args{FARM_EXE, "--headless", "--seed", "1", "--resources", FARM_GAME_RESOURCES,
                                  "--data-dir", (dataDir / "run").string(), "--script", script.string()};
    // These pointers refer to the text inside args, which must stay unchanged until the spawn. The
    // list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed right after this. While it stayed open, read would never
    // report the end of the data, even with the child gone.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ASSERT_EQ(spawned, 0);

    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Two line ends mean two answers, one from current-scene and one from find; the other two
    // commands print none. The steady clock keeps the limit of 60 s independent of changes to the
    // system time.
    while (std::count(got.begin(), got.end(), '\n') < 2 && std::chrono::steady_clock::now() < deadline) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // Waits at most 100 ms, so the deadline is looked at again even when no data comes. A
        // timeout and an interrupted call both just go round once more.
        if (::poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        // Zero means that the child closed its end and a negative number that the read failed; no
        // more answers will come in either case.
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    int status = 0;
    // With WNOHANG a result of 0 means the child is still alive. This has to be asked before the
    // kill below, after which the answer would say nothing about the run. The blocking wait then
    // collects the killed child.
    const bool running = ::waitpid(pid, &status, WNOHANG) == 0;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(pipeFds[0]);
    EXPECT_EQ(got, "\"HomeScene\"\nfalse\n");
    EXPECT_TRUE(running) << "the run ended before its answers were read, which proves nothing";
}

// Scripts over the game's own resources, started as the executable starts them.
class GameScriptTest : public testing_support::GameResourcesTest {
protected:
    int run(const std::string& text) {
        out.str("");
        err.str("");
        harness::ScriptRunner runner(app::Commands(), out, err);
        // This hook is the difference from the runner in ScriptTest: it does the game's own
        // start-up before the first command.
        runner.beforeFirst = app::BeforeFirstCommand;
        return runner.RunText(text, "test.txt");
    }
    // The answer of the last query.
    Json last() const {
        std::string text = out.str();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        // With a single line rfind finds nothing and gives npos, and adding 1 wraps to 0, so the
        // whole text is taken. For "1\n2\n" the last line end is dropped first and "2" remains.
        // Text that doesn't parse gives a null value.
        return ParseJson(text.substr(text.rfind('\n') + 1)).value_or(Json());
    }
    std::ostringstream out, err;
};

// A night that ends in a story: each page is answered with its line, and the
// 2 s of the morning are counted in the house the story hands over to.
TEST_F(GameScriptTest, SleepAndFaintAnswerEachStoryPageAndCountTheMorningInTheLastScene) {
    struct Case {
        const char* command;
        int day;  // a faint passes two days
    };
    // Sleeping from day 30 and fainting from day 29 both lead to day 31 as counted from the start,
    // 30 + 1 and 29 + 2. Both cross the same year's end and must show the same three pages.
    for (const Case& c : {Case{"sleep", 30}, Case{"faint", 29}}) {
        SCOPED_TRACE(c.command);
        double lastLoad = 0.0;
        // Keeps the time of the latest scene load, since the night passes through more than one
        // scene. The callback writes to a local variable, so it is removed right after the run,
        // before an ASSERT could leave the function.
        const int id = SceneManager::AddSceneLoaded([&](const Scene&) { lastLoad = Time::unscaledTime; });
        const int code = run("frames 1\npref set NextDaily 99999999999\nset PlayerProfile profile.0.DayTime 100\n"
                             "set PlayerProfile profile.0.Day " + std::to_string(c.day) +
                             "\nset PlayerProfile profile.0.Season 2\nset PlayerProfile profile.0.Year 1\n"
                             "set PlayerProfile profile.0.Weather \"None\"\nset PlayerProfile profile.0.Fame 320\n"
                             "scene HomeScene\nseconds 1\n" + std::string(c.command) + "\n");
        SceneManager::RemoveSceneLoaded(id);
        ASSERT_EQ(code, 0) << err.str();
        const Json answer = last();
        EXPECT_EQ(answer["scene"], "HomeScene");
        EXPECT_EQ(answer["year"], 2);
        std::vector<std::string> pages;
        // Other dialogs may be listed in the answer too, so only the story pages are compared, in
        // the order shown.
        for (const Json& shown : answer["shown"])
            if (shown["dialog"] == "Story") pages.push_back(shown["text"].get<std::string>());
        EXPECT_EQ(pages, (std::vector<std::string>{"The year ends with a full warehouse and a busy market.",
                                                   "The whole village speaks well of you: you reached the year's goal!",
                                                   "A new year begins. Keep it up!"}))
            << answer.dump();
        // The small allowance covers rounding in the sum of many frame steps.
        EXPECT_GE(Time::unscaledTime - lastLoad, 2.0 - 1e-3) << "the house had not run 2 s";
        // The second case starts without the objects of the first.
        World::Get().Reset();
    }
}

// A scene that ships in a bundle opens from it; a name in neither is refused.
TEST_F(GameScriptTest, SceneOpensAShippedBundleScene) {
    EXPECT_EQ(run("scene AvatarScene\ncurrent-scene\n"), 0) << err.str();
    EXPECT_EQ(out.str(), "\"AvatarScene\"\n");
    EXPECT_EQ(run("scene HomeScene\nscene ParkScene\ncurrent-scene\n"), 0) << err.str();
    EXPECT_EQ(out.str(), "\"ParkScene\"\n");
    EXPECT_EQ(run("scene NoSuchScene\n"), 1);
    EXPECT_NE(err.str().find("scene 'NoSuchScene' is not in the build"), std::string::npos) << err.str();
}

// The barn's care steps act on the animal asked for, one right after another,
// and face an animal that rests behind its tray from another side.
TEST_F(GameScriptTest, AnimalActsOnTheAnimalAskedForWhereverItStands) {
    // The object is left open on purpose: the helper below adds the medicine and the closing
    // brace. Flags are stored as the texts "true" and "false", so the checks compare strings.
    const std::string slot = R"({"level": "1", "point": 0, "nextLevel": 10, "starveDay": 0, "sickDay": 0, )"
                             R"("haveFeed": "none", "product": -1, "productName": "none", "havePlayed": "false", )"
                             R"("isSell": "false", )";
    // Builds three equal slots. Only the medicine differs between chickens and cows, which lets an
    // answer show whose slot it came from.
    auto slots = [&](const char* medicine) {
        std::string one = slot + "\"medicine\": \"" + medicine + "\"}";
        return "[" + one + ", " + one + ", " + one + "]";
    };
    ASSERT_EQ(run("set PlayerProfile profile.0.Weather \"None\"\nset PlayerProfile profile.0.DayTime 1\n"
                  "set PlayerProfile profile.0.CameForm \"FarmScene\"\nset PlayerProfile profile.0.TutorialAnimal \"true\"\n"
                  "set PlayerProfile profile.0.IsShowAnimalTutorial 1\nset AnimalDataProfile chickenStable 3\n"
                  "set AnimalDataProfile cowStable 3\nset AnimalDataProfile chickens " + slots("ChickenMedicine") +
                  "\nset AnimalDataProfile cows " + slots("CowMedicine") + "\nscene AnimalScene\nframes 3\n"
                  "animal talk Chicken 2\nanimal talk Cow 1\n"),
              0)
        << err.str();
    // The last answer belongs to Cow 1. No frames are asked for between the two talk commands, so
    // a panel still showing Chicken 2 would give itself away by its medicine.
    const Json cow = last();
    EXPECT_EQ(cow["slot"]["havePlayed"], "true") << cow.dump();
    EXPECT_EQ(cow["slot"]["medicine"], "CowMedicine") << "the panel answered with another slot: " << cow.dump();
    // Cow 0 was not talked to and must still say "false"; this also makes it a fresh slot for the
    // last part of the test.
    ASSERT_EQ(run("animals Chicken 2\nanimals Cow 1\nanimals Cow 0\n"), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    for (const char* played : {"true", "true", "false"}) {
        std::getline(lines, line);
        EXPECT_EQ(ParseJson(line).value_or(Json())["havePlayed"], played) << line;
    }

    // Cow 0 rests just behind its tray: from the south the tray stands between.
    auto* stable = StableControl::Of(Brindle::StableObject("Cow", 0));
    ASSERT_TRUE(stable && stable->animal);
    GameObject* tray = stable->foodTrayPoint.Resolve(stable->gameObject);
    ASSERT_TRUE(tray);
    // Without speed the animal stays where the next line puts it, 0.6 behind the tray along z.
    stable->animal->speed = 0.0f;
    stable->animal->transform().setPosition(tray->transform.position() + glm::vec3(0.0f, 0.0f, 0.6f));
    ASSERT_EQ(run("animal talk Cow 0\n"), 0) << err.str();
    EXPECT_EQ(last()["action"], "Animal");
    EXPECT_EQ(last()["slot"]["havePlayed"], "true");
}

TEST(RandomTest, RangesAndSeededReplay) {
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        // For whole numbers the upper bound is left out, so only 3, 4 and 5 can come. The float
        // form below may return either bound.
        int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        first.push_back(v);
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Random::Range(3, 6), first[i]);
        // The result isn't needed, but the draw is. The first pass took a float after each whole
        // number, and leaving it out here would shift the sequence from the second number on.
        Random::Range(-1.0f, 1.0f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
}

}  // namespace
