/*
 * Brings the player from the download screen into the scene that ParkSceneDataManager::loadScene
 * names. Start picks one of two coroutines: LoadLastScene without a connection, LoadScene with
 * one. LoadScene works strictly in turn, version check, templates, then the scene, while
 * SetProgress feeds the bar and the label. When the scene is added to this one instead of
 * replacing it, the same coroutine then removes the UI here and asks NetworkController for the
 * avatar.
 */
#include "park/DownloadParkSceneController.h"

#include <memory>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "data/TextManager.h"
#include "engine/base/Log.h"
#include "engine/bundles/AssetBundleManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "online/VersionManager.h"
#include "online/VersionUIController.h"
#include "park/NetworkController.h"
#include "shell/ParkSceneDataManager.h"
#include "shell/GameAssetBundleManager.h"
#include "shell/ScreenController.h"

namespace Brindle {

REGISTER_COMPONENT(DownloadParkSceneController)

void DownloadParkSceneController::setLabel(const std::string& key) {
    // The argument is a key that TextManager turns into the shown text; without a text widget the
    // call does nothing.
    if (auto* t = progressText.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(key);
}

std::string DownloadParkSceneController::label() const {
    auto* t = progressText.Get<engine::Text>(gameObject);
    return t ? t->text : "";
}

// A missing slider also reads as 0, the same as a bar that has not moved yet.
float DownloadParkSceneController::progress() const {
    auto* s = progressBar.Get<engine::Slider>(gameObject);
    return s ? s->value : 0.0f;
}

void DownloadParkSceneController::Start() {
    SoundControl::PlayParkBGM();
    if (!CheckInternetConnect()) {
        StartCoroutine(LoadLastScene(), "LoadLastScene");
        return;
    }
    // The slot should not remember this pass-through scene as the last one, so the lobby takes its
    // place. The change is made in memory; no save follows here.
    if (ProfileSlot* s = DataManager::Slot(); s && s->LastScene == ParkSceneDataManager::prepareToDownloadParkScene)
        s->LastScene = ParkSceneDataManager::parkLobbyScene;
    needLoad = true;
    StartCoroutine(LoadScene(), "LoadScene");
}

bool DownloadParkSceneController::CheckInternetConnect() {
    if (engine::Device::IsReachable()) return true;
    setLabel("InternetRequire");
    return false;
}

void DownloadParkSceneController::SetProgress(bool isLoadScene, float value) {
    if (auto* s = progressBar.Get<engine::Slider>(gameObject)) s->SetValueWithoutNotify(value);
    if (isLoadScene) {
        setLabel("Loading");
        return;
    }
    // Before the scene itself loads, the label depends on the target: at 0.4 with the park as
    // target, the bar stands at 0.4 and the label shows the text for "PreparePark".
    const std::string& target = ParkSceneDataManager::loadScene;
    if (target == ParkSceneDataManager::parkLobbyScene) setLabel("PrepareParkLobby");
    else if (target == ParkSceneDataManager::avatarScene) setLabel("PrepareAvatar");
    else if (target == ParkSceneDataManager::parkScene) setLabel("PreparePark");
    else setLabel("Updating...");
}

engine::Routine DownloadParkSceneController::LoadScene() {
    isLoading = true;
    setLabel("CheckForUpdate");
    if (auto* s = progressBar.Get<engine::Slider>(gameObject)) s->SetValueWithoutNotify(0.0f);
    // Read once before the first wait, so that the load call and the clean-up after it act on the
    // same answer.
    const bool additive = ParkSceneDataManager::IsGameScene();
    // Without a version manager the check is skipped and the load goes on. The instance is looked
    // up again after the wait, not held across it.
    if (VersionManager* check = VersionManager::Instance()) co_await check->CheckVersion();
    if (VersionUIController* prompt = VersionUIController::Instance()) prompt->CheckVersionToShow();
    // An outdated build stops here: the update prompt is the only way on.
    if (VersionManager* check = VersionManager::Instance(); check && !check->IsNewVersion()) co_return;
    // The load runs on the bundle manager and outlives this screen when the
    // scene it brings replaces this one: the last progress finds it gone.
    // (Started apart from the co_await: a temporary holding a weak pointer there would be destroyed twice.)
    std::weak_ptr<engine::Component> self = weak_from_this();
    const std::string bundle = ParkSceneDataManager::BundleOf(ParkSceneDataManager::loadScene);
    if (ParkSceneDataManager::loadScene == ParkSceneDataManager::parkScene &&
        ParkSceneDataManager::EventForm().empty()) {
        // The plain park brings no templates: those of a season played before go.
        engine::SceneLoader::Withdraw("Object");
    } else if (ParkSceneDataManager::loadScene == ParkSceneDataManager::parkScene) {
        // The season's templates come before its scene: the avatar and the room
        // objects are made from them once the scene is in.
        engine::Coroutine init = GameAssetBundleManager::Init();
        co_await init;
        // Templates are optional for the load: with no operation to wait for, or a failed one, the
        // scene is still loaded and a failure is only logged.
        if (auto op = engine::AssetBundleManager::ProvideTemplatesAsync(bundle, "Object")) {
            co_await engine::WaitUntil([op] { return op->IsDone(); });
            if (op->failed) engine::Log::Warning("Park: the templates of " + bundle + ": " + op->error);
        }
    }
    engine::Coroutine load = LoadSceneAssetBundleManager::Instance()->LoadScene(
        ParkSceneDataManager::loadScene, additive,
        [self](bool isLoadScene, float p) {
            if (auto c = self.lock(); c && c->alive())
                static_cast<DownloadParkSceneController*>(c.get())->SetProgress(isLoadScene, p);
        },
        nullptr, bundle);
    co_await load;
    // After an additive load this scene is still there, so its UI has to be taken down by hand.
    if (!additive) co_return;
    if (engine::GameObject* ui = uiRoot.Resolve(gameObject)) engine::World::Get().Destroy(ui);
    // One frame lies between destroying the UI and making the avatar, since a destroyed object can
    // stay pending for a while.
    co_await engine::NextFrame();
    if (NetworkController* net = NetworkController::Instance()) net->CreateAvatar();
}

engine::Routine DownloadParkSceneController::LoadLastScene() {
    // The pause leaves the "InternetRequire" label on screen long enough to be read.
    co_await engine::WaitForSeconds(0.7f);
    if (ProfileSlot* s = DataManager::Slot()) {
        // The order matters: CameForm must be copied before it is overwritten. A player who came
        // from the lobby gets LastScene = lobby and CameForm = this scene, saved before the lobby
        // loads. Without a slot nothing is loaded and the label stays.
        s->LastScene = s->CameForm;
        s->CameForm = ParkSceneDataManager::prepareToDownloadParkScene;
        DataManager::SaveProfile();
        ScreenController::LoadScene(s->LastScene);
    }
}

}  // namespace Brindle
