/*
 * Carries a scene change across the loading scene: LoadScene stores the target in a static field,
 * and the controller started in that scene reads it back. Start then chooses between an
 * asynchronous load with a progress label and a bundle load that needs a connection. Only the
 * bundle path can be retried, steered by needLoad and isLoading when the application resumes.
 */
#include "shell/ScreenController.h"

#include <sstream>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/ui/Graphic.h"
#include "shell/GameAssetBundleManager.h"

namespace Brindle {

REGISTER_COMPONENT(LoadInTransitionController)
REGISTER_COMPONENT(LoadBundleManager)

static const engine::ClassState resetScreen("ScreenController", ScreenController::sceneToLoad);

void ScreenController::LoadScene(const std::string& scene) {
    const ProfileSlot* s = DataManager::Slot();
    const int shown = s ? s->IsShowAnimalTutorial : 0;
    engine::Log::Info("scene: " + scene + "IsShowAnimalTutorial: " + std::to_string(shown));
    std::string target = scene;
    // Without a profile slot the shown count is 0, so the stables also open as their tutorial.
    if (scene == animalScene && shown == 0) target = kAnimalTutorialScene;
    // Must be set before the loading scene opens, because its Start picks the path from this
    // field.
    sceneToLoad = target;
    engine::SceneManager::LoadScene(kTransition);
}

std::string LoadInTransitionController::ProgressText(float progress) {
    // The stream's default format drops trailing zeros: 0.25 gives "%: 25", not "%: 25.00000".
    std::ostringstream out;
    out.precision(7);
    out << "%: " << progress * 100.0f;
    return out.str();
}

void LoadInTransitionController::setLabel(const std::string& text) {
    if (auto* t = progressLB.Get<engine::Text>(gameObject)) t->text = text;
}

std::string LoadInTransitionController::label() const {
    auto* t = progressLB.Get<engine::Text>(gameObject);
    return t ? t->text : "";
}

void LoadInTransitionController::Start() {
    isStartProgress = true;
    setLabel(ProgressText(0.0f));
    const std::string& target = ScreenController::sceneToLoad;
    if (engine::SceneManager::IsSceneInBuild(target)) {
        StartCoroutine(LoadLevelWithProgress(), "LoadLevelWithProgress");
        return;
    }
    // Set before the connection check, so that a start without a network can still be picked up by
    // OnApplicationPause.
    needLoad = true;
    if (!CheckInternetConnect()) {
        engine::Log::Info("no internet connection");
        return;
    }
    StartCoroutine(LoadBundle(), "LoadBundle");
}

bool LoadInTransitionController::CheckInternetConnect() {
    if (engine::Device::IsReachable()) return true;
    setLabel(TextManager::GetText("InternetRequire"));
    return false;
}

void LoadInTransitionController::OnApplicationPause(bool paused) {
    // Acts only on a return to the foreground, for a bundle target, with no load under way;
    // isLoading prevents a second LoadBundle beside the first.
    if (paused || !needLoad || isLoading) return;
    if (CheckInternetConnect()) StartCoroutine(LoadBundle(), "LoadBundle");
}

engine::Routine LoadInTransitionController::LoadLevelWithProgress() {
    auto op = engine::SceneManager::LoadSceneAsync(ScreenController::sceneToLoad);
    // The scene is held back until it is read, so that the label can reach 100
    // before the loaded scene replaces this one.
    op->allowSceneActivation = false;
    // Leaves at 0.9 as well as on isDone, since activation is still held back and the load need
    // not report done before it is allowed.
    while (!op->isDone && op->progress < 0.9f) {
        if (isStartProgress) setLabel(ProgressText(op->progress));
        co_await engine::NextFrame();
    }
    // Checked before activation is allowed; on a failure the routine ends and the loading scene
    // stays up.
    if (op->failed) {
        engine::Log::Error("Transition: the scene " + ScreenController::sceneToLoad + " could not be read");
        co_return;
    }
    if (isStartProgress) setLabel(ProgressText(op->progress));
    // Gives the last measured progress a frame on screen before the label changes to 100; the wait
    // after that does the same for the 100.
    co_await engine::NextFrame();
    CancelInvoke("StartProgress");
    if (isStartProgress) setLabel("%: 100 ");
    co_await engine::NextFrame();
    op->allowSceneActivation = true;
}

engine::Routine LoadInTransitionController::LoadBundle() {
    isLoading = true;
    engine::Coroutine load =
        LoadSceneAssetBundleManager::Instance()->LoadScene(ScreenController::sceneToLoad, false, nullptr, nullptr);
    co_await load;
    // Still here: no scene came from the bundle (a load that worked has replaced
    // this scene). Wait for the next return from the background to try again.
    isLoading = false;
    // Also replaces the label when the device was online but the load brought no scene.
    setLabel(TextManager::GetText("InternetRequire"));
}

}  // namespace Brindle
