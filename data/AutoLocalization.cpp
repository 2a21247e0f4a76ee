#include "data/AutoLocalization.h"

#include "data/TextManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace Brindle {

void AutoLocalization::Start() { text = GetComponent<engine::Text>(); }

void AutoLocalization::Update() {
    // A label without a key stays as the scene wrote it.
    if (!text || descriptionName.empty()) return;
    // Every label of the interface asks every frame: the table's rows do not
    // change while it is loaded, so a key asked again in the same language is
    // the text found before. A missing key is asked anew, so it is reported
    // as ever.
    const auto& table = TextManager::allText;
    if (table.empty() || descriptionName != shownKey_ || TextManager::currentLang != shownLang_ ||
        table.size() != shownTableSize_) {
        if (table.empty() || !TextManager::HasKey(descriptionName)) {
            shownKey_.clear();
            text->text = TextManager::GetText(descriptionName);
            return;
        }
        shown_ = TextManager::GetText(descriptionName);
        shownKey_ = descriptionName;
        shownLang_ = TextManager::currentLang;
        shownTableSize_ = table.size();
    }
    if (text->text != shown_) text->text = shown_;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::AutoLocalization, "AutoLocalization")
