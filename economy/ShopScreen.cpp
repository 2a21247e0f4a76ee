/*
 * Builds a shop's grids and carries a purchase from drag to delivery. Awake registers the shop
 * with the buy dialog, collects the tabs and fills the cells. A drag then runs SelectItem, a drop
 * on the buy button runs Drop, and the derived shop's BuyItem decides between Refuse and
 * OpenBuying. The result comes back through BuyingItem, which delivers the goods and resets the
 * drag state. Screens are also kept in one shared list of plain pointers, so Awake and OnDestroy
 * must stay paired.
 */
#include "economy/ShopScreen.h"

#include <algorithm>

#include "data/kit/Extensions.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"

namespace Brindle {

namespace {
std::vector<ShopScreen*> screens;
const engine::ClassState resetScreens("ShopScreen", [] { screens.clear(); });

void placeY(const engine::ObjectRef& ref, const engine::GameObject* from, float y) {
    if (engine::GameObject* o = ref.Resolve(from))
        if (auto* r = engine::RectTransform::Of(o)) UIExtensions::SetAnchoredPositionY(*r, y);
}
}  // namespace

const std::vector<ShopScreen*>& ShopScreen::All() { return screens; }

int ShopScreen::getLength(int goods, int perScreen) {
    // Without a usable screenful size there is no padding, and the count is just the number of
    // goods.
    if (perScreen <= 0) return std::max(0, goods);
    if (goods <= 0) return perScreen;
    // Rounds up: 16 goods at 15 per screen give 30 / 15 = 2 screens, so 30 cells, while exactly 15
    // goods stay at 15. The wider type keeps the sum from overflowing, and the result is capped at
    // 1048576.
    const long long screens = (static_cast<long long>(goods) + perScreen - 1) / perScreen;
    return static_cast<int>(std::min<long long>(screens * perScreen, 1 << 20));
}

void ShopScreen::Awake() {
    // Limited before any grid is built, since this value sets how many cells getLength asks for.
    maxItem = std::clamp(maxItem, 1, kMaxScreenful);
    screens.push_back(this);
    BuyInterfaceManager::SetShop(BuyValue(), this);
    RegisterMethod(CloseName(), [this] { CloseShop(); });
    RegisterMethod("CloseShop", [this] { CloseShop(); });
    if (engine::GameObject* b = buyButton.Resolve(gameObject))
        if (auto* track = b->GetComponent<DragDropTrack>()) track->onTrack.AddListener([this](DragDropItem* i) { Drop(i); });
    tabs_.clear();
    // Tabs point at the derived shop's own PanelData, so cells built here are stored there and
    // those objects must live as long as the screen.
    for (PanelData* d : TabData()) tabs_.push_back(Tab{d, {}});
    if (tabs_.empty()) {
        Tab t;
        // A shop without tabs gets one built-in tab that has a cell parent but no panel, which is
        // why ChangeTab skips it.
        t.own.group = panelParent;
        tabs_.push_back(t);
    }
    placeButtons(false);
    // Built as the scene wakes: the HUD parks and switches the panel off before a Start here would run.
    if (Enabled()) SetInterface();
}

void ShopScreen::OnDestroy() {
    screens.erase(std::remove(screens.begin(), screens.end(), this), screens.end());
    // Takes the shop back out of the buy dialog's register, matching SetShop in Awake.
    BuyInterfaceManager::RemoveShop(this);
}

engine::GameObject* ShopScreen::groupOf(Tab& tab) {
    PanelData& d = tab.data ? *tab.data : tab.own;
    return d.group.Resolve(gameObject);
}

void ShopScreen::buildTab(Tab& tab, int index) {
    PanelData& d = tab.data ? *tab.data : tab.own;
    engine::GameObject* parent = groupOf(tab);
    if (!parent || slotShopPF.empty()) return;
    const int goods = GoodsCount(index);
    // With 16 goods and 15 per screen this is 30: cells 0 to 15 show goods, 16 to 29 are visible
    // but empty, and cells left from a larger build are switched off.
    const int count = getLength(goods, maxItem);
    // The tab's cells are reused in order; more are made when needed, the rest switched off.
    while (static_cast<int>(d.itemsList.size()) < count) {
        engine::GameObject* o = engine::Instantiate(slotShopPF, &parent->transform);
        auto* cell = o ? o->GetComponent<ShopButtonInfoScript>() : nullptr;
        if (!cell) {
            engine::Log::Error(std::string("ShopScreen: the cell template ") + slotShopPF + " has no item cell");
            return;
        }
        const int i = static_cast<int>(d.itemsList.size());
        o->name = "Cell" + std::to_string(i);
        o->transform.localScale = glm::vec3(1.0f);
        if (auto* r = engine::RectTransform::Of(o)) {
            // Columns are centred on x 0 and rows run downwards from one step above it: cell 0
            // lies at (-248, 124), and cell 7, in column 2 of row 1, at (0, 0).
            const int col = i % kColumns, row = i / kColumns;
            r->anchoredPosition = {(static_cast<float>(col) - (kColumns - 1) / 2.0f) * kCellStep,
                                   kCellStep - static_cast<float>(row) * kCellStep};
        }
        d.itemsList.push_back(cell);
    }
    for (int i = 0; i < static_cast<int>(d.itemsList.size()); ++i) {
        ShopButtonInfoScript* cell = d.itemsList[static_cast<size_t>(i)];
        cell->gameObject->SetActive(i < count);
        // Called for padding and switched-off cells too, so a derived FillCell must accept an
        // index past the last good and empty the cell.
        FillCell(*cell, index, i);
        if (i < goods)
            cell->Attach([this](engine::GameObject* o) { SelectItem(o); },
                         [this](engine::PointerEventData&) { FinishedSelect(); });
        else cell->Detach();
    }
}

void ShopScreen::SetInterface() {
    // Must come before the grids, which ask GoodsCount for their size.
    UpdateGoods();
    for (size_t i = 0; i < tabs_.size(); ++i) buildTab(tabs_[i], static_cast<int>(i));
    built_ = true;
}

void ShopScreen::ChangeTab(int tab) {
    // The inner max keeps the upper bound at 0 when there are no tabs yet, as clamp needs a valid
    // range.
    currentTab = std::clamp(tab, 0, std::max(0, TabCount() - 1));
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (!tabs_[i].data) continue;
        placeY(tabs_[i].data->panel, gameObject,
               static_cast<int>(i) == currentTab ? tabs_[i].data->defaultPanelY : GameInterfaceManager::kParked);
    }
}

