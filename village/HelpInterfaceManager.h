#pragma once
// The help popup: a picture and a text for the item in the farmer's hand (the
// HUD's help button, the "Help" panel of the panel table) or for a skill (the
// skill panel's detail button, over the skill panel).
#include <string>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class HelpInterfaceManager : public engine::Behaviour {
public:
    // ---- set in the layout ----
    engine::ObjectRef spriteImage;  // Image
    engine::ObjectRef labelDetail;  // Text
    FIELDS(spriteImage, labelDetail)

    // Opened over another panel (the skill panel): closing leaves play paused.
    bool isPopUp = false;

    static HelpInterfaceManager* Instance() { return instance; }

    // For an item: id is the item id followed by "Help". Seeds, fertilizer and
    // cereal show the seed's picture and the text of the id without "Help";
    // anything else the item's picture and the text of the whole id.
    void SetInterface(const std::string& id);
    // For a skill: its sprite, the text of id + "Help"; marks the popup as over the skill panel.
    void SetSkillInterface(const std::string& id);
    // The close button: over the skill panel play stays paused, otherwise it
    // resumes; then the popup is parked and switched off.
    void CloseHelpInterface();

    void Awake() override;
    void OnDestroy() override;

private:
    void show(const std::string& sprite, const std::string& text);
    static inline HelpInterfaceManager* instance = nullptr;
};

}  // namespace Brindle
