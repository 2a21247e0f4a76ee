// Every saved fuzz input (fuzz/corpus/<target>/), run once through its target:
// an input that once crashed stays a test in the normal suite.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "fuzz/Targets.h"
#include "tests/support/EngineFixture.h"

namespace {

// Feeds the files of a corpus folder, one at a time, to the matching fuzz target, which must
// return 0 without crashing.
class FuzzCorpusTest : public testing_support::EngineTest {
protected:
    int replay(const std::string& target, int (*run)(const uint8_t*, size_t)) {
        int count = 0;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(FARM_FUZZ_CORPUS) / target)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            const std::string bytes = ss.str();
            // Names the input file in a failure message, since the same check runs for the whole
            // folder.
            SCOPED_TRACE(e.path().filename().string());
            engine::LogCapture quiet;
            EXPECT_EQ(run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
            ++count;
        }
        // The tests require a count above zero, so an empty corpus folder fails instead of passing
        // with nothing run.
        return count;
    }
};

TEST_F(FuzzCorpusTest, RecordTexts) { EXPECT_GT(replay("record", fuzz::RecordText), 0); }
TEST_F(FuzzCorpusTest, SceneFiles) { EXPECT_GT(replay("scene", fuzz::SceneFile), 0); }
TEST_F(FuzzCorpusTest, ScriptLines) { EXPECT_GT(replay("script", fuzz::ScriptLines), 0); }
TEST_F(FuzzCorpusTest, RoomMessages) { EXPECT_GT(replay("room", fuzz::RoomMessage), 0); }

}  // namespace
