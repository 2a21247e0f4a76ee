/*
 * Supplies goods, purchase checks and delivery for six shop screens built on ShopScreen. Seeds,
 * medicines, animals and mine goods are read straight from their config tables, while the market
 * and the food shop filter the item table into lists of their own in UpdateGoods. BuyItem takes
 * the good from the clicked cell, refuses it where a stack or store is full, and otherwise opens
 * the buy dialog; Deliver later finds the good by id and adds it to a profile. The router's hooks
 * at the end reach the screens through the static instance pointers set in Awake.
 */
#include "economy/VillageShops.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "shell/MoneyManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "farm/RenovationManager.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(SeedShopInterfaceManager)
REGISTER_COMPONENT(MedicineShopInterfaceManager)
REGISTER_COMPONENT(AnimalShopInterfaceManager)
REGISTER_COMPONENT(MarketInterfaceManager)
REGISTER_COMPONENT(FoodShopInterfaceManager)
REGISTER_COMPONENT(ActiveMineShopInterfaceManager)

ItemInBag* StackOf(std::vector<ItemInBag>& list, const std::string& id) {
    // The result points into the list, so it is valid only until the list is next changed in size.
    for (ItemInBag& s : list)
        if (s.id == id) return &s;
    return nullptr;
}

void AddToStack(std::vector<ItemInBag>& list, const ItemInBag& good, int amount) {
    // The good's own amount is ignored; callers pass 0 there. A stack of 3 with amount 2 becomes
    // 5, and without a stack a new one of 2 is appended. The kMaxStack limit is not applied here
    // but checked in the shops' BuyItem.
    if (ItemInBag* s = StackOf(list, good.id)) {
        s->amount += amount;
        return;
    }
    ItemInBag stack = good;
    stack.amount = amount;
    list.push_back(stack);
}

namespace {
int heldIn(const std::vector<ItemInBag>* list, const std::string& id) {
    // A missing profile counts as holding none.
    if (!list) return 0;
    for (const ItemInBag& s : *list)
        if (s.id == id) return s.amount;
    return 0;
}
// Matches "Tutorial" anywhere in the scene's name, with case: "Tutorial2" counts, "tutorial" does
// not.
bool tutorialScene() { return engine::SceneManager::GetActiveScene().name.find("Tutorial") != std::string::npos; }
const Item* nth(const std::vector<Item>& rows, int i, int limit) {
    // Both the limit and the table's size bound the index. With a limit of 2 and 5 rows, index 2
    // gives nullptr; with a limit of 8 and 5 rows, index 5 does.
    return i >= 0 && i < limit && i < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(i)] : nullptr;
}
void setItem(ShopButtonInfoScript& cell, const Item* item) {
    // A null item is passed on to the cell, while a cell of another type is left alone.
    if (auto* c = dynamic_cast<ItemShopButtonInfoScript*>(&cell)) c->SetData(item);
}
const Item* itemOf(ShopButtonInfoScript& cell) {
    auto* c = dynamic_cast<ItemShopButtonInfoScript*>(&cell);
    return c ? c->Data() : nullptr;
}
}  // namespace

// ---------------- seeds ----------------

void SeedShopInterfaceManager::Awake() {
    instance = this;
    ShopScreen::Awake();
}
void SeedShopInterfaceManager::OnDestroy() {
    // Cleared only while it still points here: if a newer screen's Awake has already run, the
    // newer pointer must stay. The other shops below follow the same rule.
    if (instance == this) instance = nullptr;
    ShopScreen::OnDestroy();
}

int SeedShopInterfaceManager::GoodsCount(int tab) const {
    const SeedShopConfig* c = DataManager::seedShop;
    // Goods exist on tab 0 only, and at most maxItem of them: 10 rows with a maxItem of 6 offer
    // the first 6. Without a config the count is 0.
    return tab == 0 && c ? std::min(maxItem, static_cast<int>(c->items.size())) : 0;
}

