/*
 * Fills and closes one panel shared by several kinds of talk. Each form's show method writes the
 * widgets, sets npcCon, key_ and kind_, and calls show. What a close does is decided in HideDialog
 * by the flags isSign, isShop and isGive, tested in that order, with closeVillager as the last
 * case. Widgets are looked up at each use and skipped when absent. Since the forms share them, a
 * form has to set again whatever another may have switched off or made transparent.
 */
#include "village/NpcDialogInterfaceManager.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "village/NpcControl.h"
#include "village/NpcManager.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(NpcDialogInterfaceManager)


namespace {
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }

// What closing a keeper's greeting opens: the HUD's operation of each shop's screen.
struct KeeperRow {
    const char* shop;
    const char* open;
};
// The second name is passed to the HUD's Call when the greeting closes. A keeper without a row
// gets the default interface; BankShop needs none, as HideDialog settles it by fame before
// searching here.
constexpr KeeperRow kKeepers[] = {
    {"ShopTools", "ShowShopTools"},         {"ShopGifts", "ShowShopGifts"},
    {"ShopSeeds", "ShowShopSeeds"},         {"ShopCooperative", "ShowCooperativeInterface"},
    {"ShopFactory", "ShowFactoryInterface"},        {"ShopAnimal", "ShowShopAnimal"},
    {"ShopMedicine", "ShowShopMedicine"},   {"ShopMiniGame", "ShowShopMiniGame"},
    {"ShopHouseOfLuck", "ShowShopHouseOfLuck"}, {"FoodShop", "ShowShopFood"},
    {"Market", "ShowMarket"},               {"SpecialItemsShop", "ShowSpecialItemsShop"},
    {"ActiveMineShop", "ShowActiveMineItemShop"},
};
constexpr int kBankFame = 100;
}  // namespace

void NpcDialogInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("HideDialog", [this] { HideDialog(); });
    RegisterMethod("AcceptWizardTimeMachine", [this] { AcceptWizardTimeMachine(); });
    RegisterMethod("ClickSpecialButton", [this] { ClickSpecialButton(); });
}

