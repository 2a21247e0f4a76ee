#include "data/AutoLocalization.h"

#include "data/TextManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace Brindle {

void AutoLocalization::Start() { text = GetComponent<engine::Text>(); }

void AutoLocalization::Update() {
    // A label without a key stays as the scene wrote it.
    if (!text || descriptionName.empty()) return;
    text->text = TextManager::GetText(descriptionName);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::AutoLocalization, "AutoLocalization")
