#pragma once
// The talk panel of every gameplay scene: a portrait, a name, a text and its
// buttons. So far its shop-keeper form (a shop's greeting, whose close opens
// the shop's screen) and its sign form; the villagers' forms (talk, thanks,
// the give-back, the wizard, Santa, the chest) join it with the villagers.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class NpcDialogInterfaceManager : public engine::Behaviour {
public:
    // ---- set in the layout ----
    engine::ObjectRef panelNpcDialog;  // y 0 and on when shown, y 10000 and off when hidden
    engine::ObjectRef dialogLabel, npcImage, relationLevel, nameLabel;
    engine::ObjectRef normalButton, normalButtonLabel, wizardOkButton, specialButton, specialButtonText;
    FIELDS(panelNpcDialog, dialogLabel, npcImage, relationLevel, nameLabel, normalButton, normalButtonLabel,
           wizardOkButton, specialButton, specialButtonText)

    // ---- the panel's state ----
    bool isShop = false;
    std::string shopName;
    bool isSign = false;
    // Listeners run once when the panel closes.
    std::vector<std::function<void()>> hideDialogueCallback;

    static inline NpcDialogInterfaceManager* instance = nullptr;
    static NpcDialogInterfaceManager* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    // A shop keeper greets: portrait "Shop_" + id (off when the picture is
    // missing), name id + "Name", one "OK"; the HUD slides out.
    void ShowDialog(const std::string& text, const std::string& shopId);
    // A sign's text.
    void ShowSignDialog(const std::string& text, const std::string& signName);
    // The normal button: a sign brings the HUD back; a keeper's close opens the shop's screen.
    void HideDialog();

    // ---- what is on screen (the harness reads it) ----
    bool IsShown() const;
    std::string ShownText() const;

private:
    void show();
    void hide();
    void setupButton(bool wizard);
};

}  // namespace Brindle
