/*
 * Shows and hides the panel by moving it; neither move switches the object off, so its registered
 * methods and instance stay in place. Awake registers the panel before Start parks it.
 */
#include "village/TutorialFishPondController.h"

#include "engine/ui/RectTransform.h"

namespace Brindle {

REGISTER_COMPONENT(TutorialFishPondController)

TutorialFishPondController* TutorialFishPondController::instance = nullptr;

namespace {
void place(engine::GameObject* o, float y) {
    if (auto* r = engine::RectTransform::Of(o)) r->anchoredPosition = {0.0f, y};
}
}  // namespace

void TutorialFishPondController::Awake() {
    instance = this;
    RegisterMethod("Open", [this] { Open(); });
    RegisterMethod("Close", [this] { Close(); });
}

void TutorialFishPondController::Start() { Close(); }

void TutorialFishPondController::OnDestroy() {
    // A panel that has since replaced this one stays registered.
    if (instance == this) instance = nullptr;
}

void TutorialFishPondController::Open() { place(gameObject, 0.0f); }
void TutorialFishPondController::Close() { place(gameObject, 10000.0f); }

}  // namespace Brindle
