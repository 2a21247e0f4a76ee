/*
 * Offers "Exit" to be called by name; it starts a routine that switches the fade object on, waits
 * one second and loads the configured scene.
 */
#include "shell/ExitPlaceholder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace Brindle {

REGISTER_COMPONENT(ExitPlaceholder)

void ExitPlaceholder::Awake() {
    RegisterMethod("Exit", [this] { StartCoroutine(Exit(), "Exit"); });
}

engine::Routine ExitPlaceholder::Exit() {
    if (engine::GameObject* f = fade.Resolve(gameObject)) f->SetActive(true);
    co_await engine::WaitForSeconds(1.0f);
    engine::SceneManager::LoadScene(scene);
}

}  // namespace Brindle
