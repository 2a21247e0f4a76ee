#include "player/TutorialManager.h"

#include "data/DataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "shell/ScreenController.h"

namespace Brindle {

REGISTER_COMPONENT(TutorialManager)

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

}  // namespace Brindle