void NpcDialogInterfaceManager::OnDestroy() {
    // A panel that woke later may already have taken the pointer, so only its current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

void NpcDialogInterfaceManager::show() {
    if (engine::GameObject* p = panelNpcDialog.Resolve(gameObject)) {
        p->SetActive(true);
        if (auto* r = engine::RectTransform::Of(p)) UIExtensions::SetAnchoredPositionY(*r, 0.0f);
    }
}

void NpcDialogInterfaceManager::hide() {
    if (engine::GameObject* p = panelNpcDialog.Resolve(gameObject)) {
        if (auto* r = engine::RectTransform::Of(p)) UIExtensions::SetAnchoredPositionY(*r, GameInterfaceManager::kParked);
        p->SetActive(false);
    }
}

// Santa's form leaves the normal button off and the special one on, so both are put back here for
// the forms that call this. The normal button reads Cancel beside the wizard's OK, and OK when it
// stands alone.
void NpcDialogInterfaceManager::setupButton(bool wizard) {
    if (engine::GameObject* b = normalButton.Resolve(gameObject)) b->SetActive(true);
    if (engine::GameObject* b = specialButton.Resolve(gameObject)) b->SetActive(false);
    if (engine::GameObject* b = wizardOkButton.Resolve(gameObject)) b->SetActive(wizard);
    if (auto* t = normalButtonLabel.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(wizard ? "Cancel" : "OK");
}

void NpcDialogInterfaceManager::setText(const std::string& text) {
    if (auto* t = dialogLabel.Get<engine::Text>(gameObject)) t->text = text;
}

// A picture counts as missing when it is null or of kind placeholder, and the sprite is then
// dropped. With hideWhenMissing the image also turns transparent; without it the image stays
// opaque with no sprite.
void NpcDialogInterfaceManager::portrait(const std::string& sprite, bool hideWhenMissing) {
    engine::GameObject* o = npcImage.Resolve(gameObject);
    auto* img = o ? o->GetComponent<engine::Image>() : nullptr;
    if (!img) return;
    engine::SpritePtr picture = engine::Sprites::Get(sprite);
    const bool has = picture && std::string(picture->kind()) != "placeholder";
    // A keeper without a picture switches this object off, so it has to come back on for the next
    // portrait.
    o->SetActive(true);
    img->sprite = has ? picture : nullptr;
    img->color.a = has || !hideWhenMissing ? 1.0f : 0.0f;
}

void NpcDialogInterfaceManager::hidePicture(const engine::ObjectRef& ref) {
    // The object itself stays active; a later form brings the picture back by setting alpha to 1.
    if (auto* img = ref.Get<engine::Image>(gameObject)) img->color.a = 0.0f;
}

void NpcDialogInterfaceManager::setName(const std::string& key) {
    if (auto* t = nameLabel.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(key);
}

void NpcDialogInterfaceManager::ShowDialog(const std::string& text, int hearts, const std::string& id,
                                           NpcControl* villager, bool giveItem) {
    setText(text);
    portrait("NPC_" + id, false);
    if (auto* img = relationLevel.Get<engine::Image>(gameObject)) {
        img->sprite = engine::Sprites::Get("heart" + std::to_string(hearts));
        // The other forms leave the hearts transparent.
        img->color.a = 1.0f;
    }
    setName(id + "Name");
    setupButton(false);
    npcCon = villager;
    key_.clear();
    kind_ = "villager";
    if (giveItem) {
        // Kept for the next close, where HideDialog picks the give-back text and item by them.
        // With 4 hearts a gift is due; with 3 it is not, and that close simply ends the talk.
        npcId = id;
        npcPoint = hearts;
        isGive = hearts >= 4;
        if (isGive && villager) villager->GiveItem();
    }
    show();
}

void NpcDialogInterfaceManager::ShowDialogWizard(const std::string& text, NpcControl* villager) {
    setText(text);
    portrait("NPC_Wizard", false);
    hidePicture(relationLevel);
    setName("WizardName");
    setupButton(true);
    npcCon = villager;
    key_.clear();
    kind_ = "wizard";
    show();
}

void NpcDialogInterfaceManager::ShowSantaDialog(const std::string& text, NpcControl* villager) {
    setText(text);
    portrait("NPC_Santa", true);
    hidePicture(relationLevel);
    setName("SantaName");
    if (engine::GameObject* b = normalButton.Resolve(gameObject)) b->SetActive(false);
    if (engine::GameObject* b = wizardOkButton.Resolve(gameObject)) b->SetActive(false);
    if (engine::GameObject* b = specialButton.Resolve(gameObject)) b->SetActive(true);
    if (auto* t = specialButtonText.Get<engine::Text>(gameObject)) t->text = TextManager::GetText("Claim");
    npcCon = villager;
    key_.clear();
    kind_ = "santa";
    show();
}

void NpcDialogInterfaceManager::ShowDialogTida(const std::string& text, NpcControl* villager) {
    setText(text);
    portrait("NPC_Tida", false);
    hidePicture(relationLevel);
    setName("TidaName");
    setupButton(false);
    npcCon = villager;
    key_.clear();
    kind_ = "tida";
    show();
}

void NpcDialogInterfaceManager::ShowChestDialog(const std::string& text, std::function<void()> callback) {
    setText(text);
    hidePicture(npcImage);
    hidePicture(relationLevel);
    setName("ChestName");
    setupButton(false);
    npcCon = nullptr;
    key_.clear();
    kind_ = "chest";
    // Queued, not run: HideDialog calls it at the next close that is not a sign's.
    if (callback) hideDialogueCallback.push_back(std::move(callback));
    show();
}

void NpcDialogInterfaceManager::ShowDialog(const std::string& text, const std::string& shopId) {
    if (auto* t = dialogLabel.Get<engine::Text>(gameObject)) t->text = text;
    if (engine::GameObject* portrait = npcImage.Resolve(gameObject)) {
        engine::SpritePtr sprite = engine::Sprites::Get("Shop_" + shopId);
        const bool has = sprite && std::string(sprite->kind()) != "placeholder";
        portrait->SetActive(has);
        if (auto* img = portrait->GetComponent<engine::Image>()) {
            img->sprite = sprite;
            img->color.a = 1.0f;
        }
    }
    if (auto* img = relationLevel.Get<engine::Image>(gameObject)) img->color.a = 0.0f;
    if (auto* t = nameLabel.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(shopId + "Name");
    setupButton(false);
    // The greeting opens nothing itself; the flag and the id tell HideDialog which screen to open
    // on the close.
    isShop = true;
    shopName = shopId;
    npcCon = nullptr;
    key_.clear();
    kind_ = "shop";
    show();
    if (GameInterfaceManager* h = hud()) h->HideInterface();
}

void NpcDialogInterfaceManager::ShowSignDialog(const std::string& text, const std::string& signName) {
    if (auto* t = dialogLabel.Get<engine::Text>(gameObject)) t->text = text;
    if (auto* img = npcImage.Get<engine::Image>(gameObject)) img->color.a = 0.0f;
    if (auto* img = relationLevel.Get<engine::Image>(gameObject)) img->color.a = 0.0f;
    if (auto* t = nameLabel.Get<engine::Text>(gameObject)) t->text = TextManager::GetText("SignName");
    setupButton(false);
    isSign = true;
    npcCon = nullptr;
    // A sign comes without a text key, so ShownKey gives its name instead.
    key_ = signName;
    kind_ = "sign";
    show();
    if (GameInterfaceManager* h = hud()) h->HideInterface();
}

void NpcDialogInterfaceManager::HideDialog() {
    if (isSign) {
        hide();
        if (GameInterfaceManager* h = hud()) h->ShowInterface();
        isSign = false;
        kind_.clear();
        return;
    }
    // Taken out of the member before any of them runs: a listener that adds another one fills a
    // fresh queue for a later close instead of changing the vector being walked.
    auto callbacks = std::move(hideDialogueCallback);
    hideDialogueCallback.clear();
    for (auto& c : callbacks)
        if (c) c();
    if (isShop) {
        hide();
        kind_.clear();
        // Copied because shopName is cleared next. The shop state is down before the HUD is
        // called, so a panel shown from there does not meet this keeper's leftovers.
        const std::string shop = shopName;
        isShop = false;
        shopName.clear();
        GameInterfaceManager* h = hud();
        if (shop == "BankShop") {
            // Fame 100 opens the bank, 99 does not. Below the limit, or without a profile slot,
            // the scene's bank is asked to close, and the default interface comes back only if the
            // hook returns false.
            const ProfileSlot* s = DataManager::Slot();
            if (s && s->Fame >= kBankFame) {
                if (h) h->Call("ShowBank");
            } else if (!Hooks::BankManager_CloseBank() && h) {
                h->ShowDefaultInterface();
            }
            return;
        }
        for (const KeeperRow& k : kKeepers)
            if (shop == k.shop) {
                if (h) h->Call(k.open);
                return;
            }
        if (h) h->ShowDefaultInterface();
        return;
    }
    if (isGive) {
        // Lowered first, so that the next close ends the talk instead of giving again. The panel
        // stays up with the give text, and npcPoint still holds the hearts shown with the thanks.
        isGive = false;
        const std::string key = NpcManager::GiveKey(npcId);
        ShowDialog(NpcManager::TextOrNull(key), npcPoint, npcId, npcCon, false);
        // Has to follow ShowDialog, which clears key_.
        key_ = key;
        // The gift goes into the hand, as a harvest does: the bag button offers to keep it.
        const std::string item = NpcManager::GetNpcItem(npcId);
        // The live hand and the profile slot's copy are written together, so that both name the
        // gift.
        PlayerController::inHand = item;
        if (ProfileSlot* s = DataManager::Slot()) s->InHand = item;
        PlayerAnimation::ShowItemsIgnoreTimeScale();
        PlayerController::ShowItemOnHead();
        if (GameInterfaceManager* h = hud())
            h->ChangeIconActionDontRemember("Hand", PlayerController::BagHasRoom() ? "GetItem" : "FullBasket");
        return;
    }
    closeVillager();
}

void NpcDialogInterfaceManager::closeVillager() {
    hide();
    // A chest's close comes this way too, with no villager and so no rotation to restore.
    if (npcCon) npcCon->ResetRotation();
    npcCon = nullptr;
    kind_.clear();
    key_.clear();
    if (GameInterfaceManager* h = hud()) h->ShowInterface();
}

void NpcDialogInterfaceManager::AcceptWizardTimeMachine() {
    if (GameInterfaceManager* h = hud()) h->GetWizardTimeMachineFadeScreen();
    HideDialog();
}

void NpcDialogInterfaceManager::ClickSpecialButton() {
    if (!npcCon || npcCon->id != "Santa") return;
    // Taken before npcCon is cleared, since the popup needs the object for the reward amount and
    // again in its OK action. The money is added only when that action runs, not by this click.
    engine::GameObject* santa = npcCon->gameObject;
    hide();
    npcCon = nullptr;
    kind_.clear();
    key_.clear();
    if (Hooks::SpecialDialogPopup_Open.Filled()) {
        Hooks::SpecialDialogPopup_Open("Santa", Hooks::SantaVillage_reward(santa),
                                       [santa] { Hooks::SantaVillage_AddMoney(santa); });
    } else if (GameInterfaceManager* h = hud()) {
        // Without the reward popup there is nothing to claim: play goes on.
        h->ShowInterface();
    }
}

bool NpcDialogInterfaceManager::IsShown() const {
    engine::GameObject* p = panelNpcDialog.Resolve(gameObject);
    auto* r = p ? engine::RectTransform::Of(p) : nullptr;
    // The exact comparison holds because show writes 0 itself and hide writes the parked value; a
    // panel that is active but parked does not count as shown.
    return r && p->activeInHierarchy() && r->anchoredPosition.y == 0.0f;
}

std::string NpcDialogInterfaceManager::ShownText() const {
    auto* t = dialogLabel.Get<engine::Text>(gameObject);
    return t ? t->text : std::string();
}

}  // namespace Brindle
