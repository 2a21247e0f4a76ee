// The park's seasonal events: park-event, park-hit (and park-wait event, in
// ParkCommands.cpp, through ParkEventState).
//
// park-event's frame is built from one function per member; each event adds
// its own member function and its line in ParkEventState.
#include <cmath>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "economy/MoneyManager.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "park/GhostController.h"
#include "park/NetworkController.h"
#include "park/ParkPlayerController.h"
#include "park/ParkSceneDataManager.h"
#include "park/SantaController.h"
#include "park/SantaSyncScript.h"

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

// ---- the Christmas Santa and the Halloween ghosts ----

// null without a Santa in the scene; "point" is the name of the point he walks to or rests at.
Json santaMember() {
    Brindle::SantaSyncScript* sync = Brindle::SantaSyncScript::Instance();
    Brindle::SantaController* santa = sync ? sync->santa() : nullptr;
    if (!santa) return nullptr;
    engine::Transform* point = santa->currentPoint();
    return Json{{"position", vec3(santa->transform().position())},
                {"state", Brindle::SantaController::StateName(santa->state)},
                {"point", point ? Json(point->gameObject->name) : Json(nullptr)},
                {"mine", sync->IsMine()},
                {"saving", sync->isSaving}};
}

Json ghostsMember() {
    Json all = Json::array();
    for (Brindle::GhostController* g : engine::FindObjectsOfType<Brindle::GhostController>())
        all.push_back({{"name", g->gameObject->name},
                       {"type", Brindle::GhostController::TypeName(g->ghostType)},
                       {"state", Brindle::GhostController::StateName(g->state)},
                       {"position", vec3(g->transform().position())}});
    return all;
}

}  // namespace

Json ParkEventState() {
    Json s = Json::object();
    s["form"] = formMember();
    s["isMainServer"] = isMainServerMember();
    s["santa"] = santaMember();
    s["ghosts"] = ghostsMember();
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
