/*
 * Prices one chosen good, lets the player change its amount and settles the purchase in money or
 * diamonds. An opening form records the good, its unit price and the stack already held;
 * SetBuyingPrice then derives both totals and redraws the dialog, and runs again after each arrow
 * press. ConfirmBuying charges those stored totals, so they must be current when a button is
 * pressed. The static buyingShop and the shops map tie the dialog to its seller: the value picks
 * the delivery object, the warning state and the operation that shows the shop again.
 */
#include "economy/BuyInterfaceManager.h"

#include <algorithm>
#include <cstdint>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "shell/MoneyManager.h"
#include "economy/ShopNameManager.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "farm/AnimalManager.h"
#include "farm/RenovationManager.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "village/CollectionManager.h"
#include "village/QuestManager.h"
#include "village/SkillManager.h"

namespace Brindle {

REGISTER_COMPONENT(BuyInterfaceManager)

namespace {
struct ShopRow {
    const char* value;
    const char* state;
    const char* reshow;
};
// The buy dialog's shops: the warning state that brings each back, and its re-show.
constexpr ShopRow kShops[] = {
    {"Tool", "ShopTools", "ShowShopToolsInterface"},
    {"Seed", "ShopSeeds", "ShowShopSeedsInterface"},
    {"Medicine", "ShopMedicine", "ShowShopMedicineInterface"},
    {"Food", "FoodShop", "ShowShopFoodInterface"},
    {"Market", "Market", "ShowMarketInterface"},
    {"Animal", "ShopAnimal", "ShowShopAnimalInterface"},
    {"ActiveMineShop", "ActiveMineShop", "ShowActiveMineItemShopInterface"},
    {"Gift", "ShopGifts", "ShowShopGiftsInterface"},
    {"SpecialItems", "SpecialItemsShop", "ShowSpecialItemsShopInterface"},
};
const ShopRow* rowOf(const std::string& value) {
    for (const ShopRow& r : kShops)
        if (value == r.value) return &r;
    return nullptr;
}

// A good's buying price from the item table; 0 for a good without a row.
int priceOf(const std::string& id) {
    const ItemsConfig* c = DataManager::itemsConfig;
    const Item* row = c ? c->GetItemById(id) : nullptr;
    return row ? row->price : 0;
}

// Moves only the y: showing and hiding here is a change of height, with kParked as the hidden one.
// An unresolved reference or an object without a RectTransform is skipped.
void place(const engine::ObjectRef& ref, const engine::GameObject* from, float y) {
    if (engine::GameObject* o = ref.Resolve(from))
        if (auto* r = engine::RectTransform::Of(o)) UIExtensions::SetAnchoredPositionY(*r, y);
}
}  // namespace

// ConfirmBuying looks the bought id up here to choose its report: five "Hay" are reported without
// a number. Animals bought from "Animal" are reported before that lookup is reached.
const std::vector<std::string>& BuyInterfaceManager::StockGoods() {
    static const std::vector<std::string> goods = {"Cow",   "Chicken", "JardiniereViolet", "JardiniereWhite", "Hay",
                                                   "Cart",  "WindMill", "WeatherVane",     "AnimalWindMill",  "Bench",
                                                   "Box",   "Lumber",   "Straw",           "WaterTank"};
    return goods;
}

// One seller per value: a second registration replaces the first. The map holds bare pointers and
// owns none of them, so a seller has to be taken out before it is destroyed, or the next confirm
// or cancel would call into a dead object.
void BuyInterfaceManager::SetShop(const std::string& value, BuyingShop* shop) {
    if (shop) shops[value] = shop;
    else shops.erase(value);
}

// Walks the whole map because one seller may stand under several values. erase hands back the next
// iterator; stepping on from the erased one would be undefined.
void BuyInterfaceManager::RemoveShop(BuyingShop* shop) {
    for (auto it = shops.begin(); it != shops.end();) it = it->second == shop ? shops.erase(it) : std::next(it);
}

std::string BuyInterfaceManager::ShopState(const std::string& value) {
    const ShopRow* r = rowOf(value);
    return r ? r->state : "Warning";
}

std::string BuyInterfaceManager::ReshowOperation(const std::string& value) {
    const ShopRow* r = rowOf(value);
    return r ? r->reshow : "";
}

void BuyInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("AddAmountBuying", [this] { AddAmountBuying(); });
    RegisterMethod("SubtractAmountBuying", [this] { SubtractAmountBuying(); });
    RegisterMethod("CancelBuying", [this] { CancelBuying(); });
    // Both pay buttons confirm; the button itself says which currency.
    for (const engine::ObjectRef* ref : {&buttonConfirm, &buttonDiamondBuy}) {
        engine::GameObject* o = ref->Resolve(gameObject);
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) {
            // The listener holds the button weakly and passes it on, because ConfirmBuying and
            // RemoveMoney tell the currency by the button's name.
            std::weak_ptr<engine::GameObject> w = o->weak();
            b->onClick.AddListener([this, w] {
                if (auto button = w.lock()) ConfirmBuying(button.get());
            });
        }
    }
}

void BuyInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- sums ----

int BuyInterfaceManager::DiscountedPrice(int unitPrice, int amount, float discount) {
    // Multiplied in 64 bits, so a large amount cannot overflow an int. Unit price 65, amount 2 and
    // discount 0.25 give a total of 130, then 97.5, then 97.
    const float total = static_cast<float>(static_cast<int64_t>(unitPrice) * amount);
    const float p = (1.0f - discount) * total;
    return engine::SaturatingCast<int>(static_cast<double>(p));
}

int BuyInterfaceManager::DiamondPrice(int unitPrice, int amount) {
    const int64_t t = static_cast<int64_t>(unitPrice) * amount;
    // Even a good priced 0 asks for one diamond. Above the limit the added 499 does the rounding
    // up: 1200 gives 1699 / 500 = 3, and 501 gives 2.
    if (t <= kMoneyPerDiamond) return 1;
    return static_cast<int>(std::min<int64_t>((t + kMoneyPerDiamond - 1) / kMoneyPerDiamond, INT32_MAX));
}

// With 95 held the amount runs from 1 to 4: at 3 the sum 98 is below 99 and gives 4, at 4 the sum
// is 99 and wraps to 1.
int BuyInterfaceManager::AmountUp(int amount, int held) { return amount + held < kMaxStack ? amount + 1 : 1; }

// The way back: from 1 with 95 held it jumps to 99 - 95 = 4. The result stays at least 1 only
// while held is at most 98, which the opening forms ensure.
int BuyInterfaceManager::AmountDown(int amount, int held) { return amount >= 2 ? amount - 1 : kMaxStack - held; }

// ---- opening ----

void BuyInterfaceManager::showArrows(bool shown) {
    for (size_t i = 0; i < arrowButton.size(); ++i)
        place(arrowButton[i], gameObject, shown ? (i == 0 ? kArrowUpY : kArrowDownY) : GameInterfaceManager::kParked);
}

void BuyInterfaceManager::setText(const engine::ObjectRef& label, const std::string& text) {
    if (auto* t = label.Get<engine::Text>(gameObject)) t->text = text;
}

// Common start of the opening forms. It writes the plain detail text, so a form with a text of its
// own, as for rooms, must write that afterwards.
void BuyInterfaceManager::opened(const std::string& id, bool arrows) {
    showArrows(arrows);
    itemID = id;
    amount = 1;
    setText(labelDetail, TextManager::GetText(id));
}

void BuyInterfaceManager::SetInterface(const std::string& id) {
    opened(id, false);
    itemAmount = 0;
    const bool room = RenovationManager::IsRoomData(id);
    if (auto* img = spriteItemImage.Get<engine::Image>(gameObject))
        img->sprite = engine::Sprites::Get(room ? id : ObjectLibrary::ItemImage(id));
    // The special-items table is asked first, so an id found there sells for diamonds only, even
    // if another table has it too. The flag then holds until the purchase is finished or
    // cancelled.
    const SpecialItemsConfig* special = DataManager::specialItemsConfig;
    if (const Item* row = special ? special->GetItemById(id) : nullptr) {
        isDiamondOnly = true;
        itemPrice = row->price;
    } else if (room) {
        const RoomData* r = RenovationManager::GetRoomDataFromId(id);
        itemPrice = r ? r->money : 0;
        std::string detail = TextManager::GetText(id);
        detail = TextManager::Replace(detail, "[w]", std::to_string(r ? r->wood : 0));
        detail = TextManager::Replace(detail, "[c]", "<color=#DE827AFF>");
        detail = TextManager::Replace(detail, "[ec]", "</color>");
        setText(labelDetail, detail);
    } else {
        // A good without a row costs nothing (the price reads 0).
        itemPrice = priceOf(id);
        // The basket's price grows with the bag level: a table price of 200 at level 3 asks 600.
        // Level 0 counts as 1, so it cannot bring the price down to 0.
        if (id == "Basket")
            if (const ProfileSlot* s = DataManager::Slot()) itemPrice *= std::max(1, s->BagLevel);
    }
    SetBuyingPrice();
}