void SeedShopInterfaceManager::FillCell(ShopButtonInfoScript& cell, int, int i) {
    const SeedShopConfig* c = DataManager::seedShop;
    // GoodsCount never exceeds the table's size, so an index that passes this test is also within
    // the table.
    const SeedShop* seed = c && i < GoodsCount(0) ? &c->items[static_cast<size_t>(i)] : nullptr;
    if (auto* s = dynamic_cast<SeedShopButtonInfoScript*>(&cell)) s->SetData(seed);
}

void SeedShopInterfaceManager::BuyItem(ShopButtonInfoScript& cell) {
    auto* s = dynamic_cast<SeedShopButtonInfoScript*>(&cell);
    if (!s || !s->Data()) return;
    // The copy stays valid even if the cell gets other data while the dialog opens.
    const SeedShop seed = *s->Data();
    const SeedsProfile* seeds = DataManager::seedsProfile;
    // Only a stack already at the limit is refused; one unit below it, the dialog still opens.
    if (heldIn(seeds ? &seeds->seedItems : nullptr, seed.id) >= BuyInterfaceManager::kMaxStack) {
        Refuse("FullItem");
        return;
    }
    OpenBuying([&](BuyInterfaceManager& d) { d.SetInterface(seed); });
}

void SeedShopInterfaceManager::Deliver(int buyingAmount, const std::string& id) {
    SeedsProfile* seeds = DataManager::seedsProfile;
    if (!seeds) return;
    SeedShop seed;
    // The dialog's own seed is taken when its id matches. Otherwise the first config row with that
    // id is used, so delivery also works without a dialog instance.
    if (BuyInterfaceManager::instance && BuyInterfaceManager::instance->selectedSeed.id == id)
        seed = BuyInterfaceManager::instance->selectedSeed;
    else if (const SeedShopConfig* c = DataManager::seedShop)
        for (const SeedShop& row : c->items)
            if (row.id == id) {
                seed = row;
                break;
            }
    // An empty id here means that neither source knew the seed, and nothing is added.
    if (seed.id.empty()) return;
    AddToStack(seeds->seedItems, ItemInBag(seed.id, seed.image, 0, seed.consumable), buyingAmount);
}

// ---------------- medicines ----------------

void MedicineShopInterfaceManager::Awake() {
    instance = this;
    ShopScreen::Awake();
}
void MedicineShopInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    ShopScreen::OnDestroy();
}

int MedicineShopInterfaceManager::GoodsCount(int tab) const {
    const MedicineShopConfig* c = DataManager::medicineShopConfig;
    return tab == 0 && c ? std::min(maxItem, static_cast<int>(c->item.size())) : 0;
}

void MedicineShopInterfaceManager::FillCell(ShopButtonInfoScript& cell, int, int i) {
    const MedicineShopConfig* c = DataManager::medicineShopConfig;
    // Cells beyond the offered rows get nullptr from nth.
    setItem(cell, c ? nth(c->item, i, GoodsCount(0)) : nullptr);
}

void MedicineShopInterfaceManager::BuyItem(ShopButtonInfoScript& cell) {
    const Item* item = itemOf(cell);
    if (!item) return;
    const std::string id = item->id;
    const ItemsProfile* items = DataManager::itemsProfile;
    // Medicines are stacked in the general items profile, so it is that profile's stack that is
    // measured, the same one Deliver adds to.
    if (heldIn(items ? &items->items : nullptr, id) >= BuyInterfaceManager::kMaxStack) {
        Refuse("FullItem");
        return;
    }
    OpenBuying([&](BuyInterfaceManager& d) { d.SetInterfaceItem(id); });
}

void MedicineShopInterfaceManager::Deliver(int buyingAmount, const std::string& id) {
    // The stack is built from the id alone, without a look at the shop's table: id "Abc" gets the
    // image "Item_Abc_128". The image names must therefore follow this pattern.
    if (ItemsProfile* items = DataManager::itemsProfile)
        AddToStack(items->items, ItemInBag(id, "Item_" + id + "_128", 0, "true"), buyingAmount);
}

// ---------------- animals ----------------

void AnimalShopInterfaceManager::Awake() {
    instance = this;
    ShopScreen::Awake();
}
void AnimalShopInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    ShopScreen::OnDestroy();
}

