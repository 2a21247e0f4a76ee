#pragma once
// Shows a villager together with a locked area: follows the area's notice
// board (NoticeWarpPoint's announcement) and switches the villager on or
// off with the area's gate. Only the loaded scene's unlockers listen.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class NPCUnlocker : public engine::Behaviour {
public:
    engine::ObjectRef npcObject;
    std::string npcID;  // the notice's area id
    FIELDS(npcObject, npcID)

    void Awake() override;
    void OnDestroy() override;
    void ChangeNPCState(const std::string& id, bool open);

private:
    int handle_ = 0;
};

}  // namespace Brindle
