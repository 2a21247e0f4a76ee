// The park's seasonal events: park-event, park-hit (and park-wait event, in
// ParkCommands.cpp, through ParkEventState).
//
// park-event's frame is built from one function per member; each event adds
// its own member function and its line in ParkEventState.
#include <cmath>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "economy/MoneyManager.h"
#include "engine/harness/Script.h"
#include "park/NetworkController.h"
#include "park/ParkChineseNewYearManager.h"
#include "park/ParkChineseNewYearPlayerEventController.h"
#include "park/ParkPlayerController.h"
#include "park/ParkSceneDataManager.h"

namespace app {

using Brindle::ParkPlayerController;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

double round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
[[maybe_unused]] Json vec3(const glm::vec3& v) { return Json::array({round2(v.x), round2(v.y), round2(v.z)}); }

// ---- the frame's common members ----

Json formMember() { return Brindle::ParkSceneDataManager::EventForm(); }

Json isMainServerMember() { return Brindle::NetworkController::IsMainServer(); }

Json eventCoinMember() {
    const Brindle::AvatarParkProfile* p = Brindle::DataManager::avatarParkProfile;
    return p ? Json(p->EventCoin) : Json(nullptr);
}

Json moneyMember() { return Brindle::MoneyManager::Money(); }

// Whether the local avatar reads taps; null without one.
Json inputMember() {
    ParkPlayerController* p = ParkPlayerController::Instance();
    return p ? Json(p->isEnable) : Json(nullptr);
}

// ---- the New Year villager ----

// null without the New Year form's manager in the scene.
Json villagerMember() {
    auto* m = Brindle::ParkChineseNewYearManager::Instance();
    if (!m) return nullptr;
    engine::GameObject* v = m->villager();
    Json cooldown = nullptr;
    if (ParkPlayerController* p = ParkPlayerController::Instance())
        if (auto* gift = p->gameObject->GetComponent<Brindle::ParkChineseNewYearPlayerEventController>())
            cooldown = gift->GetSec();
    return {{"answered", m->answered()}, {"shown", v && v->activeInHierarchy()}, {"cooldown", cooldown}};
}

}  // namespace

Json ParkEventState() {
    Json s = Json::object();
    s["form"] = formMember();
    s["isMainServer"] = isMainServerMember();
    s["villager"] = villagerMember();
    s["eventCoin"] = eventCoinMember();
    s["money"] = moneyMember();
    s["input"] = inputMember();
    return s;
}

const Json* ParkEventMember(const Json& state, const std::string& path) {
    const Json* at = &state;
    size_t from = 0;
    while (true) {
        const size_t dot = path.find('.', from);
        const std::string key = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        if (key.empty()) return nullptr;
        if (at->is_object()) {
            auto it = at->find(key);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array() && key.find_first_not_of("0123456789") == std::string::npos && key.size() < 6) {
            const size_t i = std::stoul(key);
            if (i >= at->size()) return nullptr;
            at = &(*at)[i];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) return at;
        from = dot + 1;
    }
}

void AddParkEventCommands(engine::harness::CommandTable& t) {
    t.Add("park-event",
          "park-event: the seasonal event's state {\"form\", \"isMainServer\", \"groups\", \"eventCoin\", \"money\", "
          "\"input\", ...}",
          [](Context& c) {
              if (!c.args.empty()) return Result::Fail("usage: park-event");
              return Result::Value(ParkEventState());
          });
}

}  // namespace app
