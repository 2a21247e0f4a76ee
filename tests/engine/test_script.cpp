#include <sstream>

#include "app/Commands.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ScriptTest : public testing_support::EngineTest {
protected:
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
    EXPECT_EQ(Time::frameCount, 90);
    EXPECT_NEAR(Time::unscaledTime, 1.5, 1e-4);
}

TEST(RandomTest, RangesAndSeededReplay) {
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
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
        Random::Range(-1.0f, 1.0f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
}

}  // namespace
