#pragma once
// Firewood: the logs that stand in the world give 5 wood each, once a game
// day. FirewoodManager keeps one row per log ever seen (FirewoodProfile), by
// the log's id; a chopped log is "chopped" until the first check on another
// date, which makes it "active" again. A log in a scene is a FirewoodScript
// (tagged "FirewoodTile"); the log the farmer faces is the scene's
// SelectTileController target (shell/SelectTileController.h); the wood shed shows the stock.
#include <string>
#include <unordered_map>

#include "data/records/FarmWorldProfiles.h"
#include "engine/anim/Animator.h"
#include "engine/core/ClassState.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/Reflect.h"

namespace Brindle {

class FirewoodManager {
public:
    static inline int woodPerFirewood = 5;

    // Whether the log can be chopped today; a new date makes it "active" again.
    static bool CheckIsActive(const std::string& id);
    // The row turns "chopped" and the wood goes into the stock.
    static void Chopped(const std::string& id);
    // The log's row; a new "active" row dated today for an id not seen before.
    // The reference holds until the next new row.
    static FirewoodData& GetDataById(const std::string& id);

private:
    // id -> position in FirewoodProfile.firewoodList. Checked against the list
    // at every use and rebuilt when it no longer matches (a reset or a reloaded save).
    static inline std::unordered_map<std::string, size_t> idToFirewoodDataDict;
    static inline const engine::ClassState resetDict{"FirewoodManager", idToFirewoodDataDict, woodPerFirewood};
    static FirewoodData* find(const std::string& id);
};

// A log in a scene.
class FirewoodScript : public engine::Behaviour {
public:
    std::string id;  // unique over all scenes: scene name + "_" + the log's name
    FIELDS(id)

    engine::Animator* anim = nullptr;

    void Start() override;
    // The chop: the log's "chop" animation, the wood, and the log gone 0.5 s later.
    void Chop();
    engine::Routine ChopRoutine();
};

// The wood shed: the stock in the message box.
class WoodShedController : public engine::Behaviour {
public:
    static inline const std::string woodShedShow = "WoodShedShow";
    static inline const std::string dialogId = "showWoodAmount";
    static void OnClickWoodShed();
};

}  // namespace Brindle
