/*
 * Starts the game through app::BootGame and checks what that leaves behind: the open scene, the
 * installed agents, the loaded records and texts, the stored preferences and a resumed sign-in.
 * Most of this is reached through static members, so the tests that boot several times wrap each
 * pass in SetUp and TearDown. The picture test at the end calls the scaling function directly and
 * boots nothing.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/io/PlayerPrefs.h"
#include "online/Ad.h"
#include "online/Analytic.h"
#include "online/Cloud.h"
#include "online/Social.h"
#include "online/SocialNetScreen.h"
#include "online/agents/AdMobAd.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FirebaseAnalytic.h"
#include "online/agents/FirebaseCloud.h"
#include "online/agents/PlacementAd.h"
#include "shell/FirstScene.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::PlayerPrefs;

namespace {

class BootTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        engine::Application::systemLanguage = "English";
        TextManager::currentLang = "EN";
    }
    void TearDown() override {
        // The system language is a static that the preference test sets to Thai, so it is put back
        // for whatever runs next.
        engine::Application::systemLanguage = "English";
        GameResourcesTest::TearDown();
    }
};

TEST_F(BootTest, InstallsTheAgentsInOrderAndOpensTheTitleMenu) {
    ASSERT_TRUE(app::BootGame());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene");
    // The count is fatal because the next lines index the list. Their order is checked too:
    // AdMobAd must come before PlacementAd.
    ASSERT_EQ(Ad::agents.size(), 2u);
    EXPECT_NE(dynamic_cast<AdMobAd*>(Ad::agents[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<PlacementAd*>(Ad::agents[1].get()), nullptr);
    ASSERT_EQ(Analytic::agents.size(), 1u);
    EXPECT_NE(dynamic_cast<FirebaseAnalytic*>(Analytic::agents[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<FirebaseCloud*>(Cloud::agent.get()), nullptr);
    EXPECT_NE(dynamic_cast<FacebookSocial*>(Social::agent.get()), nullptr);
    // The registry outlives the boot scene, with its records loaded.
    ASSERT_NE(DataManager::Instance(), nullptr);
    ASSERT_NE(DataManager::Player(), nullptr);
    EXPECT_FALSE(DataManager::Player()->profile.empty());
    // The text tables are loaded: the loading screen's key has its packaged text.
    EXPECT_EQ(TextManager::GetText("Loading"), "Loading...");
}

TEST_F(BootTest, WritesThePreferenceDefaultsAndKeepsStoredOnes) {
    // An empty optional means the preference isn't stored before the boot, so the default is
    // expected. A stored sound of 0 must stay 0 and not be taken for missing.
    struct Case {
        const char* system;
        std::optional<int> sound;
        std::optional<std::string> lang;
        int wantSound;
        std::string wantLang;
        std::string wantLoading;  // the first screen's text, in the language chosen
    };
    std::vector<Case> cases = {
        {"English", std::nullopt, std::nullopt, 1, "EN", "Loading..."},
        {"Thai", std::nullopt, std::nullopt, 1, "TH", "กำลังโหลด..."},
        {"Thai", 0, std::string("EN"), 0, "EN", "Loading..."},
        // an unknown language falls back and is written back
        {"English", 1, std::string("XX"), 1, "EN", "Loading..."},
    };
    for (const auto& c : cases) {
        // GoogleTest has already called SetUp once and calls TearDown once more after the loop, so
        // both must bear being repeated. The case's own values go in after this call, which resets
        // the language to English.
        SetUp();
        engine::Application::systemLanguage = c.system;
        if (c.sound) PlayerPrefs::SetInt("Sound", *c.sound);
        if (c.lang) PlayerPrefs::SetString("Lang", *c.lang);
        ASSERT_TRUE(app::BootGame());
        EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), c.wantSound) << c.system;
        EXPECT_EQ(PlayerPrefs::GetString("Lang"), c.wantLang) << c.system;
        EXPECT_EQ(TextManager::currentLang, c.wantLang) << c.system;
        EXPECT_EQ(TextManager::GetText("Loading"), c.wantLoading) << c.system;
        // The fallback of -1 tells a written 0 from a key that was never written.
        EXPECT_EQ(PlayerPrefs::GetInt("Morning", -1), 0);
        // The key must stay absent: even a 0 here would start a sign-in at the next boot.
        EXPECT_FALSE(PlayerPrefs::HasKey("FacebookConnected"));
        TearDown();
    }
}

TEST_F(BootTest, ARememberedSignInIsStartedWithoutHoldingUpTheTitleMenu) {
    // Only the preference's presence counts: a stored 0 remembers a sign-in too.
    for (std::optional<int> remembered : {std::optional<int>(), std::optional<int>(0), std::optional<int>(1)}) {
        SetUp();
        if (remembered) PlayerPrefs::SetInt("FacebookConnected", *remembered);
        ASSERT_TRUE(app::BootGame());
        const std::string label = remembered ? std::to_string(*remembered) : "none";
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene") << label;
        // The sign-in runs on: the network's own screen waits for the player over the title menu.
        SocialNetScreen* screen = SocialNetScreen::Shown();
        if (remembered) {
            ASSERT_NE(screen, nullptr) << label;
            EXPECT_EQ(screen->kind, "login") << label;
            // The network's name is set as soon as the sign-in starts, while loggedIn stays false
            // until the player has answered.
            EXPECT_EQ(Social::Info.network, "Facebook") << label;
            EXPECT_FALSE(Social::Info.loggedIn) << label;
        } else {
            EXPECT_EQ(screen, nullptr);
            EXPECT_EQ(Social::Info.network, "");
        }
        TearDown();
    }
}

TEST(BootPictures, ScaleWithTheScreenWidthAndStayCentred) {
    for (float width : {2048.0f, 512.0f}) {
        // Built anew for each width because the pictures are scaled in place. At 2048 the factor
        // is 2: 400 by 100 becomes 800 by 200, placed at -400, -100. At 512 it is 0.5, giving 200
        // by 50 at -100, -25. The starting position 10, 20 plays no part, since centring puts each
        // picture at minus half its size.
        std::vector<BootPicture> p = {{"Logo", 10, 20, 400, 100}};
        FirstScene::ScalePictures(p, width);
        float f = width / 1024.0f;
        EXPECT_FLOAT_EQ(p[0].width, 400 * f);
        EXPECT_FLOAT_EQ(p[0].height, 100 * f);
        EXPECT_FLOAT_EQ(p[0].x, -200 * f);
        EXPECT_FLOAT_EQ(p[0].y, -50 * f);
    }
}

}  // namespace