int AnimalShopInterfaceManager::GoodsCount(int tab) const {
    const AnimalShopConfig* c = DataManager::animalShopConfig;
    return tab == 0 && c ? std::min(maxItem, static_cast<int>(c->item.size())) : 0;
}

void AnimalShopInterfaceManager::FillCell(ShopButtonInfoScript& cell, int, int i) {
    const AnimalShopConfig* c = DataManager::animalShopConfig;
    setItem(cell, c ? nth(c->item, i, GoodsCount(0)) : nullptr);
}

void AnimalShopInterfaceManager::BuyItem(ShopButtonInfoScript& cell) {
    const Item* item = itemOf(cell);
    if (!item) return;
    const std::string id = item->id;
    // No room check is made before the dialog opens, and this shop's Deliver adds nothing, so the
    // purchase is left to the dialog.
    OpenBuying([&](BuyInterfaceManager& d) { d.SetInterface(id); });
}

// ---------------- market ----------------

void MarketInterfaceManager::Awake() {
    instance = this;
    ShopScreen::Awake();
}
void MarketInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    ShopScreen::OnDestroy();
}

void MarketInterfaceManager::UpdateGoods() {
    // Emptied first, so that without an item table the market offers nothing.
    itemList.clear();
    if (const ItemsConfig* c = DataManager::itemsConfig)
        for (const Item& row : c->item)
            if (row.type == "FoodIngredient" && row.price > 0) itemList.push_back(row);
}

void MarketInterfaceManager::FillCell(ShopButtonInfoScript& cell, int, int i) {
    // The market shows its whole list; maxItem does not limit it as it does in the config-based
    // shops.
    setItem(cell, nth(itemList, i, static_cast<int>(itemList.size())));
}

void MarketInterfaceManager::BuyItem(ShopButtonInfoScript& cell) {
    const Item* found = itemOf(cell);
    if (!found) return;
    // The copy is needed because the cell's item may lie in itemList, which UpdateGoods rebuilds.
    const Item item = *found;
    FridgeProfile* fridge = DataManager::fridgeProfile;
    ItemInBag* stack = fridge ? StackOf(fridge->items, item.id) : nullptr;
    const int held = stack ? stack->amount : 0;
    // The stack limit is tested before the fridge's space, so a full stack in a full fridge is
    // answered with "FullItem".
    if (held >= BuyInterfaceManager::kMaxStack) {
        Refuse("FullItem");
        return;
    }
    // Only an ingredient without a stack needs a new place. In a fridge with 10 of 10 places
    // taken, more of an ingredient already there can still be bought, while a new one is refused.
    if (!stack && fridge && static_cast<int>(fridge->items.size()) >= DataManager::fridgeMaxItems()) {
        Refuse("FullFridge");
        return;
    }
    OpenBuying([&](BuyInterfaceManager& d) { d.SetInterface(item, held); });
}

void MarketInterfaceManager::Deliver(int buyingAmount, const std::string& id) {
    FridgeProfile* fridge = DataManager::fridgeProfile;
    if (!fridge) return;
    // The search runs over the goods on sale, not the whole item table, so an id that the last
    // UpdateGoods filtered out delivers nothing.
    for (const Item& row : itemList)
        if (row.id == id) {
            AddToStack(fridge->items, ItemInBag(row.id, row.image, 0, row.consumable), buyingAmount);
            return;
        }
}

// ---------------- food ----------------

void FoodShopInterfaceManager::Awake() {
    instance = this;
    ShopScreen::Awake();
    RegisterMethod("ChangeToFood", [this] { ChangeTab(Food); });
    RegisterMethod("ChangeToKitchenware", [this] { ChangeTab(Kitchenware); });
    RegisterMethod("ChangeToSeasoning", [this] { ChangeTab(Sesoning); });
}
void FoodShopInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    ShopScreen::OnDestroy();
}

// In a tutorial scene Open returns before it touches the screen.
bool FoodShopInterfaceManager::Enabled() const { return !tutorialScene(); }

bool FoodShopInterfaceManager::KitchenReady() {
    return RenovationManager::IsHadRoom(kKitchen) && RenovationManager::IsRoomFinish(kKitchen);
}

