/*
 * Shows or hides the update prompt according to the verdict held by VersionManager. With
 * checkOnStart set, Start runs a coroutine that waits for a build check and then calls
 * CheckVersionToShow, which picks Open or Close. Both only move the rectangle, so a hidden prompt
 * is still there, far off its place.
 */
#include "online/VersionUIController.h"

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/io/Settings.h"
#include "engine/ui/RectTransform.h"
#include "online/VersionManager.h"

namespace Brindle {

void VersionUIController::Awake() {
    RegisterMethod("OpenUrl", [this] { OpenUrl(); });
    RegisterMethod("Close", [this] { Close(); });
}

void VersionUIController::Start() {
    if (checkOnStart) StartCoroutine(checkAtStart(), "CheckVersion");
}

engine::Routine VersionUIController::checkAtStart() {
    VersionManager* versions = VersionManager::Instance();
    if (!versions) {
        engine::Log::Warning("VersionUIController: no VersionManager in the scene; the prompt stays hidden");
        co_return;
    }
    // No callback is needed, as the verdict is read from isNewVersion after the wait. A failed
    // check leaves that field alone, so its initial true keeps the prompt hidden.
    const engine::Coroutine check = versions->CheckVersion(nullptr);
    co_await check;
    CheckVersionToShow();
}

engine::RectTransform* VersionUIController::Rect() {
    if (!rectTrf) rectTrf = engine::RectTransform::Of(gameObject);
    return rectTrf;
}

void VersionUIController::CheckVersionToShow() {
    VersionManager* versions = VersionManager::Instance();
    if (versions && !versions->isNewVersion) Open();
    else Close();
}

void VersionUIController::Open() { Rect()->anchoredPosition = {0.0f, 0.0f}; }

void VersionUIController::Close() { Rect()->anchoredPosition = {0.0f, 10000.0f}; }

void VersionUIController::OpenUrl() { engine::Application::OpenURL(engine::Settings::Get(kStorePageSetting)); }

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::VersionUIController, "VersionUIController")
