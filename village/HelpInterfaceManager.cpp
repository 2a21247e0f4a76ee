/*
 * Fills the help popup with a picture and a text, and settles what happens to the HUD when it
 * closes. Items arrive through the HUD's open step and SetInterface, skills through
 * SetSkillInterface, and both end in show. isPopUp carries the difference to CloseHelpInterface.
 */
#include "village/HelpInterfaceManager.h"

#include "data/ObjectLibrary.h"
#include "data/TextManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/ui/Graphic.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

namespace {

std::string withoutHelp(std::string id) {
    // The search restarts from the front after each cut, so a word formed by the joined ends goes
    // too: "HeHelplp" ends up empty.
    for (auto at = id.find("Help"); at != std::string::npos; at = id.find("Help")) id.erase(at, 4);
    return id;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

// The HUD's help button opens the popup for what the farmer holds.
static const engine::FillHook openStep(GameInterfaceManager::Step("Help", PanelOp::Open), [](GameInterfaceManager&) {
    if (HelpInterfaceManager* help = HelpInterfaceManager::Instance()) help->SetInterface(PlayerController::inHand + "Help");
});

void HelpInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("CloseHelpInterface", [this] { CloseHelpInterface(); });
}

void HelpInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HelpInterfaceManager::show(const std::string& sprite, const std::string& text) {
    // Over whatever panel it explains (the skill panel comes later among the HUD's panels).
    transform().SetAsLastSibling();
    if (auto* img = spriteImage.Get<engine::Image>(gameObject)) {
        img->sprite = engine::Sprites::Get(sprite);
        // Must follow the assignment, since the size is taken from the new sprite.
        img->SetNativeSize();
    }
    if (auto* t = labelDetail.Get<engine::Text>(gameObject)) t->text = text;
}

void HelpInterfaceManager::SetInterface(const std::string& id) {
    const std::string item = withoutHelp(id);
    // The text key differs as well as the picture: "WheatSeedHelp" looks up the text "WheatSeed",
    // while "MilkHelp" keeps "MilkHelp" as its key and uses "Milk" only for the picture.
    if (contains(id, "Seed") || contains(id, "Fertilizer") || contains(id, "Cereal"))
        show(ObjectLibrary::SeedImage(item), TextManager::GetText(item));
    else
        show(ObjectLibrary::ItemImage(item), TextManager::GetText(id));
}

void HelpInterfaceManager::SetSkillInterface(const std::string& id) {
    // The skill id serves directly as the sprite name, without a lookup in ObjectLibrary.
    show(id, TextManager::GetText(id + "Help"));
    isPopUp = true;
}

void HelpInterfaceManager::CloseHelpInterface() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    // Resetting the mark lets the next item popup bring the HUD back as usual; the panel itself is
    // closed in both cases.
    if (isPopUp) isPopUp = false;
    else if (hud) hud->ShowInterface();
    if (hud) hud->ClosePanel("Help");
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::HelpInterfaceManager, "HelpInterfaceManager")
