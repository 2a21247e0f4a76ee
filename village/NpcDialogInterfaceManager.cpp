#include "village/NpcDialogInterfaceManager.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "economy/BankManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "player/ActionController.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(NpcDialogInterfaceManager)

static const engine::FillHook fillSign(ActionController::Hooks::NpcDialogInterfaceManager_ShowSignDialog,
                                       [](const std::string& text, const std::string& sign) {
                                           if (auto* d = NpcDialogInterfaceManager::Instance()) d->ShowSignDialog(text, sign);
                                       });

namespace {
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }

// What closing a keeper's greeting opens: the HUD's operation of each shop's screen.
struct KeeperRow {
    const char* shop;
    const char* open;
};
constexpr KeeperRow kKeepers[] = {
    {"ShopTools", "ShowShopTools"},         {"ShopGifts", "ShowShopGifts"},
    {"ShopSeeds", "ShowShopSeeds"},         {"ShopCooperative", "ShowCooperative"},
    {"ShopFactory", "ShowFactory"},         {"ShopAnimal", "ShowShopAnimal"},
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
}

void NpcDialogInterfaceManager::OnDestroy() {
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

void NpcDialogInterfaceManager::setupButton(bool wizard) {
    if (engine::GameObject* b = normalButton.Resolve(gameObject)) b->SetActive(true);
    if (engine::GameObject* b = specialButton.Resolve(gameObject)) b->SetActive(false);
    if (engine::GameObject* b = wizardOkButton.Resolve(gameObject)) b->SetActive(wizard);
    if (auto* t = normalButtonLabel.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(wizard ? "Cancel" : "OK");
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
    isShop = true;
    shopName = shopId;
    show();
    if (GameInterfaceManager* h = hud()) h->HideInterface();
}

void NpcDialogInterfaceManager::ShowSignDialog(const std::string& text, const std::string&) {
    if (auto* t = dialogLabel.Get<engine::Text>(gameObject)) t->text = text;
    if (auto* img = npcImage.Get<engine::Image>(gameObject)) img->color.a = 0.0f;
    if (auto* img = relationLevel.Get<engine::Image>(gameObject)) img->color.a = 0.0f;
    if (auto* t = nameLabel.Get<engine::Text>(gameObject)) t->text = TextManager::GetText("SignName");
    setupButton(false);
    isSign = true;
    show();
    if (GameInterfaceManager* h = hud()) h->HideInterface();
}

void NpcDialogInterfaceManager::HideDialog() {
    if (isSign) {
        hide();
        if (GameInterfaceManager* h = hud()) h->ShowInterface();
        isSign = false;
        return;
    }
    auto callbacks = std::move(hideDialogueCallback);
    hideDialogueCallback.clear();
    for (auto& c : callbacks)
        if (c) c();
    if (isShop) {
        hide();
        const std::string shop = shopName;
        isShop = false;
        shopName.clear();
        GameInterfaceManager* h = hud();
        if (shop == "BankShop") {
            const ProfileSlot* s = DataManager::Slot();
            if (s && s->Fame >= kBankFame) {
                if (h) h->Call("ShowBank");
            } else if (BankManager* bank = BankManager::Instance()) {
                bank->CloseBank();
            } else if (h) {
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
    hide();
    if (GameInterfaceManager* h = hud()) h->ShowInterface();
}

bool NpcDialogInterfaceManager::IsShown() const {
    engine::GameObject* p = panelNpcDialog.Resolve(gameObject);
    auto* r = p ? engine::RectTransform::Of(p) : nullptr;
    return r && p->activeInHierarchy() && r->anchoredPosition.y == 0.0f;
}

std::string NpcDialogInterfaceManager::ShownText() const {
    auto* t = dialogLabel.Get<engine::Text>(gameObject);
    return t ? t->text : std::string();
}

}  // namespace Brindle
