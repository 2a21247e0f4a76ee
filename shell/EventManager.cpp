/*
 * Turns moments of the game flow into reactions (cheer popups, adverts, score posts, resets) and
 * then notes the moment in `logged` and in the analytics. The hooks are static and read the saved
 * slot and PlayerPrefs afresh on each call, so they need no living component; only the delayed
 * advert needs `instance`, to carry its coroutine. The two fills at the end tie the tip's end and
 * the day's start to the day's step list.
 */
#include "shell/EventManager.h"

#include "data/DataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "online/Ad.h"
#include "online/Analytic.h"
#include "online/CheerInterfaceManager.h"
#include "online/Push.h"
#include "online/ShareManager.h"
#include "shell/DaySteps.h"
#include "shell/GameInterfaceManager.h"
#include "shell/MainMenu.h"
#include "shell/TimeManager.h"

namespace Brindle {

using engine::PlayerPrefs;

REGISTER_COMPONENT(EventManager)

EventManager* EventManager::instance = nullptr;
std::vector<std::string> EventManager::logged;

// A copy made by Ensure() is already `instance` here and passes the test; only a second, different
// copy switches itself off.
void EventManager::Start() {
    if (instance && instance != this) {
        SetEnabled(false);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
}

EventManager* EventManager::Ensure() {
    if (instance) return instance;
    engine::GameObject* o = engine::GameObject::Create("EventManager");
    engine::DontDestroyOnLoad(o);
    // Set at once rather than left to Start(), so that a second call before Start() runs finds
    // this copy.
    instance = o->AddComponent<EventManager>();
    return instance;
}

void EventManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EventManager::log(const std::string& name) {
    logged.push_back(name);
    Analytic::LogEvent(name);
}

void EventManager::OnEnterMenu() {
    // Offline launches count too. With a network, launch 3 shows nothing, launches 4 and 5 the
    // news, and launch 6 the review, or the news once "GameReviewed" is set.
    const int count = PlayerPrefs::GetInt("LaunchCount", 0) + 1;
    PlayerPrefs::SetInt("LaunchCount", count);
    if (engine::Device::IsReachable() && count > 3)
        ShowCheer(count % 3 == 0 && !PlayerPrefs::HasKey("GameReviewed") ? "Review" : "News");
    log("OnEnterMenu");
}

void EventManager::ShowCheer(const std::string& mode) {
    MainMenu* menu = MainMenu::Instance();
    if (!menu || menu->transform().children().empty()) return;
    engine::GameObject* cheer = engine::Instantiate(kCheer, &menu->transform());
    if (!cheer) return;
    cheer->name = kCheer;
    cheer->transform.localScale = glm::vec3(1.0f);
    cheerMode = mode;
    if (auto* c = cheer->GetComponent<CheerInterfaceManager>()) c->SetMode(mode);
    log("ShowCheer");
}

void EventManager::OnPressNewGame() { HideCheer(); }

void EventManager::HideCheer() {
    if (engine::GameObject* cheer = engine::GameObject::Find(kCheer)) engine::World::Get().Destroy(cheer);
    log("HideCheer");
}

void EventManager::OnNewGame() {
    Hooks::RewardManager_Reset();
    Push::CancelAllLocalNotifications();
    PlayerPrefs::DeleteKey("minigame_mine_entered");
    PlayerPrefs::DeleteKey("minigame_mushroom_entered");
    log("OnNewGame");
}

void EventManager::OnShowTip() { log("OnShowTip"); }

void EventManager::OnHideTip() {
    const ProfileSlot* s = DataManager::Slot();
    if (s && !PlayerPrefs::HasKey("RemoveAd")) {
        // The eighth-day test comes first: day 24 fits both and gets its advert at once, day 9
        // gets the delayed one, day 10 none.
        if (s->Day % 8 == 0) {
            Ad::Show();  // left running: nothing waits for the answer
        } else if (s->Day % 3 == 0 && instance) {
            instance->StartCoroutine(instance->ShowAdWithDelay(), "ShowAdWithDelay");
        }
    }
    log("OnHideTip");
}

engine::Routine EventManager::ShowAdWithDelay() {
    co_await engine::WaitForSeconds(static_cast<float>(engine::Random::Range(1, 5)));
    // The ad-free product may have been bought meanwhile.
    if (!PlayerPrefs::HasKey("RemoveAd")) Ad::Show();
}

void EventManager::OnStartDay() {
    if (const ProfileSlot* s = DataManager::Slot()) {
        // On day 15 just one of the two lines acts: without a connection 15 % 5 is 0 and ShowCheer
        // is called, with one the score is posted.
        const bool connected = PlayerPrefs::HasKey("FacebookConnected");
        if (!connected && s->Day % 5 == 0) ShowCheer("Social");
        if (connected && s->Day == 15) ShareManager::PostScore(s->Fame);
        ShareManager::ReportScore(s->Fame);
    }
    log("OnStartDay");
}

// ---- the day's steps (shell/DaySteps.h) ----

namespace {
// After the night's save: the advert between days.
const engine::FillHook hideTip(DaySteps::Step("EventManager.OnHideTip"), [](const DayCall&) {
    EventManager::OnHideTip();
    return false;
});
// Once the morning's first message is up (it does not wait for the chain).
const engine::FillHook startDay(DaySteps::Step("EventManager.OnStartDay"), [](const DayCall&) {
    EventManager::OnStartDay();
    return false;
});
}  // namespace

}  // namespace Brindle
