// The device's quality level and its terrain settings; the share links and posts.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/io/Settings.h"
#include "engine/render/Terrain.h"
#include "online/ShareManager.h"
#include "shell/QualityManager.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;

namespace {

// Each test gets a fresh table, and level() sends a pretended device through it. The rows are
// rebuilt in SetUp, so a test may clear them without affecting the next one.
class Quality : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
        // A row holds the level, then the processors and the memory it asks for. With 4 processors
        // and 3000 of memory the middle row is met and the last is not, as it wants 8 processors,
        // so the level is 3.
        config.levels = {{1, 2, 512}, {3, 4, 1024}, {5, 8, 2048}};
    }
    // DetermineLevel leaves its result in the engine's quality setting, so the helper reads it
    // back from there. The hardware has to be set first, because the level is worked out from it.
    int level(int cpus, int memory) {
        engine::Device::SetHardware(cpus, memory);
        QualityManager::DetermineLevel(&config);
        return engine::QualitySettings::GetQualityLevel();
    }
    QualityConfig config;
};

TEST_F(Quality, TheLevelIsTheLastOfTheRowsSatisfiedFromTheTop) {
    EXPECT_EQ(level(4, 3000), 3);
    // Both minimums must hold: 8 processors are enough for the last row, but 1500 is below its
    // 2048.
    EXPECT_EQ(level(8, 1500), 3);
    EXPECT_EQ(level(1, 9999), 0);
    EXPECT_EQ(level(8, 4096), 5);
    config.levels.clear();
    EXPECT_EQ(level(8, 4096), 0) << "no rows: level 0";
}

TEST_F(Quality, EveryLevelHasItsGroundSettingsAndLaterScenesGetThemToo) {
    struct Row {
        int level, lod;
        float error, density;
    };
    // Levels 0 and 1 share one setting. From level 2 up the pixel error falls by 50 a step, from
    // 150 to 0, while the detail density rises by a quarter, from 0.25 to 1.
    for (const Row r : {Row{0, 1, 200, 0}, Row{1, 1, 200, 0}, Row{2, 0, 150, 0.25f}, Row{3, 0, 100, 0.5f},
                        Row{4, 0, 50, 0.75f}, Row{5, 0, 0, 1}}) {
        // No row expects -1, so an output the call left unwritten fails the comparisons.
        int lod = -1;
        float error = -1, density = -1;
        ASSERT_TRUE(QualityManager::TerrainSettings(r.level, lod, error, density));
        EXPECT_EQ(lod, r.lod);
        EXPECT_EQ(error, r.error);
        EXPECT_EQ(density, r.density);
    }
    int lod;
    float error, density;
    EXPECT_FALSE(QualityManager::TerrainSettings(6, lod, error, density));

    // The run-wide copy (as the boot scene has it) sets every scene's ground.
    engine::Device::SetHardware(4, 1024);
    auto* q = engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    frames(1);
    ASSERT_EQ(QualityManager::instance, q);
    EXPECT_EQ(q->determinedLevel, 3);  // the packaged table
    for (const char* scene : {"FarmScene", "ForestScene"}) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
        auto* t = engine::Terrain::activeTerrain();
        ASSERT_NE(t, nullptr) << scene;
        // Read before a frame has run: 100 is the pixel error of level 3, so it was already
        // applied during the load.
        EXPECT_EQ(t->heightmapPixelError, 100.0f) << scene;
        frames(1);  // the ground's own TerrainQuality starts: its pixel error, no detail
        EXPECT_EQ(t->heightmapPixelError, 200.0f);
        EXPECT_EQ(t->detailObjectDensity, 0.0f);
    }
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("HomeScene"));
    EXPECT_EQ(engine::Terrain::activeTerrain(), nullptr) << "indoors there is no terrain";
    // A second copy switches itself off.
    auto* second = engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    frames(1);
    EXPECT_FALSE(second->enabled());
    // The first copy is still the instance after three scene loads, so it has to outlive the scene
    // it was created in.
    EXPECT_EQ(QualityManager::instance, q);
}

TEST_F(Quality, GraphicsMemoryComesFromTheSettingWhenNoDriverTells) {
    engine::Settings::Set(engine::Device::kGraphicsMemorySetting, "768");
    EXPECT_EQ(engine::Device::graphicsMemorySize(), 768);
    // Text that is not a number counts as 0 and not as an error.
    engine::Settings::Set(engine::Device::kGraphicsMemorySetting, "lots");
    EXPECT_EQ(engine::Device::graphicsMemorySize(), 0);
    engine::Settings::ClearOverrides();
    EXPECT_GE(engine::Device::processorCount(), 1);
}

class Sharing : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
        // The fields are key, picture, link, link name, caption and text. An empty string means
        // that the entry lacks the field.
        DataManager::shareConfig->objects = {
            {"default", "pic", "link", "Name", "Caption", "Default text"},
            {"recommend", "", "", "", "Grow", "Farm with me & win 100%!"},
            {"score", "", "", "", "", "I have [score] fame, [score]!"}};
    }
    // The links test overrides addresses in the shared settings, so they are cleared before the
    // next test.
    void TearDown() override {
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
};

TEST_F(Sharing, APostTakesWhatItsEntryLacksFromTheDefault) {
    FeedPost p = ShareManager::PostOf(*ShareManager::GetShareObject("recommend"), nullptr);
    EXPECT_EQ(p.caption, "Grow");
    EXPECT_EQ(p.link, "link");
    EXPECT_EQ(p.linkName, "Name");
    EXPECT_EQ(p.picture, "pic");
    // The text holds the placeholder twice, and both places must be filled.
    ShareReplacements score = {{"[score]", "120"}};
    p = ShareManager::PostOf(*ShareManager::GetShareObject("score"), &score);
    EXPECT_EQ(p.description, "I have 120 fame, 120!");
    EXPECT_EQ(ShareManager::GetShareObject("nothing"), nullptr);
    // The feed post fails quietly with the not-available agent; a caller that asks hears why.
    std::string error;
    // The callback writes to a local by reference, so the frames that deliver the answer have to
    // run before the test returns.
    ShareManager::Post("recommend", nullptr, [&](const ShareResult& r) { error = r.error; });
    frames(2);
    EXPECT_FALSE(error.empty());
    bool called = false;
    ShareManager::Post("nothing", nullptr, [&](const ShareResult&) { called = true; });
    frames(2);
    EXPECT_FALSE(called) << "no entry: no post and no answer";
}

TEST_F(Sharing, TheLinksOpenTheSettingsAddresses) {
    engine::Settings::Set(ShareManager::kTwitterShareSetting, "https://short.example/share");
    engine::Settings::Set(ShareManager::kFacebookPageSetting, "https://maker.example/fb-redirect");
    engine::Settings::Set(ShareManager::kTwitterPageSetting, "https://short.example/maker");
    ShareManager::TwitRecommend();
    // The text is percent-encoded: a space becomes %20, & becomes %26 and % becomes %25. A bare &
    // would end the text parameter early.
    EXPECT_EQ(engine::Application::lastOpenedURL,
              "https://short.example/share?text=Farm%20with%20me%20%26%20win%20100%25%21");
    ShareManager::OpenFacebookURL();
    EXPECT_EQ(engine::Application::lastOpenedURL, "https://maker.example/fb-redirect");
    ShareManager::OpenTwitterURL();
    EXPECT_EQ(engine::Application::lastOpenedURL, "https://short.example/maker");
}

}  // namespace