void FoodShopInterfaceManager::Open() {
    if (!Enabled()) return;
    SetInterface();
    ChangeTab(Food);
}

void FoodShopInterfaceManager::UpdateGoods() {
    // All three lists are emptied before the config is checked, so no tab keeps old goods when it
    // is missing.
    foodsData.clear();
    kitchenwaresData.clear();
    seasoningsData.clear();
    const ItemsConfig* c = DataManager::itemsConfig;
    if (!c) return;
    // Asked once for the whole pass. Until the kitchen is finished, the kitchenware and seasoning
    // tabs stay empty and only food is offered.
    const bool kitchen = KitchenReady();
    const HomeProfile* home = DataManager::homeProfile();
    auto owned = [&](const std::string& id) {
        // Without a home profile nothing counts as owned.
        return home && std::find(home->kitchenwareList.begin(), home->kitchenwareList.end(), id) !=
                           home->kitchenwareList.end();
    };
    auto disabled = [](const std::string& id) {
        return std::find(disabledKitchenwares.begin(), disabledKitchenwares.end(), id) != disabledKitchenwares.end();
    };
    for (const Item& row : c->item) {
        if (row.price <= 0) continue;
        // Food needs only a price. Kitchenware is sold once, so owned pieces drop out, as do the
        // disabled ones; seasonings are used up and stay on sale however many are held.
        if (row.type == "Food") foodsData.push_back(row);
        else if (row.type == "Kitchenware" && kitchen && !owned(row.id) && !disabled(row.id))
            kitchenwaresData.push_back(row);
        else if (row.type == "Seasoning" && kitchen) seasoningsData.push_back(row);
    }
}

const std::vector<Item>& FoodShopInterfaceManager::goods(int tab) const {
    // Any tab number other than the two named here falls back to food.
    return tab == Kitchenware ? kitchenwaresData : tab == Sesoning ? seasoningsData : foodsData;
}

int FoodShopInterfaceManager::GoodsCount(int tab) const { return static_cast<int>(goods(tab).size()); }

void FoodShopInterfaceManager::FillCell(ShopButtonInfoScript& cell, int tab, int i) {
    setItem(cell, nth(goods(tab), i, GoodsCount(tab)));
}

void FoodShopInterfaceManager::BuyItem(ShopButtonInfoScript& cell) {
    const Item* found = itemOf(cell);
    if (!found) return;
    const Item item = *found;
    // Seasonings are stacked in the cooking profile and take no bag space, so they are held to the
    // stack limit and a full bag does not stop them.
    if (item.type == "Seasoning") {
        const CookingProfile* cooking = DataManager::cookingProfile;
        const int held = heldIn(cooking ? &cooking->seasonings : nullptr, item.id);
        if (held >= BuyInterfaceManager::kMaxStack) {
            Refuse("FullItem");
            return;
        }
        OpenBuying([&](BuyInterfaceManager& d) { d.SetInterface(item, held); });
        return;
    }
    // Kitchenware does not go into the bag, yet a full bag refuses it too.
    const BagsProfile* bag = DataManager::bagsProfile;
    // Entries are counted, not amounts, because Deliver gives each food an entry of its own.
    if (bag && static_cast<int>(bag->items.size()) >= DataManager::maxItemInBag()) {
        Refuse("FullBag");
        return;
    }
    const std::string id = item.id;
    OpenBuying([&](BuyInterfaceManager& d) { d.SetInterface(id); });
}

void FoodShopInterfaceManager::Deliver(int buyingAmount, const std::string& id) {
    const ItemsConfig* c = DataManager::itemsConfig;
    const Item* row = c ? c->GetItemById(id) : nullptr;
    if (!row) return;
    // This test comes before the type: a row whose consumable text is anything but "true" is
    // stored as kitchenware, whatever its type says.
    if (row->consumable != "true") {
        if (HomeProfile* home = DataManager::homeProfile()) home->kitchenwareList.push_back(id);
        // The new entry in kitchenwareList makes the piece owned, so the screen is refreshed after
        // a kitchenware purchase.
        SetInterface();
    } else if (row->type == "Seasoning") {
        if (CookingProfile* cooking = DataManager::cookingProfile)
            AddToStack(cooking->seasonings, ItemInBag(row->id, row->image, 0, row->consumable), buyingAmount);
    } else if (BagsProfile* bag = DataManager::bagsProfile) {
        // Food is not stacked: two dishes of the same id take two entries, each with amount 1.
        bag->items.emplace_back(row->id, row->image, 1, "true");
    }
}

