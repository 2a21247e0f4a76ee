#include "events/LetterManager.h"

#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(LetterManager)

namespace {
void placeY(const engine::ObjectRef& ref, const engine::GameObject* from, float y) {
    if (engine::GameObject* o = ref.Resolve(from))
        if (auto* r = engine::RectTransform::Of(o)) UIExtensions::SetAnchoredPositionY(*r, y);
}
}  // namespace

void LetterManager::Awake() {
    RegisterMethod("CloseLetter", [this] { CloseLetter(); });
}

void LetterManager::Start() { instance = this; }

void LetterManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LetterManager::ReadLetterInSocial(const std::string& id, const std::string& sender) {
    if (auto* t = label.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(id);
    const std::string closing = sender.find("Tida") != std::string::npos ? "Tida" : sender;
    shownId = id;
    shownClosingKey = closing + "_EndLetter";
    if (auto* t = labelEnd.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(closing + "_EndLetter");
    if (auto* picture = img.Get<engine::Image>(gameObject)) {
        picture->sprite = engine::Sprites::Get((sender.find("Shop") != std::string::npos ? "Shop_" : "NPC_") + sender);
        picture->SetNativeSize();
    }
}

void LetterManager::ReadLetter(const std::string& id, const std::string& sender) {
    ReadLetterInSocial(id, sender);
    if (engine::GameObject* picture = img.Resolve(gameObject))
        picture->transform.localScale = glm::vec3(kLetterScale, kLetterScale, 1.0f);
    placeY(panelMailBox, gameObject, GameInterfaceManager::kParked);
    placeY(panelLetter, gameObject, 0.0f);
}

void LetterManager::CloseLetter() {
    placeY(panelMailBox, gameObject, 0.0f);
    placeY(panelLetter, gameObject, GameInterfaceManager::kParked);
}

bool LetterManager::IsReading() const {
    engine::GameObject* o = panelLetter.Resolve(gameObject);
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    return r && r->anchoredPosition.y == 0.0f;
}

}  // namespace Brindle
