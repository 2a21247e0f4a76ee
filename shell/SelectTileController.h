#pragma once
// The log in front of the farmer, set by his sensing and read by the axe's
// verb: one per scene with logs.
#include <memory>

#include "data/kit/Singleton.h"
#include "engine/core/Object.h"

namespace Brindle {

class SelectTileController : public Singleton<SelectTileController> {
public:
    engine::GameObject* TargetTileObj() const;
    void SetSelectTarget(engine::GameObject* target);

private:
    std::weak_ptr<engine::GameObject> targetTileObj_;
};

}  // namespace Brindle