const std::vector<ShopButtonInfoScript*>& ShopScreen::Cells(int tab) const {
    // A shared empty list gives the returned reference something lasting to refer to when the tab
    // is out of range.
    static const std::vector<ShopButtonInfoScript*> none;
    if (tab < 0 || tab >= TabCount()) return none;
    const Tab& t = tabs_[static_cast<size_t>(tab)];
    return t.data ? t.data->itemsList : t.own.itemsList;
}

ShopButtonInfoScript* ShopScreen::CellOf(const std::string& id) const {
    // Switched-off cells are passed over, and an empty id matches nothing, otherwise it would find
    // the first padding cell.
    for (int t = 0; t < TabCount(); ++t)
        for (ShopButtonInfoScript* c : Cells(t))
            if (c->gameObject->activeSelf() && !id.empty() && c->Id() == id) return c;
    return nullptr;
}

int ShopScreen::TabOf(const ShopButtonInfoScript* cell) const {
    for (int t = 0; t < TabCount(); ++t)
        for (ShopButtonInfoScript* c : Cells(t))
            if (c == cell) return t;
    return -1;
}

void ShopScreen::placeButtons(bool dragging) {
    placeY(buyButton, gameObject, dragging ? kButtonY : GameInterfaceManager::kParked);
    placeY(closeButton, gameObject, dragging ? GameInterfaceManager::kParked : kButtonY);
}

void ShopScreen::SelectItem(engine::GameObject*) {
    // A repeated begin-drag is ignored until FinishedSelect resets the state.
    if (selected == DragState()) return;
    selected = DragState();
    placeButtons(true);
}

void ShopScreen::FinishedSelect() {
    areaName = "none";
    selected = "none";
    placeButtons(false);
}

ShopButtonInfoScript* ShopScreen::CurrentButton() const {
    auto c = currentButton_.lock();
    // A component can still be held in memory after it is destroyed, so alive is tested as well as
    // the lock. The cast is sound because Drop stores nothing but shop cells here.
    return c && c->alive() ? static_cast<ShopButtonInfoScript*>(c.get()) : nullptr;
}

void ShopScreen::Drop(DragDropItem* item) {
    // The namespace is spelled out because the member CellOf, which searches by id, would
    // otherwise hide this template.
    auto* cell = Brindle::CellOf<ShopButtonInfoScript>(item);
    if (!cell || cell->Id().empty()) return;
    engine::Log::Info("SelectItem: " + cell->gameObject->name);
    // The shop value and the dropped cell are recorded before BuyItem, which may open the dialog
    // straight away and rely on both.
    BuyInterfaceManager::buyingShop = BuyValue();
    currentButton_ = cell->weak_from_this();
    BuyItem(*cell);
}

void ShopScreen::MoveOut() {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->MoveOutPanel(PanelName());
}

void ShopScreen::Refuse(const std::string& key) {
    MoveOut();
    if (WarningDialog* w = WarningDialog::Instance()) w->ShowDialogFullItem(key, State());
}

void ShopScreen::OpenBuying(const std::function<void(BuyInterfaceManager&)>& fill) {
    BuyInterfaceManager* dialog = BuyInterfaceManager::instance;
    // Leaves before anything changes, so without a dialog the shop's panel stays in place.
    if (!dialog) {
        engine::Log::Warning("ShopScreen: this scene has no buy dialog");
        return;
    }
    selected = "buy";
    // The dialog is filled before its panel opens, so it does not appear with the previous item's
    // contents.
    fill(*dialog);
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->OpenPanel("Buying");
    MoveOut();
}

void ShopScreen::BuyingItem(int buyingAmount, const std::string& id) {
    engine::Log::Info("BuyingItem buyingAmount:" + std::to_string(buyingAmount) + " id:" + id);
    // An amount of 0 or less delivers nothing, but the drag state and the buttons are still reset.
    if (buyingAmount > 0) Deliver(buyingAmount, id);
    FinishedSelect();
}

void ShopScreen::CloseShop() {
    engine::Time::timeScale = 1.0f;
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->ClosePanel(PanelName());
        hud->ShowDefaultInterface();
    }
    // Runs last and even without a HUD, when time is already moving again.
    AfterClose();
}

}  // namespace Brindle
