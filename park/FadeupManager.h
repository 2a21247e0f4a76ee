#pragma once
// The scene's pop-up effect (FadeupController), one for the scene.
#include <vector>

#include "data/kit/Singleton.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class FadeupController;

class FadeupManager : public Singleton<FadeupManager> {
public:
    engine::ObjectRef fadeupCtrl;
    FIELDS(fadeupCtrl)
    std::vector<FadeupController*> fadeupCtrlList;
    void Active(engine::GameObject* target);
};

}  // namespace Brindle
