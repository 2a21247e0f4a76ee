/*
 * Boots the engine before each test and clears world and data folder afterwards. SetUp asks the
 * virtual resources() what to load, so a derived fixture changes the content by overriding that
 * alone. A fixture with its own SetUp has to call this one before it steps frames.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"

namespace testing_support {

// A clean headless engine over the test resources and a fresh data folder.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("farm-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(dataDir);
        engine::harness::Options o;
        o.resources = resources();
        o.dataDir = dataDir.string();
        o.seed = 1;
        engine::harness::Boot(o);
    }
    void TearDown() override {
        engine::World::Get().Reset();
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    virtual std::string resources() const { return FARM_TEST_RESOURCES; }
    void frames(int n) { engine::harness::StepFrames(n); }
    void seconds(float s) { engine::harness::StepSeconds(s); }

    std::filesystem::path dataDir;
};

// The same over the game's own packaged resources.
class GameResourcesTest : public EngineTest {
protected:
    std::string resources() const override { return FARM_GAME_RESOURCES; }
};

}  // namespace testing_support
