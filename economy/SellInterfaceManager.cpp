/*
 * Runs the choice of how many units of a stack to sell. SetInterface must come first: it loads the
 * stack and its unit price, then SetSellingPrice works out the total. The arrow methods change the
 * amount and go through SetSellingPrice again, so the stored price matches the label when
 * ConfirmSelling pays it. Confirming and cancelling both report back to the warehouse and close
 * the panel. SellItem is independent of this and just swaps two pointer pictures.
 */
#include "economy/SellInterfaceManager.h"

#include <algorithm>
#include <cstdint>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "data/TextManager.h"
#include "shell/MoneyManager.h"
#include "economy/WarehouseInterfaceManager.h"
#include "engine/base/Numbers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "village/LevelManager.h"
#include "village/SkillManager.h"

namespace Brindle {

REGISTER_COMPONENT(SellInterfaceManager)
REGISTER_COMPONENT(SellItem)

namespace {
void setText(const engine::ObjectRef& ref, const engine::GameObject* from, const std::string& text) {
    if (auto* t = ref.Get<engine::Text>(from)) t->text = text;
}
int sellPriceOf(const std::string& id) {
    const ItemsConfig* c = DataManager::itemsConfig;
    const Item* row = c ? c->GetItemById(id) : nullptr;
    return row ? row->sellPrice : 0;
}
}  // namespace

void SellInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("AddAmountSelling", [this] { AddAmountSelling(); });
    RegisterMethod("SubtractAmountSelling", [this] { SubtractAmountSelling(); });
    RegisterMethod("ConfirmSelling", [this] { ConfirmSelling(); });
    RegisterMethod("CancelSelling", [this] { CancelSelling(); });
}

void SellInterfaceManager::OnDestroy() {
    // Cleared only while it still points here, so destroying an old dialog cannot drop a newer one
    // that has already registered itself.
    if (instance == this) instance = nullptr;
}

int SellInterfaceManager::SellingPrice(int unitPrice, int amount, float overcharge) {
    // The product is taken in 64 bits, so a large price times a large amount cannot overflow
    // before it becomes a float. Unit 15, amount 3 and overcharge 0.1 give 45, then about 49.5,
    // and the cast cuts this to 49.
    const float total = static_cast<float>(static_cast<int64_t>(unitPrice) * amount);
    return engine::SaturatingCast<int>(static_cast<double>((1.0f + overcharge) * total));
}

void SellInterfaceManager::SetInterface(const ItemInBag& item) {
    amount = 1;
    itemID = item.id;
    // At least 1, so that stepping down from one unit, which wraps to the stack size, can never
    // reach 0.
    itemAmount = std::max(1, item.amount);
    itemSellPrice = sellPriceOf(item.id);
    setText(labelName, gameObject, TextManager::GetText(itemID + "Name"));
    if (auto* img = spriteItemImage.Get<engine::Image>(gameObject))
        img->sprite = engine::Sprites::Get(ObjectLibrary::ItemImage(itemID));
    setText(labelDetail, gameObject, TextManager::GetText(itemID));
    SetSellingPrice();
}

void SellInterfaceManager::SetSellingPrice() {
    setText(labelAmount, gameObject, TextManager::GetText("Amount") + " " + std::to_string(amount));
    price = SellingPrice(itemSellPrice, amount, SkillManager::GetOverchargePoint());
    setText(labelPrice, gameObject, std::to_string(price));
}

void SellInterfaceManager::AddAmountSelling() {
    // With a stack of 5, going up from 5 gives 1, and going down from 1 gives 5.
    amount = AmountUp(amount, itemAmount);
    SetSellingPrice();
}

void SellInterfaceManager::SubtractAmountSelling() {
    amount = AmountDown(amount, itemAmount);
    SetSellingPrice();
}

void SellInterfaceManager::ConfirmSelling() {
    // Pays the price last computed for the label; the coin booster is applied on top, so the
    // wallet can gain more than the label shows.
    MoneyManager::AddMoney(price, true);
    if (WarehouseInterfaceManager* w = WarehouseInterfaceManager::instance) w->SellingItem(amount);
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (hud) hud->ClosePanel("Selling");
    if (WarningDialog* d = WarningDialog::Instance()) d->ShowDialogSelling("Warehouse", "Selling", itemID + "Name");
    // AddExp stands first in the condition so that experience is granted even without a HUD; the
    // HUD is needed just for the level-up flag.
    if (LevelManager::AddExp(itemID, amount) && hud) hud->showLevelUp = true;
}

void SellInterfaceManager::CancelSelling() {
    // Zero units tells the warehouse that the sale ended with nothing sold.
    if (WarehouseInterfaceManager* w = WarehouseInterfaceManager::instance) w->SellingItem(0);
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->ClosePanel("Selling");
        hud->ShowWarehouseInterface();
    }
}

// ---- the tutorial's pointer ----

namespace {
void localY(const engine::ObjectRef& ref, const engine::GameObject* from, float y) {
    if (engine::GameObject* o = ref.Resolve(from)) o->transform.localPosition.y = y;
}
}  // namespace

void SellItem::Awake() {
    RegisterMethod("ShowFinger", [this] { ShowFinger(); });
    RegisterMethod("ShowFingerHit", [this] { ShowFingerHit(); });
}

// Both pictures use the same resting height of -40, and the idle one is moved far away rather than
// switched off.
void SellItem::ShowFinger() {
    localY(finger, gameObject, -40.0f);
    localY(fingerHit, gameObject, 10000.0f);
}

void SellItem::ShowFingerHit() {
    localY(fingerHit, gameObject, -40.0f);
    localY(finger, gameObject, 10000.0f);
}

}  // namespace Brindle
