/*
 * Draws one board's accepted order, or its offers one at a time, and turns button presses into
 * changes to OrderProfile, fame, money and diamonds. An entry in the profile's stores whose id is
 * Board() means an order is under way, and it decides which buttons SetStartOrder puts in place.
 * Accepting and rejecting first ask through OrderWarning, which calls back on a yes, while sending
 * and passing through act at once. Those two share complete, which pays, and finish, which removes
 * the order and sets the board's flag.
 */
#include "village/OrderBoardScreen.h"

#include <algorithm>
#include <climits>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "shell/MoneyManager.h"
#include "engine/base/Numbers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "shell/GameInterfaceManager.h"
#include "village/LevelManager.h"
#include "village/OrderManager.h"
#include "village/OrderWarning.h"
#include "village/QuestManager.h"

namespace Brindle {

namespace {
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }

}  // namespace

void OrderBoardScreen::Awake() {
    // The listener keeps the object resolved here, because BoardButton tells the actions apart by
    // that object's name.
    auto wire = [this](const engine::ObjectRef& ref) {
        engine::GameObject* o = ref.Resolve(gameObject);
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr)
            b->onClick.AddListener([this, o] { BoardButton(o); });
    };
    wire(acceptButton);
    wire(sendButton);
    wire(rejectButton);
    wire(passthroughsButton);
    RegisterMethod("NextOrder", [this] { NextOrder(); });
    RegisterMethod("CloseOrder", [this] { CloseOrder(); });
}

void OrderBoardScreen::Start() { orderProfile = DataManager::orderProfile; }

// The pointer leads into the stores vector, so a push_back or an erase there makes it stale.
// Callers that remove the order copy it first.
OrderStore* OrderBoardScreen::Accepted() const {
    OrderProfile* p = DataManager::orderProfile;
    if (!p) return nullptr;
    for (OrderStore& s : p->stores)
        if (s.id == Board()) return &s;
    return nullptr;
}

void OrderBoardScreen::place(const engine::ObjectRef& button, bool shown) {
    engine::GameObject* o = button.Resolve(gameObject);
    if (auto* r = o ? engine::RectTransform::Of(o) : nullptr)
        r->anchoredPosition.y = shown ? kButtonShown : kButtonParked;
}

// BoardButton passes these fields on to OrderWarning, so they must match the order on screen
// before a button is pressed.
void OrderBoardScreen::copy(const OrderStore& o) {
    productName = o.order;
    gemRequire = o.gemRequire;
    productAmount = o.amount;
    productDay = o.dueDate;
    productReward = o.reward;
    productPenalty = o.penalty;
}

// An empty item clears the board: no text, no sprite and alpha 0. Otherwise the label gets three
// lines, for example Stone, 5 and 10 for ten pieces with five days left.
void OrderBoardScreen::setRequest(const std::string& item, const std::string& due, int amount) {
    if (auto* t = requestLabel.Get<engine::Text>(gameObject))
        t->text = item.empty() ? std::string() : item + "\n" + due + "\n" + std::to_string(amount);
    if (auto* img = productImage.Get<engine::Image>(gameObject)) {
        img->sprite = item.empty() ? nullptr : engine::Sprites::Get(ObjectLibrary::ItemImage(item));
        img->color.a = item.empty() ? 0.0f : 1.0f;
        if (!item.empty()) img->SetNativeSize();
    }
}

void OrderBoardScreen::showOffer(const OrderStore& offer) {
    copy(offer);
    setRequest(offer.order, std::to_string(offer.dueDate), offer.amount);
}

void OrderBoardScreen::SetStartOrder() {
    if (auto* t = levelLabel.Get<engine::Text>(gameObject)) t->text = std::to_string(Level());
    if (const OrderStore* order = Accepted()) {
        // Due 5 with 3 days passed leaves 2; due 5 with 5 passed leaves 0 and reads "Today", since
        // an order fails only once the difference is below zero.
        const int days = order->dueDate - order->passDay;
        copy(*order);
        setRequest(order->order, days <= 0 ? "Today" : std::to_string(days), order->amount);
        place(acceptButton, false);
        place(nextButton, false);
        // Stock of 9 for an order of 10 shows reject and pass-through; stock of 10 shows send
        // alone.
        const bool short_ = ObjectLibrary::AmountItemInWarehouse(order->order) < order->amount;
        place(rejectButton, short_);
        place(passthroughsButton, short_);
        place(sendButton, !short_);
    } else {
        const std::vector<OrderStore>& offers = Offers();
        // index outlives a rebuild of the offers, so it can point past a shorter new list; it then
        // falls back to the first offer.
        if (index >= static_cast<int>(offers.size()) || index < 0) index = 0;
        const bool any = !offers.empty();
        if (any) {
            showOffer(offers[static_cast<size_t>(index)]);
        } else {
            // Nothing is asked for this season and level: an empty board.
            copy(OrderStore());
            setRequest("", "", 0);
        }
        place(acceptButton, any);
        place(nextButton, any);
        place(sendButton, false);
        place(rejectButton, false);
        place(passthroughsButton, false);
    }
    if (engine::GameObject* p = passthroughsButton.Resolve(gameObject))
        if (auto* label = p->transform.Find("Text"))
            if (auto* t = label->gameObject->GetComponent<engine::Text>()) t->text = std::to_string(gemRequire);
}

