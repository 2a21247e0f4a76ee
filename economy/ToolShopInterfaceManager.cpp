/*
 * Builds the three tabs' goods from the stock, the item table and the home's room list, and gives
 * the cells pointers into those lists. BuyItem passes the cell's id to the buy dialog, and Deliver
 * applies the purchase, by a separate path for rooms, the basket and hotbar tools. What was bought
 * in one visit gathers in buyedInThisShopList until AfterClose reads and empties it. The static
 * Instance, set in Awake, is how the HUD's open step reaches the screen.
 */
#include "economy/ToolShopInterfaceManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "farm/RenovationManager.h"
#include "shell/GameInterfaceManager.h"
#include "shell/AchievementChecker.h"
#include "village/GameUnlockSystem.h"

namespace Brindle {

REGISTER_COMPONENT(ToolShopInterfaceManager)

namespace {
bool in(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

static const engine::FillHook fillOpen(GameInterfaceManager::Step("ShopTools", PanelOp::Open),
                                       [](GameInterfaceManager&) {
                                           // Instance is null before Awake and after OnDestroy,
                                           // and the step then does nothing.
                                           if (auto* s = ToolShopInterfaceManager::Instance) s->Open();
                                       });

void ToolShopInterfaceManager::Awake() {
    Instance = this;
    ShopScreen::Awake();
    RegisterMethod("ChangeToTool", [this] { ChangeToTool(); });
    RegisterMethod("ChangeToFarm", [this] { ChangeToFarm(); });
    RegisterMethod("ChangeToHome", [this] { ChangeToHome(); });
}

void ToolShopInterfaceManager::OnDestroy() {
    // A newer shop may have registered itself before this one is destroyed; its pointer must
    // survive.
    if (Instance == this) Instance = nullptr;
    ShopScreen::OnDestroy();
}

bool ToolShopInterfaceManager::Enabled() const {
    return engine::SceneManager::GetActiveScene().name.find("Tutorial") == std::string::npos;
}

void ToolShopInterfaceManager::Open() {
    if (!Enabled()) return;
    SetInterface();
    ChangeTab(Tool);
    ChangeTabPicture();
}

void ToolShopInterfaceManager::ChangeTabPicture() {
    // The tab number is the index into tabSprites, so the sprites must follow the order of Tab.
    // With two sprites, tab 2 keeps the previous picture.
    if (currentTab < 0 || currentTab >= static_cast<int>(tabSprites.size())) return;
    if (auto* img = tabImg.Get<engine::Image>(gameObject))
        img->sprite = engine::Sprites::Get(tabSprites[static_cast<size_t>(currentTab)]);
}

const Item* ToolShopInterfaceManager::GetItemById(const std::string& id) {
    // The table is copied on the first call that finds a config and then kept, so later changes to
    // itemsConfig are not seen here. Returned pointers stay valid because map nodes do not move.
    if (idToItemDict.empty())
        if (const ItemsConfig* c = DataManager::itemsConfig)
            for (const Item& row : c->item) {
                if (!idToItemDict.emplace(row.id, row).second)
                    engine::Log::Warning("Duplicate Item id in itemsConfig: " + row.id);
            }
    auto it = idToItemDict.find(id);
    return it != idToItemDict.end() ? &it->second : nullptr;
}

void ToolShopInterfaceManager::GetToolShopReadyToBuy() {
    // Cleared before the stock is checked, so a missing stock gives empty tabs and not the
    // previous goods.
    toolsData.clear();
    farmDecorationsData.clear();
    const ToolShopProfile* stock = DataManager::toolShop;
    if (!stock) return;
    // Any answer but the text "false" counts as open.
    const bool animalFarm = GameUnlockSystem::GetAvailable("AnimalScene") != "false";
    for (const ToolShop& row : stock->items) {
        if (row.haveBuy == "true" || in(disableAnimalDecorationList, row.id)) continue;
        if (in(animalDecorationList, row.id) && !animalFarm) continue;
        // A stock row without an item row has nothing to show.
        const Item* item = GetItemById(row.id);
        if (!item) continue;
        (DataManager::IsDecoration(row.id) ? farmDecorationsData : toolsData).push_back(*item);
    }
}

void ToolShopInterfaceManager::GetRoomDataReadyToBuy() {
    roomsData.clear();
    const HomeConfig* home = DataManager::HomeCF();
    if (!home) return;
    for (const RoomData& room : home->roomList)
        if (!RenovationManager::IsHadRoom(room.Id)) roomsData.push_back(RenovationManager::ConvertRoomDataToItem(room));
}

void ToolShopInterfaceManager::UpdateGoods() {
    GetToolShopReadyToBuy();
    GetRoomDataReadyToBuy();
    engine::Log::Info("ToolsData: " + std::to_string(toolsData.size()));
}

const std::vector<Item>& ToolShopInterfaceManager::goods(int tab) const {
    return tab == Farm ? farmDecorationsData : tab == Home ? roomsData : toolsData;
}

int ToolShopInterfaceManager::GoodsCount(int tab) const { return static_cast<int>(goods(tab).size()); }

void ToolShopInterfaceManager::FillCell(ShopButtonInfoScript& cell, int tab, int i) {
    const std::vector<Item>& list = goods(tab);
    auto* c = dynamic_cast<ItemShopButtonInfoScript*>(&cell);
    // A cell past the end gets nullptr: with 3 goods, cell 3 does. Other cells get a pointer into
    // the list, which the next UpdateGoods invalidates.
    if (c) c->SetData(i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr);
}

void ToolShopInterfaceManager::BuyItem(ShopButtonInfoScript& cell) {
    const std::string id = cell.Id();
    OpenBuying([&](BuyInterfaceManager& d) { d.SetInterface(id); });
}

void ToolShopInterfaceManager::Deliver(int, const std::string& id) {
    engine::Log::Info("BuyingItem");
    // Rooms are not stock rows, so they return before the stock, the achievement check and the
    // visit's list are touched.
    if (RenovationManager::IsRoomData(id)) {
        RenovationManager::BuyRoom(id);
        SetInterface();
        return;
    }
    ProfileSlot* slot = DataManager::Slot();
    ToolShopProfile* stock = DataManager::toolShop;
    if (id == "Basket" && slot) {
        // From level 2 the bag goes to 3, the screen refreshes and the row stays in stock. From
        // level 3 it goes to 4, and control falls through to the removal below.
        if (slot->BagLevel < kMaxBagLevel) {
            engine::Log::Info("BagLevel: " + std::to_string(slot->BagLevel));
            slot->BagLevel += 1;
            if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->SetBagSlot();
        }
        // The upgrade stays on sale until the bag reaches its last level.
        if (slot->BagLevel < kMaxBagLevel) {
            SetInterface();
            return;
        }
        slot->BagLevel = kMaxBagLevel;
    } else if (in(toolGoods, id)) {
        if (ToolsProfile* tools = DataManager::toolsProfile) tools->tools.push_back(ObjectLibrary::GetItemInBagData(id));
    }
    if (stock) {
        auto row = std::find_if(stock->items.begin(), stock->items.end(), [&](const ToolShop& r) { return r.id == id; });
        if (row != stock->items.end()) stock->items.erase(row);
    }
    SetInterface();
    AchievementChecker::CheckDecoration();
    buyedInThisShopList.push_back(id);
}

void ToolShopInterfaceManager::AfterClose() {
    // The upgrade is shown only on closing; clearing the list afterwards keeps the next visit from
    // showing it again.
    if (in(buyedInThisShopList, "SpeedShoes"))
        if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->ShowUpgraded();
    buyedInThisShopList.clear();
}

}  // namespace Brindle
