/*
 * Brings the game up in one coroutine split over two frames. Awake sizes the splash pictures
 * before Start launches Boot. The part of Boot before the frame wait sets up services and
 * preference defaults, and the part after it uses them. Order matters here: Login goes through the
 * social agent installed earlier, and LoadProfile relies on the registry that DataManager::Boot
 * opened.
 */
#include "app/FirstScene.h"

#include <memory>

#include "app/Boot.h"
#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/io/PlayerPrefs.h"
#include "events/PurchaseGrants.h"
#include "online/Analytic.h"
#include "online/Cloud.h"
#include "online/Social.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FirebaseAnalytic.h"
#include "online/agents/FirebaseCloud.h"

namespace Brindle {

using engine::PlayerPrefs;

namespace {
constexpr float kDesignWidth = 1024.0f;
}

void FirstScene::ScalePictures(std::vector<BootPicture>& pictures, float screenWidth) {
    float factor = screenWidth / kDesignWidth;
    for (auto& p : pictures) {
        // On a 2048-pixel screen the factor is 2: a 512 by 256 picture becomes 1024 by 512 at x
        // -512, y -256. The stored x and y are discarded, and a second call on the same list would
        // scale it again.
        float w = p.width * factor;
        float h = p.height * factor;
        p.x = -w / 2.0f;
        p.y = -h / 2.0f;
        p.width = w;
        p.height = h;
    }
}

void FirstScene::Awake() {
    ScalePictures(allGUIs, static_cast<float>(engine::Screen::width));
#ifdef NDEBUG
    engine::Log::SetVerbose(false);
#endif
}

void FirstScene::Start() { StartCoroutine(Boot(), "Boot"); }

engine::Routine FirstScene::Boot() {
    // The registry must have opened the record stores: the agents read design tables.
    DataManager::Boot();

    app::InstallAdAgents();
    Analytic::Init({std::make_shared<FirebaseAnalytic>()});
    Cloud::Init(std::make_shared<FirebaseCloud>());
    Social::Init(std::make_shared<FacebookSocial>());
    // Purchases the store still holds unacknowledged are granted once, whatever screen is up.
    PurchaseGrants::Install();

    TextManager::Init();

    // Written just when the key is absent, so a choice saved in an earlier run survives.
    if (!PlayerPrefs::HasKey("Sound")) PlayerPrefs::SetInt("Sound", 1);
    TextManager::ChooseLanguage();
    if (!PlayerPrefs::HasKey("Morning")) PlayerPrefs::SetInt("Morning", 0);

    co_await engine::NextFrame();

    if (PlayerPrefs::HasKey("FacebookConnected")) Login();
    DataManager::LoadProfile();
    LoadScene();
}

void FirstScene::Login() {
    // Fire and forget: the title menu opens without waiting for the answer.
    Social::Login();
}

void FirstScene::LoadScene() { engine::SceneManager::LoadScene(kMenuScene); }

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::FirstScene, "FirstScene")
