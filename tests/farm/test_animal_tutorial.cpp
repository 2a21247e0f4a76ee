// The barn lesson: its seven texts between the scripted steps, and its end
// saved at once before the barn loads.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "farm/Barn.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "player/AnimalTutorialManager.h"
#include "tests/support/EngineFixture.h"

using Brindle::AnimalTutorialManager;
using Brindle::DataManager;

namespace {

class AnimalTutorial : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        DataManager::Slot()->DayTime = 1.0f;
        DataManager::Slot()->IsShowAnimalTutorial = 0;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("AnimalTutorialScene"));
        frames(2);
        ASSERT_NE(AnimalTutorialManager::Instance(), nullptr);
    }
    static AnimalTutorialManager& tutorial() { return *AnimalTutorialManager::Instance(); }
    // Steps until the box shows again; false after 30 s.
    bool untilShown() {
        for (int i = 0; i < 1800; ++i) {
            if (AnimalTutorialManager::Instance() && tutorial().DialogueShown()) return true;
            frames(1);
        }
        return false;
    }
};

TEST_F(AnimalTutorial, SevenTextsBetweenTheScriptedSteps) {
    EXPECT_EQ(tutorial().shownKey, "AnimalTutorial_1") << "the first text at once";
    seconds(0.6f);
    struct Press {
        int stepAfter;  // stepTutorial when the box shows again
        const char* key;
    } presses[] = {{3, "AnimalTutorial_2"},  {6, "AnimalTutorial_3"},  {11, "AnimalTutorial_4"},
                   {13, "AnimalTutorial_5"}, {15, "AnimalTutorial_6"}, {16, "AnimalTutorial_7"}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.key);
        tutorial().NextDialogButton();
        frames(1);
        if (p.stepAfter != 16) {
            EXPECT_FALSE(tutorial().DialogueShown()) << "hidden while the script acts";
        }
        ASSERT_TRUE(untilShown());
        EXPECT_EQ(tutorial().stepTutorial, p.stepAfter);
        EXPECT_EQ(tutorial().shownKey, p.key);
    }
    // The calf was cured, the plant harvested, the grain put into the tray.
    auto* calf = engine::GameObject::Find("Calf");
    ASSERT_NE(calf, nullptr);
    EXPECT_FALSE(calf->GetComponent<Brindle::AnimalControl>()->sick());
    EXPECT_EQ(engine::GameObject::Find("Plant"), nullptr);
    EXPECT_TRUE(engine::GameObject::Find("GrainInTray")->activeSelf());
    EXPECT_EQ(Brindle::PlayerController::inHand, "Hand");
}

// The end counts the lesson as shown and saves it before the fade and the barn.
TEST_F(AnimalTutorial, TheEndIsSavedBeforeTheBarnLoads) {
    tutorial().stepTutorial = AnimalTutorialManager::kLastStep;
    tutorial().NextDialogButton();
    frames(1);
    EXPECT_EQ(DataManager::Slot()->IsShowAnimalTutorial, 1);
    EXPECT_NE(engine::PlayerPrefs::GetString("PlayerProfile").find("\"IsShowAnimalTutorial\":1"), std::string::npos)
        << "stored at once";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "AnimalTutorialScene") << "the fade runs first";
    for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().name != "AnimalScene"; ++i) frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "AnimalScene");
}

}  // namespace