// ---------------- the active mine ----------------

void ActiveMineShopInterfaceManager::Awake() {
    instance = this;
    ShopScreen::Awake();
    RegisterMethod("ShowSellInterface", [this] { ShowSellInterface(); });
    RegisterMethod("HideSellInterface", [this] { HideSellInterface(); });
    RegisterMethod("SellGold", [this] { SellGold(); });
    // The panel starts parked, so IsShown is false until ShowShopInterface moves it to 0.
    if (engine::GameObject* p = panelTrf.Resolve(gameObject))
        if (auto* r = engine::RectTransform::Of(p)) UIExtensions::SetAnchoredPositionY(*r, GameInterfaceManager::kParked);
}
void ActiveMineShopInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    ShopScreen::OnDestroy();
}

namespace {
// Panels are shown and hidden by moving them, not by switching them off. With activate set, an
// inactive object is switched on first; parking leaves it active. A reference that resolves to
// nothing is skipped.
void localY(const engine::ObjectRef& ref, const engine::GameObject* from, float y, bool activate = false) {
    engine::GameObject* o = ref.Resolve(from);
    if (!o) return;
    if (activate) o->SetActive(true);
    if (auto* r = engine::RectTransform::Of(o)) UIExtensions::SetAnchoredPositionY(*r, y);
}
}  // namespace

bool ActiveMineShopInterfaceManager::IsShown() const {
    engine::GameObject* o = panelTrf.Resolve(gameObject);
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    // The exact comparison works as long as the panel is set to 0 in one step; at any position
    // between 0 and the parked one it counts as hidden.
    return r && o->activeInHierarchy() && r->anchoredPosition.y == 0.0f;
}

void ActiveMineShopInterfaceManager::ShowShopInterface() { localY(panelTrf, gameObject, 0.0f, true); }
void ActiveMineShopInterfaceManager::HideShopInterface() {
    localY(panelTrf, gameObject, GameInterfaceManager::kParked);
}

void ActiveMineShopInterfaceManager::placeButtons(bool dragging) {
    // The base places its own buttons first; the sell button exists only in this shop and is
    // parked for as long as a drag lasts.
    ShopScreen::placeButtons(dragging);
    localY(sellButton, gameObject, dragging ? GameInterfaceManager::kParked : kButtonY);
}

int ActiveMineShopInterfaceManager::GoodsCount(int tab) const {
    const ActiveMineShopConfig* c = DataManager::activeMineShopConfig;
    // The constructor sets maxItem to 2, so a longer table shows its first two rows unless the
    // field is given another value.
    return tab == 0 && c ? std::min(maxItem, static_cast<int>(c->item.size())) : 0;
}

void ActiveMineShopInterfaceManager::FillCell(ShopButtonInfoScript& cell, int, int i) {
    const ActiveMineShopConfig* c = DataManager::activeMineShopConfig;
    setItem(cell, c ? nth(c->item, i, GoodsCount(0)) : nullptr);
}

void ActiveMineShopInterfaceManager::BuyItem(ShopButtonInfoScript& cell) {
    const Item* item = itemOf(cell);
    if (!item) return;
    const std::string id = item->id;
    // Credits are plain counters and not stacks, so no full-stack check comes before the dialog.
    OpenBuying([&](BuyInterfaceManager& d) { d.SetInterfaceItem(id); });
}

void ActiveMineShopInterfaceManager::Deliver(int buyingAmount, const std::string& id) {
    ActiveMineProfile* mine = DataManager::activeMineProfile;
    ActiveMineProfileSlot* slot = mine ? mine->Slot() : nullptr;
    if (!slot) return;
    // Only these two ids have a counter; any other id delivers nothing.
    if (id == "Pickaxe") slot->PickaxeCredits += buyingAmount;
    else if (id == "Bomb") slot->BombCredits += buyingAmount;
}

