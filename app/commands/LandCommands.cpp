// The house's rooms and the sky: room, sky.
#include <cmath>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "farm/RenovationManager.h"
#include "farm/SkyColorControl.h"

namespace app {

using Brindle::RenovationManager;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// A null RoomInfo is what makes "bought" false, and finishTime then stays null instead of showing
// a made-up date. The other three answers come from their own queries by id, so they are filled in
// for a room not yet bought too.
Json roomJson(const std::string& id) {
    const Brindle::RoomProfileData* info = RenovationManager::RoomInfo(id);
    Json finish = nullptr;
    if (info)
        finish = Json{{"day", info->finishTime.day}, {"season", info->finishTime.season},
                      {"year", info->finishTime.year}};
    return Json{{"id", id},
                {"bought", info != nullptr},
                {"finished", RenovationManager::IsRoomFinish(id)},
                {"finishTime", finish},
                {"canBuy", RenovationManager::IsCanBuyRoom(id)},
                {"enoughWood", RenovationManager::IsHadEnoughWood(id)}};
}

// Widens to double before scaling, so the reply prints short decimals: 0.1f comes out as 0.1, not
// 0.10000000149.
double round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

}  // namespace

void AddLandCommands(engine::harness::CommandTable& t) {
    t.Add("room",
          "room ID | room buy ID: a room of the house (bought, finished, its finish date, whether it can be bought "
          "and the wood is there); buy: the tool shop's confirm without the money (nothing when refused)",
          [](Context& c) {
              // Needs two words, so a lone "buy" is taken as a room ID and goes through the
              // IsRoomData check.
              const bool buy = c.words.size() == 2 && c.words[0] == "buy";
              if (!(c.words.size() == 1 || buy)) return Result::Fail("usage: room ID | room buy ID");
              if (!Brindle::DataManager::Slot()) return Result::Fail("the registry has not started");
              const std::string id = c.words.back();
              if (!RenovationManager::IsRoomData(id)) return Result::Fail("room: no room '" + id + "'");
              // A refusal is no error here: the reply is built either way, and the caller sees
              // from "bought" whether the purchase went through.
              if (buy && RenovationManager::IsCanBuyRoom(id)) RenovationManager::BuyRoom(id);
              return Result::Value(roomJson(id));
          });
    t.Add("sky",
          "sky [KEY]: the sky overlay's band and tint ({\"band\", \"color\"}), or that member; null without an "
          "overlay",
          [](Context& c) {
              if (c.words.size() > 1 || (c.words.size() == 1 && c.words[0] != "band" && c.words[0] != "color"))
                  return Result::Fail("usage: sky [band | color]");
              // Takes the first live, active object that carries the control and ignores later
              // ones.
              for (const auto& obj : engine::World::Get().objects()) {
                  auto* o = obj->alive() && obj->activeInHierarchy() ? obj->GetComponent<Brindle::SkyColorControl>()
                                                                      : nullptr;
                  if (!o) continue;
                  auto* overlay = o->GetComponent<engine::ScreenPicture>();
                  // Without a picture on the same object the tint reads as opaque white, [1, 1, 1,
                  // 1].
                  const glm::vec4 tint = overlay ? overlay->color : glm::vec4(1.0f);
                  Json out{{"band", o->color},
                           {"color", Json::array({round3(tint.r), round3(tint.g), round3(tint.b), round3(tint.a)})}};
                  // The key was checked on entry, so this index meets one of the two members just
                  // built.
                  return Result::Value(c.words.empty() ? out : out[c.words[0]]);
              }
              return Result::Value(nullptr);
          });
}

}  // namespace app