void OrderBoardScreen::NextOrder() {
    const std::vector<OrderStore>& offers = Offers();
    if (offers.empty() || Accepted()) return;
    // The modulo wraps the last offer to the first and also pulls in an index left from a longer
    // list: 5 with 3 offers gives 6 % 3 = 0.
    index = (index + 1) % static_cast<int>(offers.size());
    showOffer(offers[static_cast<size_t>(index)]);
}

void OrderBoardScreen::CloseOrder() {
    if (GameInterfaceManager* h = hud()) {
        h->ClosePanel(Panel());
        h->ShowDefaultInterface();
    }
}

void OrderBoardScreen::BoardButton(engine::GameObject* pressed) {
    if (!pressed) return;
    OrderWarning* dialog = OrderWarning::Instance();
    const std::string& name = pressed->name;
    if (name == "ButtonAccept") {
        if (dialog && !Accepted() && !Offers().empty())
            dialog->ShowAcceptOrder(productName, productAmount, productDay, Board());
    } else if (name == "ButtonSend") {
        SendOrder();
    } else if (name == "ButtonReject") {
        if (dialog && Accepted()) dialog->ShowRejectOrder(productPenalty, Board());
    } else if (name == "ButtonPassThroughs") {
        PassThroughsOrder();
    }
}

void OrderBoardScreen::AcceptOrder() {
    OrderProfile* p = DataManager::orderProfile;
    const std::vector<OrderStore>& offers = Offers();
    // Checked again because time passes between the question and the yes. A second order for the
    // same board must not be stored, as Accepted finds only the first.
    if (!p || Accepted() || offers.empty()) return;
    if (index >= static_cast<int>(offers.size()) || index < 0) index = 0;
    // A copy: the offers are rebuilt while the order lives on in the save.
    OrderStore order = offers[static_cast<size_t>(index)];
    order.passDay = 0;
    p->stores.push_back(order);
    if (GameInterfaceManager* h = hud()) {
        h->OrderInterface();
        h->ClosePanel(Panel());
    }
    if (OrderWarning* dialog = OrderWarning::Instance()) dialog->ShowOrderAccept(Board());
}

void OrderBoardScreen::GetMoneyAndFame(int money, int fame, int exp) {
    ProfileSlot* s = DataManager::Slot();
    // The product is cut to whole points: a fame of 15 at a factor of 1.5 would be 22.5 and pays
    // 22.
    const int famePaid = engine::SaturatingCast<int>(static_cast<float>(fame) * FameFactor());
    // Adding in double keeps a total beyond the int range from overflowing before the cast limits
    // it.
    if (s) s->Fame = engine::SaturatingCast<int>(static_cast<double>(s->Fame) + famePaid);
    const int moneyPaid = MoneyPaid(money);
    MoneyManager::AddMoney(moneyPaid, true);
    // The dialog gets the sum before the coin bonus and applies that multiplier itself when it
    // writes the text.
    if (OrderWarning* dialog = OrderWarning::Instance()) dialog->ShowSendOrder(moneyPaid, famePaid, exp, Board());
}

void OrderBoardScreen::complete(const OrderStore& order) {
    // The product is formed in 64 bits and then clamped: a price of 50000 times 50000 pieces is
    // 2500000000, which is held at INT_MAX.
    const long long worth = static_cast<long long>(ObjectLibrary::ItemPrice(order.order)) * order.amount;
    const int money = static_cast<int>(std::clamp<long long>(worth, 0, INT_MAX));
    const int exp = LevelManager::GetOrderExp(order.order, order.amount, ExpFactor());
    GetMoneyAndFame(money, order.reward, exp);
    QuestManager::SetQuestCount(std::string(Board()) + order.order);
    // Offers are picked by board level, so a level-up needs a new list. showLevelUp stays set
    // until the player closes the delivery message, when OrderWarning shows the level-up.
    if (AddBoardExp(order.order, order.amount)) {
        if (GameInterfaceManager* h = hud()) h->showLevelUp = true;
        RebuildOffers();
    }
}