std::string ActiveMineShopInterfaceManager::SetSellDialog() const {
    ActiveMineProfile* mine = DataManager::activeMineProfile;
    const ActiveMineProfileSlot* slot = mine ? mine->Slot() : nullptr;
    // Without a save slot the dialog speaks of 0 gold and a price of 0.
    const int gold = slot ? slot->GoldAmount : 0;
    std::string text = TextManager::GetText("SellMineGold");
    text = TextManager::Replace(text, "[amount]", std::to_string(gold));
    // Widened before the multiplication: 150000000 gold at 20 is 3000000000, more than a 32-bit
    // int can hold.
    return TextManager::Replace(text, "[price]", std::to_string(static_cast<long long>(gold) * goldPrice));
}

void ActiveMineShopInterfaceManager::ShowSellInterface() {
    // The shop's panel is parked before the sale panel comes up, so the two never lie over each
    // other, and IsShown is false during the sale.
    HideShopInterface();
    localY(sellPanelTtf, gameObject, 0.0f, true);
    // The text is built anew at each showing, so it gives the gold held at that moment.
    if (auto* t = sellGoldText.Get<engine::Text>(gameObject)) t->text = SetSellDialog();
}

void ActiveMineShopInterfaceManager::SellGold() {
    ActiveMineProfile* mine = DataManager::activeMineProfile;
    if (ActiveMineProfileSlot* slot = mine ? mine->Slot() : nullptr) {
        // A negative amount pays nothing; 5 gold at a goldPrice of 20 pay 100.
        const long long pay = static_cast<long long>(std::max(0, slot->GoldAmount)) * goldPrice;
        // Capping at kMaxMoney while the value is still a long long keeps the cast to int from
        // overflowing.
        MoneyManager::AddMoney(static_cast<int>(std::min<long long>(pay, MoneyManager::kMaxMoney)), false);
        // With the gold set to 0, a second SellGold pays 0.
        slot->GoldAmount = 0;
    }
    // The panels change back even when there was no slot to sell from.
    localY(sellPanelTtf, gameObject, GameInterfaceManager::kParked);
    ShowShopInterface();
}

void ActiveMineShopInterfaceManager::HideSellInterface() {
    // Leaves the sale without touching the gold.
    localY(sellPanelTtf, gameObject, GameInterfaceManager::kParked);
    ShowShopInterface();
}

// The router opens and closes the mine shop's own panel.
static const engine::FillHook fillMineOpen(GameInterfaceManager::Step("ActiveMineItemShop", PanelOp::Open),
                                           [](GameInterfaceManager&) {
                                               // The pointer is null while no mine shop exists in
                                               // the scene, and the step then does nothing.
                                               if (auto* s = ActiveMineShopInterfaceManager::instance)
                                                   s->ShowShopInterface();
                                           });
static const engine::FillHook fillMineReshow(GameInterfaceManager::Step("ActiveMineItemShop", PanelOp::Reshow),
                                             [](GameInterfaceManager&) {
                                                 // Showing again is the same as opening: the panel is
                                                 // made active and set to 0, which does no harm if it
                                                 // is already there.
                                                 if (auto* s = ActiveMineShopInterfaceManager::instance)
                                                     s->ShowShopInterface();
                                             });
static const engine::FillHook fillMineClose(GameInterfaceManager::Step("ActiveMineItemShop", PanelOp::Close),
                                            [](GameInterfaceManager&) {
                                                // Closing only parks the panel, the same call that
                                                // MoveOut and AfterClose make, so repeating it
                                                // changes nothing.
                                                if (auto* s = ActiveMineShopInterfaceManager::instance)
                                                    s->HideShopInterface();
                                            });
static const engine::FillHook fillFoodOpen(GameInterfaceManager::Step("ShopFood", PanelOp::Open),
                                           [](GameInterfaceManager&) {
                                               // The food shop goes through Open, which brings in
                                               // the tutorial check and the return to the food tab.
                                               if (auto* s = FoodShopInterfaceManager::instance) s->Open();
                                           });

}  // namespace Brindle
