#include "player/TutorialManager.h"

#include "data/DataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "shell/ScreenController.h"

namespace Brindle {

REGISTER_COMPONENT(TutorialManager)
REGISTER_COMPONENT(AnimalTutorialManager)

void TutorialManager::Awake() {
    RegisterMethod("EndTutorial", [this] { StartCoroutine(EndTutorial(), "EndTutorial"); });
}

engine::Routine TutorialManager::EndTutorial() {
    if (engine::GameObject* f = fadescreenEnd.Resolve(gameObject)) f->SetActive(true);
    co_await engine::WaitForSeconds(0.7f);
    const ProfileSlot* s = DataManager::Slot();
    if (s && s->TutorialIn == "Menu") {
        engine::SceneManager::LoadScene("MenuScene");
    } else {
        Hooks::HomeArrowScript_SetShowHomeArrow();
        engine::SceneManager::LoadScene("HomeScene");
    }
}

void AnimalTutorialManager::Awake() {
    RegisterMethod("GoToAnimalScene", [this] { StartCoroutine(GoToAnimalScene(), "GoToAnimalScene"); });
}

engine::Routine AnimalTutorialManager::GoToAnimalScene() {
    if (ProfileSlot* s = DataManager::Slot()) s->IsShowAnimalTutorial += 1;
    // Saved now: leaving the barn before the next save point must not play the tutorial again.
    DataManager::SaveProfile();
    if (engine::GameObject* f = fadeOut.Resolve(gameObject)) f->SetActive(true);
    co_await engine::WaitForSeconds(1.0f);
    ScreenController::LoadScene(ScreenController::animalScene);
}

}  // namespace Brindle