// Looks the entry up by board id and erases it, so order must be a copy: a reference into the
// vector would no longer name the same order afterwards.
void OrderBoardScreen::finish(const OrderStore& order) {
    if (OrderProfile* p = DataManager::orderProfile) {
        auto it = std::find_if(p->stores.begin(), p->stores.end(), [&](const OrderStore& o) { return o.id == order.id; });
        if (it != p->stores.end()) p->stores.erase(it);
    }
    if (ProfileSlot* s = DataManager::Slot()) ClosedFlag(*s) = "true";
}

void OrderBoardScreen::SendOrder() {
    const OrderStore* accepted = Accepted();
    // The button is offered only with the goods in stock; a stale press changes nothing.
    if (!accepted || ObjectLibrary::AmountItemInWarehouse(accepted->order) < accepted->amount) return;
    const OrderStore order = *accepted;
    complete(order);
    Hooks::WarehouseInterfaceManager_SendOrder(order.order, order.amount);
    finish(order);
    if (GameInterfaceManager* h = hud()) {
        h->OrderInterface();
        h->ClosePanel(Panel());
        h->ShowDefaultInterface();
    }
}

void OrderBoardScreen::PassThroughsOrder() {
    const OrderStore* accepted = Accepted();
    ProfileSlot* s = DataManager::Slot();
    if (!accepted || !s) return;
    GameInterfaceManager* h = hud();
    // Too few diamonds leaves the order as it was and opens the in-app screen in place of the
    // board.
    if (s->Diamond < accepted->gemRequire) {
        if (h) {
            h->MoveOutPanel(Panel());
            h->ShowInAppInterface();
        }
        return;
    }
    const OrderStore order = *accepted;
    complete(order);
    finish(order);
    MoneyManager::RemoveDiamond(order.gemRequire);
    if (h) {
        h->OrderInterface();
        h->ClosePanel(Panel());
        h->ShowDefaultInterface();
    }
}

void OrderBoardScreen::RejectOrder() {
    // OrderWarning also calls this on a no to the cooperative accept question; nothing is accepted
    // then, so fame stays and only the panel part below runs.
    if (const OrderStore* accepted = Accepted()) {
        const OrderStore order = *accepted;
        if (ProfileSlot* s = DataManager::Slot()) s->Fame = std::max(0, s->Fame - order.penalty);
        if (OrderProfile* p = DataManager::orderProfile) {
            auto it = std::find_if(p->stores.begin(), p->stores.end(), [&](const OrderStore& o) { return o.id == order.id; });
            if (it != p->stores.end()) p->stores.erase(it);
        }
        if (OrderWarning* dialog = OrderWarning::Instance()) dialog->ShowFailedOrder(order.penalty, Board());
    }
    if (GameInterfaceManager* h = hud()) {
        h->OrderInterface();
        h->ClosePanel(Panel());
    }
}

void OrderBoardScreen::CheckOrderHaveBeenLate() { OrderManager::CheckOrderHaveBeenLate(Board()); }

bool OrderBoardScreen::IsShown() const {
    GameInterfaceManager* h = hud();
    engine::GameObject* p = h ? h->PanelObject(Panel()) : nullptr;
    auto* r = p ? engine::RectTransform::Of(p) : nullptr;
    return r && p->activeInHierarchy() && r->anchoredPosition.y == 0.0f;
}

std::vector<std::string> OrderBoardScreen::ShownButtons() const {
    std::vector<std::string> out;
    for (const engine::ObjectRef* ref : {&acceptButton, &nextButton, &sendButton, &rejectButton, &passthroughsButton}) {
        engine::GameObject* o = ref->Resolve(gameObject);
        auto* r = o ? engine::RectTransform::Of(o) : nullptr;
        // Exact comparison works because place writes this very constant. Names come out in the
        // list's order, not by position on screen.
        if (r && o->activeSelf() && r->anchoredPosition.y == kButtonShown) out.push_back(o->name);
    }
    return out;
}

std::string OrderBoardScreen::RequestText() const {
    auto* t = requestLabel.Get<engine::Text>(gameObject);
    return t ? t->text : std::string();
}

}  // namespace Brindle
