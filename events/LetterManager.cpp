/*
 * Fills the letter reader from a letter id and a sender name, and offers itself through Instance()
 * from Start until OnDestroy.
 */
#include "events/LetterManager.h"

#include "data/TextManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Brindle {

REGISTER_COMPONENT(LetterManager)

void LetterManager::Start() { instance = this; }

void LetterManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LetterManager::ReadLetterInSocial(const std::string& id, const std::string& sender) {
    if (auto* t = label.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(id);
    // Senders containing "Tida" share one closing key, while the picture below uses the full name.
    const std::string closing = sender.find("Tida") != std::string::npos ? "Tida" : sender;
    if (auto* t = labelEnd.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(closing + "_EndLetter");
    if (auto* picture = img.Get<engine::Image>(gameObject)) {
        picture->sprite = engine::Sprites::Get((sender.find("Shop") != std::string::npos ? "Shop_" : "NPC_") + sender);
        // Comes after the sprite is set, since the native size is the sprite's.
        picture->SetNativeSize();
    }
}

}  // namespace Brindle
