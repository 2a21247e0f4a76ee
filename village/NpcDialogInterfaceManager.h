#pragma once
// The talk panel of every gameplay scene: a portrait, a name, a text and its
// buttons. Its forms: a villager's talk or thanks (hearts, and the gift a
// close friend gives back on the next close), the wizard's time-machine
// offer, the village Santa's reward, Tida, a sign, the farm chest, and a
// shop keeper's greeting (whose close opens the shop's screen).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class NpcControl;

class NpcDialogInterfaceManager : public engine::Behaviour {
public:
    // ---- the talk panel's calls up into the events and the bank (engine/core/Hook.h) ----
    struct Hooks {
        // The village Santa's reward on his object (0 without one) and his payment.
        static inline engine::Hook<int(engine::GameObject*)> SantaVillage_reward{"SantaVillage.reward"};
        static inline engine::Hook<void(engine::GameObject*)> SantaVillage_AddMoney{"SantaVillage.AddMoney"};
        // The special popup: id, reward, its OK action.
        static inline engine::Hook<void(const std::string&, int, std::function<void()>)> SpecialDialogPopup_Open{
            "SpecialDialogPopup.Open"};
        // The banker's greeting below fame 100 closes the scene's bank; false without one.
        static inline engine::Hook<bool()> BankManager_CloseBank{"BankManager.CloseBank"};
    };

    // ---- set in the layout ----
    engine::ObjectRef panelNpcDialog;  // y 0 and on when shown, y 10000 and off when hidden
    engine::ObjectRef dialogLabel, npcImage, relationLevel, nameLabel;
    engine::ObjectRef normalButton, normalButtonLabel, wizardOkButton, specialButton, specialButtonText;
    FIELDS(panelNpcDialog, dialogLabel, npcImage, relationLevel, nameLabel, normalButton, normalButtonLabel,
           wizardOkButton, specialButton, specialButtonText)

    // ---- the panel's state ----
    NpcControl* npcCon = nullptr;  // the villager on the panel; none for signs, chests and keepers
    bool isGive = false;           // a give-back follows the next close
    std::string npcId;
    int npcPoint = 0;
    bool isShop = false;
    std::string shopName;
    bool isSign = false;
    // Listeners run once when the panel closes.
    std::vector<std::function<void()>> hideDialogueCallback;

    static inline NpcDialogInterfaceManager* instance = nullptr;
    static NpcDialogInterfaceManager* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    // A villager talks or thanks: portrait "NPC_" + id, hearts "heart" + hearts,
    // name id + "Name", one "OK". With giveItem and 4 hearts or more, the
    // villager's item is given back on the next close.
    void ShowDialog(const std::string& text, int hearts, const std::string& id, NpcControl* villager, bool giveItem);
    // The wizard's offer: "Cancel" and the wizard's OK.
    void ShowDialogWizard(const std::string& text, NpcControl* villager);
    // The village Santa: only the special button, "Claim".
    void ShowSantaDialog(const std::string& text, NpcControl* villager);
    void ShowDialogTida(const std::string& text, NpcControl* villager);
    // The farm chest's text; the callback runs once when the panel closes.
    void ShowChestDialog(const std::string& text, std::function<void()> callback);
    // A shop keeper greets: portrait "Shop_" + id (off when the picture is
    // missing), name id + "Name", one "OK"; the HUD slides out.
    void ShowDialog(const std::string& text, const std::string& shopId);
    // A sign's text.
    void ShowSignDialog(const std::string& text, const std::string& signName);
    // The normal button: a sign brings the HUD back; a keeper's close opens the
    // shop's screen; a pending give-back puts the villager's gift in the hand.
    void HideDialog();
    // The wizard's OK: the time machine, then the panel closes.
    void AcceptWizardTimeMachine();
    // The special button: Santa's reward popup (only for Santa).
    void ClickSpecialButton();

    // ---- what is on screen (the harness reads it) ----
    bool IsShown() const;
    std::string ShownText() const;
    // The form on the panel: "villager", "wizard", "santa", "tida", "sign",
    // "chest", "shop", or "" while hidden.
    const std::string& Kind() const { return kind_; }
    // The text key shown ("" when the text came without one).
    const std::string& ShownKey() const { return key_; }
    void SetShownKey(const std::string& key) { key_ = key; }

private:
    void show();
    void hide();
    void setupButton(bool wizard);
    void setText(const std::string& text);
    void portrait(const std::string& sprite, bool hideWhenMissing);
    void hidePicture(const engine::ObjectRef& ref);
    void setName(const std::string& key);
    void closeVillager();

    std::string kind_;
    std::string key_;
};

}  // namespace Brindle
