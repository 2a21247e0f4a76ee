#pragma once
// The letter reader: a letter's text, its sender's picture and closing line.
// The social screen shows its two letters in it.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class LetterManager : public engine::Behaviour {
public:
    static LetterManager* Instance() { return instance; }

    engine::ObjectRef panelMailBox;
    engine::ObjectRef panelLetter;
    engine::ObjectRef img = "Picture";
    engine::ObjectRef label = "Text";
    engine::ObjectRef labelEnd = "End";
    FIELDS(panelMailBox, panelLetter, img, label, labelEnd)

    // The text of id; the closing line of ("Tida" when the sender holds
    // "Tida", else the sender) + "_EndLetter"; the picture "Shop_" + sender
    // for a shop, else "NPC_" + sender, at its native size. No panel moves.
    void ReadLetterInSocial(const std::string& id, const std::string& sender);

    void Start() override;
    void OnDestroy() override;

private:
    static inline LetterManager* instance = nullptr;
};

}  // namespace Brindle
