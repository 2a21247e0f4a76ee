// Where the game finds its resources when nothing names them.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/base/Application.h"

namespace fs = std::filesystem;

// Moves the working directory and the program path to a temporary folder outside the checkout,
// then checks LocateResources with and without the environment variable.
TEST(LocateResources, ABuildFolderOutsideTheCheckoutFallsBackToTheConfiguredOne) {
    const fs::path elsewhere = fs::temp_directory_path() / "farm-locate-resources";
    fs::create_directories(elsewhere / "bin");
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere);
    ::unsetenv("FARM_RESOURCES");
    const fs::path found = engine::Application::LocateResources((elsewhere / "bin" / "farm").string());
    EXPECT_TRUE(fs::is_directory(found / "Scenes")) << found;
    EXPECT_EQ(fs::weakly_canonical(found), fs::weakly_canonical(FARM_GAME_RESOURCES));

    // The environment still wins over every guess.
    ::setenv("FARM_RESOURCES", "/named/by/env", 1);
    EXPECT_EQ(engine::Application::LocateResources((elsewhere / "bin" / "farm").string()), "/named/by/env");
    ::unsetenv("FARM_RESOURCES");
    // The working directory belongs to the whole process, so it goes back before later tests run
    // and before the folder it points to is removed.
    fs::current_path(before);
    fs::remove_all(elsewhere);
}
