#pragma once
// The fish pond's help panel on the farm: it comes into view when the pond is
// bought on the map unlock panel and leaves by its own close button. It is
// out of view whenever the scene starts.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class TutorialFishPondController : public engine::Behaviour {
public:
    // The scene's panel, once it woke; nullptr in a scene without one.
    static TutorialFishPondController* instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The panel at (0, 0).
    void Open();
    // The panel at (0, 10000); bound to its close button.
    void Close();
};

}  // namespace Brindle