void BuyInterfaceManager::SetInterfaceItem(const std::string& id) {
    opened(id, true);
    itemAmount = 0;
    itemPrice = priceOf(id);
    if (auto* img = spriteItemImage.Get<engine::Image>(gameObject))
        img->sprite = engine::Sprites::Get(ObjectLibrary::ItemImage(id));
    SetBuyingPrice();
}

void BuyInterfaceManager::SetInterface(const Item& item, int heldAmount) {
    opened(item.id, true);
    // Cut to 98 so that one piece can still be chosen: 120 held becomes 98, and both arrows then
    // stay at 1.
    itemAmount = std::clamp(heldAmount, 0, kMaxStack - 1);
    itemPrice = item.price;
    if (auto* img = spriteItemImage.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get(item.image);
    SetBuyingPrice();
}

void BuyInterfaceManager::SetInterface(const SeedShop& seed) {
    opened(seed.id, true);
    selectedSeed = seed;
    itemAmount = 0;
    // The first row with this id counts. Without a seed profile or a row the held amount stays 0,
    // and the arrows run up to 99.
    if (const SeedsProfile* seeds = DataManager::seedsProfile)
        for (const ItemInBag& s : seeds->seedItems)
            if (s.id == seed.id) {
                itemAmount = std::clamp(s.amount, 0, kMaxStack - 1);
                break;
            }
    itemPrice = seed.price;
    if (auto* img = spriteItemImage.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get(seed.image);
    SetBuyingPrice();
}

bool BuyInterfaceManager::DiamondButtonShown() const {
    engine::GameObject* o = buttonDiamondBuy.Resolve(gameObject);
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    return r && o->activeInHierarchy() && r->anchoredPosition.y == kDiamondButtonY;
}

void BuyInterfaceManager::SetBuyingPrice() {
    setText(labelName, TextManager::GetText(itemID + "Name"));
    setText(labelAmount, TextManager::GetText("Amount") + " " + std::to_string(amount));
    // The discount lowers only the money price: two pieces at 1000 with a discount of 0.25 cost
    // 1500 money, but 4 diamonds, taken from the full 2000.
    price = DiscountedPrice(itemPrice, amount, SkillManager::GetDiscount());
    itemDiamondPrice = DiamondPrice(itemPrice, amount);
    setText(labelDiamondPrice, std::to_string(itemDiamondPrice));
    // A diamond-only good keeps its diamond button whatever the balance, and ConfirmBuying refuses
    // when funds are short. For other goods the button is parked when the player has too few
    // diamonds.
    if (isDiamondOnly) {
        setText(labelPrice, TextManager::GetText("DiamondOnly"));
        place(buttonDiamondBuy, gameObject, kDiamondButtonY);
        return;
    }
    setText(labelPrice, std::to_string(price));
    place(buttonDiamondBuy, gameObject,
          MoneyManager::Diamond() >= itemDiamondPrice ? kDiamondButtonY : GameInterfaceManager::kParked);
}

void BuyInterfaceManager::AddAmountBuying() {
    amount = AmountUp(amount, itemAmount);
    SetBuyingPrice();
}

void BuyInterfaceManager::SubtractAmountBuying() {
    amount = AmountDown(amount, itemAmount);
    SetBuyingPrice();
}

// ---- confirm and cancel ----

void BuyInterfaceManager::RemoveMoney(engine::GameObject* button, int buyPrice) {
    // This test must match the money flag in ConfirmBuying, or a cost worked out in one currency
    // would be taken from the other.
    if (button && button->name == "ButtonConfirm" && !isDiamondOnly) MoneyManager::RemoveMoney(buyPrice);
    else MoneyManager::RemoveDiamond(buyPrice);
}

namespace {
void hideDialog() {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->ClosePanel("Buying");
}
WarningDialog* warning() { return WarningDialog::Instance(); }
}  // namespace

// Clears isDiamondOnly, so RemoveMoney has to run before it: afterwards "ButtonConfirm" would
// charge a diamond-only good in money.
void BuyInterfaceManager::finish(const std::string& state, const std::string& key, bool withAmount) {
    if (WarningDialog* w = warning()) {
        if (withAmount) w->ShowDialogBuying(state, key, itemID + "Name", amount);
        else w->ShowDialogBuyingStock(state, key, itemID + "Name");
    }
    hideDialog();
    isDiamondOnly = false;
}

void BuyInterfaceManager::ConfirmBuying(engine::GameObject* button) {
    const std::string state = ShopState(buyingShop);
    const bool money = button && button->name == "ButtonConfirm" && !isDiamondOnly;
    const int cost = money ? price : itemDiamondPrice;
    const int balance = money ? MoneyManager::Money() : MoneyManager::Diamond();
    const bool room = RenovationManager::IsRoomData(itemID);
    // Rooms are tested before funds, so a missing requirement is named even when money is short
    // too. With enough wood the refusal reads "NotHadGym".
    if (room && !RenovationManager::IsCanBuyRoom(itemID)) {
        if (WarningDialog* w = warning())
            w->ShowDialog(state, RenovationManager::IsHadEnoughWood(itemID) ? "NotHadGym" : "NotEnoughWood");
        hideDialog();
        return;
    }
    if (balance < cost) {
        if (WarningDialog* w = warning()) w->ShowDialog(state, "NotEnoughMoney");
        hideDialog();
        isDiamondOnly = false;
        return;
    }
    // The collection records a good only once it was handed over.
    auto collect = [this] {
        if (!CollectionManager::HaveCollected(itemID)) CollectionManager::SetCollection(itemID);
    };
    auto it = shops.find(buyingShop);
    BuyingShop* shop = it != shops.end() ? it->second : nullptr;
    if (buyingShop == "Animal") {
        // The animal is placed before anything else happens; if that fails, the purchase stops
        // with nothing collected, delivered or charged.
        if (!AnimalManager::AddAnimalToFarm(itemID)) {
            if (WarningDialog* w = warning()) w->ShowDialogStableFull("StableFull");
            hideDialog();
            isDiamondOnly = false;
            return;
        }
        collect();
        if (shop) shop->BuyingItem(amount, itemID);
        RemoveMoney(button, cost);
        const std::string id = itemID;
        finish(state, "BuyingStock", false);
        // The full-stable quests count the purchase that took the last open
        // slot. Counting against every slot plus one, locked slots included,
        // could never be met: the counter never passes the slot count and
        // no play opens a locked slot.
        if (id == "Cow") {
            QuestManager::SetQuestCount("FirstBuyCow");
            if (AnimalManager::IsStableFull(id)) QuestManager::SetQuestCount("StableFullCow");
        } else if (id == "Chicken") {
            QuestManager::SetQuestCount("FirstBuyChicken");
            if (AnimalManager::IsStableFull(id)) QuestManager::SetQuestCount("StableFullChicken");
        }
        return;
    }
    if (shop) shop->BuyingItem(amount, itemID);
    else engine::Log::Warning("BuyInterfaceManager: no shop takes the goods of '" + buyingShop + "'");
    collect();
    if (buyingShop == ShopNameManager::gift) QuestManager::SetQuestCount("TidaGift");
    RemoveMoney(button, cost);
    // Three kinds of report: stock goods without a number, a room under its own key built from its
    // id, and the rest with the amount.
    const auto& stock = StockGoods();
    if (std::find(stock.begin(), stock.end(), itemID) != stock.end()) finish(state, "BuyingStock", false);
    else if (room) finish(state, itemID + "Bought", true);
    else finish(state, "BuyingAmount", true);
}

void BuyInterfaceManager::CancelBuying() {
    isDiamondOnly = false;
    auto it = shops.find(buyingShop);
    if (it != shops.end() && it->second) it->second->BuyingItem(0, itemID);
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    const std::string reshow = ReshowOperation(buyingShop);
    if (hud && !reshow.empty()) hud->Call(reshow);
    hideDialog();
}

}  // namespace Brindle
