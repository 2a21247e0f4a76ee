#pragma once
// The HUD's booster icons: one icon per booster kind (an object named after
// the kind: "exp", "coin", "npc", "growth"), shown while a booster of that
// kind is in force. Refreshed when the HUD starts and after each use.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class SpecialItemsUIController : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> specialUIList;  // the icons, each named after its kind
    FIELDS(specialUIList)

    static SpecialItemsUIController* instance;
    std::map<std::string, engine::GameObject*> typeToUIDict;

    // Refreshes the icons of the scene's HUD; nothing without one.
    static void UpdateUI();
    // Every booster row's icon on while it is in force (days left and a
    // multiplier that counts), off otherwise; a kind without an icon is skipped.
    void UpdateShowUI();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Brindle
