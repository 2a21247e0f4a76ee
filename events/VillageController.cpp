/*
 * Decides once per visit whether the Santa appears and what he pays. Start waits a frame, has him
 * set up through Init and then fetches the remote configuration. FetchComplete acts on the result:
 * the santa switch either sends him off at once or leaves the choice to the server clock, and
 * santa_money replaces his reward. fetch_ records how far the fetch came, and a failed fetch or a
 * missing Santa ends the run early.
 */
#include "events/VillageController.h"

#include <cmath>
#include <optional>

#include "data/DataManager.h"
#include "engine/base/Numbers.h"
#include "events/SantaVillage.h"
#include "online/RemoteConfig.h"
#include "online/ServerClock.h"
#include "shell/PlayerController.h"

namespace Brindle {

REGISTER_COMPONENT(VillageController)

void VillageController::Awake() {
    _instance = this;
    // Found while he is still there to be found by path: he is sent away at once.
    santaObject.Resolve(gameObject);
}

void VillageController::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void VillageController::Start() { StartCoroutine(start(), "VillageController.Start"); }

SantaVillage* VillageController::santa() const { return santaObject.Get<SantaVillage>(gameObject); }

PlayerController* VillageController::player() const { return PlayerController::Instance(); }

engine::Routine VillageController::start() {
    // One frame first: the Santa's view and patrol have woken and listen.
    co_await engine::NextFrame();
    Init();
    SantaVillage* s = santa();
    if (!s) co_return;
    // The defaults are set before the fetch and carry the scene's own reward, so a configuration
    // without santa_money leaves the payment as it was.
    RemoteConfig::SetDefaults(engine::Json{{"santa_money", s->reward}, {"santa", true}});
    FetchData();
}

void VillageController::Init() {
    if (SantaVillage* s = santa()) s->Init();
}

void VillageController::FetchData() { StartCoroutine(fetch(), "VillageController.FetchData"); }

engine::Routine VillageController::fetch() {
    fetch_ = Fetch::Pending;
    const engine::Task<bool> fetched = RemoteConfig::Fetch(0.0);
    co_await fetched;
    FetchComplete();
}

void VillageController::FetchComplete() {
    if (!RemoteConfig::LastFetchSucceeded()) {
        fetch_ = Fetch::Failed;
        return;
    }
    fetch_ = Fetch::Ok;
    RemoteConfig::Activate();
    SantaVillage* s = santa();
    if (!s) return;
    if (RemoteConfig::GetBool("santa")) {
        // Without an event profile the stamp is 0, which a clock reading of 0 or more has already
        // passed, so he becomes active.
        const int64_t stamp = DataManager::eventProfile ? DataManager::eventProfile->santaNewYearCooldownTimeStamp : 0;
        StartCoroutine(CheckEventTimeStamp(stamp, [s] { s->Active(); }, [s](bool p) { s->Inactive(p); }),
                       "VillageController.CheckEventTimeStamp");
    } else {
        s->Inactive(false);
    }
    // Only the whole part is paid; a value no int holds keeps the reward.
    const double money = std::trunc(RemoteConfig::GetDouble("santa_money"));
    if (engine::FitsInteger<int>(money)) s->reward = static_cast<int>(money);
}

engine::Routine VillageController::CheckEventTimeStamp(int64_t timeStamp, std::function<void()> onActiveCallback,
                                                       std::function<void(bool)> onInactiveCallback) {
    const engine::Task<engine::net::HttpResponse> asked = ServerClock::Ask();
    const std::optional<int64_t> now = ServerClock::Read(co_await asked);
    if (!now) co_return;
    // The moment itself counts as over: with a stamp of 1000 a reading of 999 keeps him away,
    // while 1000 brings him in.
    if (*now < timeStamp) {
        if (onInactiveCallback) onInactiveCallback(false);
    } else if (onActiveCallback) {
        onActiveCallback();
    }
}

}  // namespace Brindle
