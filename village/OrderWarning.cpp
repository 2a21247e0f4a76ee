/*
 * Runs the dialog both order boards share: a question with yes and no, or a message with a close
 * button, shown by moving the panel and buttons between their places and a parked position. status
 * and shop remember what is being asked and for which board, and the button handlers act on them.
 * Late-order texts wait in listWarning; at day end they are shown one per close, and then
 * HideOrderWarning passes control to EndDayInterface.
 */
#include "village/OrderWarning.h"

#include "data/SoundManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "engine/base/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "shell/DaySteps.h"
#include "shell/SpecialItemManager.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "village/CooperativeInterfaceManager.h"
#include "village/FactoryInterfaceManager.h"

namespace Brindle {

OrderWarning* OrderWarning::instance = nullptr;

namespace {

// Anchored y of the panel; IsShown compares with kShown exactly. Buttons are parked by adding
// kParked to their own y.
constexpr float kShown = 0.0f;
constexpr float kParked = 10000.0f;
constexpr float kNextText = 0.2f;
constexpr float kBeforeTip = 1.5f;

GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }

std::string number(int n) { return std::to_string(n); }

engine::Text* textOf(const engine::ObjectRef& ref, const engine::GameObject* from) {
    engine::GameObject* o = ref.Resolve(from);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

void OrderWarning::Awake() {
    instance = this;
    auto at = [this](const engine::ObjectRef& ref) {
        engine::GameObject* o = ref.Resolve(gameObject);
        auto* r = o ? engine::RectTransform::Of(o) : nullptr;
        return r ? r->anchoredPosition : glm::vec2(0.0f);
    };
    // The laid-out places must be read before questionLayout moves a button, or a parked position
    // would be taken for the home one.
    yesAt_ = at(yesButton);
    noAt_ = at(noButton);
    closeAt_ = at(closeButton);
    auto wire = [this](const engine::ObjectRef& ref, std::function<void()> f) {
        engine::GameObject* o = ref.Resolve(gameObject);
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) b->onClick.AddListener(std::move(f));
    };
    wire(yesButton, [this] { WarningOrderButton(yesButton.Resolve(gameObject)); });
    wire(noButton, [this] { WarningOrderButton(noButton.Resolve(gameObject)); });
    wire(closeButton, [this] { CloseWarningOrderByButton(); });
    RegisterMethod("CloseWarningOrderByButton", [this] { CloseWarningOrderByButton(); });
    questionLayout();
    hidePanel();
}

void OrderWarning::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- primitives ----

void OrderWarning::place(const engine::ObjectRef& button, glm::vec2 at) {
    if (engine::GameObject* o = button.Resolve(gameObject))
        if (auto* r = engine::RectTransform::Of(o)) r->anchoredPosition = at;
}

// question_ also tells ShownText which label to read. Parking adds to the remembered place, not
// the current one, so repeated calls do not add up: a close button at y 40 parks at 10040 each
// time.
void OrderWarning::questionLayout() {
    question_ = true;
    place(yesButton, yesAt_);
    place(noButton, noAt_);
    place(closeButton, {closeAt_.x, closeAt_.y + kParked});
}

void OrderWarning::messageLayout() {
    question_ = false;
    place(yesButton, {yesAt_.x, yesAt_.y + kParked});
    place(noButton, {noAt_.x, noAt_.y + kParked});
    place(closeButton, closeAt_);
}

void OrderWarning::showPanel() {
    if (auto* r = engine::RectTransform::Of(gameObject)) UIExtensions::SetAnchoredPositionY(*r, kShown);
}

void OrderWarning::hidePanel() {
    if (auto* r = engine::RectTransform::Of(gameObject)) UIExtensions::SetAnchoredPositionY(*r, kParked);
}

bool OrderWarning::IsShown() const {
    auto* r = engine::RectTransform::Of(gameObject);
    return r && r->anchoredPosition.y == kShown && gameObject->activeInHierarchy();
}

// Questions and messages have a label each, so the other is emptied or its old text would stay
// beside the new one.
void OrderWarning::setQuestion(const std::string& text) {
    if (auto* t = textOf(dialogLabel, gameObject)) t->text = text;
    if (auto* t = textOf(dialogLabel2, gameObject)) t->text = "";
    questionLayout();
}

void OrderWarning::setMessage(const std::string& text) {
    if (auto* t = textOf(dialogLabel2, gameObject)) t->text = text;
    if (auto* t = textOf(dialogLabel, gameObject)) t->text = "";
    messageLayout();
}

std::string OrderWarning::ShownText() const {
    auto* t = textOf(question_ ? dialogLabel : dialogLabel2, gameObject);
    return t ? t->text : "";
}

void OrderWarning::playSound(const engine::AudioClip& clip) {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject->AddComponent<engine::AudioSource>();
    SoundManager::Play(source, clip);
}

// ---- the day-end chain ----

void OrderWarning::ShowDayEndWarnings(const std::string& dayEndState) {
    if (instance) instance->ShowOrderWarning(dayEndState);
    else engine::Log::Error("OrderWarning: the scene has no order dialog; the day end (" + dayEndState + ") stops here");
}

void OrderWarning::ShowOrderWarning(const std::string& dayEndState) {
    // Kept in a field because the chain can span several closes before HideOrderWarning hands it
    // to EndDayInterface.
    state = dayEndState;
    if (listWarning.empty()) {
        StartCoroutine(HideOrderWarning(), "HideOrderWarning");
        return;
    }
    ShowOrderWarning();
}

// Shows the front text without taking it out; CloseWarningOrder does that, and only while status
// is "failed". key_ is emptied because the queued text is already finished.
void OrderWarning::ShowOrderWarning() {
    if (listWarning.empty()) return;
    playSound(failSound);
    status = "failed";
    key_.clear();
    setMessage(listWarning.front());
    showPanel();
}

// The chain's last link, reached at once when no warning waits and otherwise after the last one is
// closed.
engine::Routine OrderWarning::HideOrderWarning() {
    hidePanel();
    engine::Time::timeScale = 1.0f;
    if (WarningDialog* dialog = WarningDialog::Instance()) dialog->ActivePreFadeScreen();
    // Real time: a slide-out still under way may pause the game after the
    // line above, and a paused wait would hold the day end for ever.
    co_await engine::WaitForSecondsRealtime(kBeforeTip);
    if (GameInterfaceManager* h = hud()) h->EndDayInterface(state);
}

// ---- questions and messages ----

void OrderWarning::ShowAcceptOrder(const std::string& itemId, int amount, int day, const std::string& board) {
    // WarningOrderButton later picks the board by shop and the action by status, so both must be
    // set before the question can be answered.
    shop = board;
    status = "accept";
    key_ = board + "Order";
    std::string text = TextManager::GetText(key_);
    text = TextManager::Replace(text, "[order]", TextManager::GetText(itemId + "Name"));
    text = TextManager::Replace(text, "[amount]", number(amount));
    text = TextManager::Replace(text, "[day]", number(day));
    setQuestion(text);
    showPanel();
}

void OrderWarning::ShowRejectOrder(int penalty, const std::string& board) {
    shop = board;
    status = "reject";
    key_ = board + "OrderReject";
    setQuestion(TextManager::Replace(TextManager::GetText(key_), "[Penalty]", number(penalty)));
    showPanel();
}

// There is no showPanel here: the accept question is still on screen and this message replaces it.
// With status "none" a close just brings back the default interface.
void OrderWarning::ShowOrderAccept(const std::string& board) {
    status = "none";
    key_ = board + "OrderAccept";
    setMessage(TextManager::GetText(key_));
}

void OrderWarning::ShowSendOrder(int money, int fame, int exp, const std::string& board) {
    playSound(successSound);
    shop = board;
    status = "send";
    key_ = board + "OrderCompleted";
    std::string text = TextManager::GetText(key_);
    // money comes without the coin multiplier: 200 at a multiplier of 2 is shown as 400. Fame has
    // no such multiplier.
    text = TextManager::Replace(text, "[money]", number(money * SpecialItemManager::GetSpecial(SpecialItemManager::coin)));
    text = TextManager::Replace(text, "[reward]", number(fame));
    text = TextManager::Replace(text, "[exp]", number(exp * SpecialItemManager::GetSpecial(SpecialItemManager::exp)));
    setMessage(text);
    showPanel();
}

void OrderWarning::ShowFailedOrder(int penalty, const std::string& board) {
    playSound(failSound);
    // Not "failed", because closing this message must not take a text out of listWarning or go on
    // with the day end.
    status = "failedByReject";
    key_ = board + "OrderFailed";
    setMessage(TextManager::Replace(TextManager::GetText(key_), "[penalty]", number(penalty)));
}

void OrderWarning::ShowHaveAcceptCooperativeOrder() {
    if (GameInterfaceManager* h = hud()) h->HideInterface();
    key_ = "CooperativeOrderOut";
    setMessage(TextManager::GetText(key_));
    showPanel();
}

void OrderWarning::ShowHaveAcceptFactoryOrder() {
    if (GameInterfaceManager* h = hud()) h->HideInterface();
    key_ = "FactoryOrderOut";
    setMessage(TextManager::GetText(key_));
    showPanel();
}

// ---- buttons ----

void OrderWarning::WarningOrderButton(engine::GameObject* pressed) {
    // Whatever is not the yes button counts as a no, a null included.
    const bool yes = pressed && pressed == yesButton.Resolve(gameObject);
    const bool coop = shop == "Cooperative";
    // Any shop other than "Cooperative" means the factory. A missing board stays null through the
    // cast, hence the checks below.
    OrderBoardScreen* board = coop ? static_cast<OrderBoardScreen*>(CooperativeInterfaceManager::Instance())
                                   : static_cast<OrderBoardScreen*>(FactoryInterfaceManager::Instance());
    if (yes) {
        if (status == "accept" && board) board->AcceptOrder();
        else if (status == "reject" && board) board->RejectOrder();
        // The panel stays up after a yes, since the board's AcceptOrder or RejectOrder puts its
        // result message into this same dialog.
        return;
    }
    GameInterfaceManager* h = hud();
    if (status == "accept") {
        if (coop) {
            // Nothing is accepted yet, so RejectOrder takes no fame; it closes the board's panel,
            // which is then brought back.
            if (board) board->RejectOrder();
            if (h) h->ReshowPanel("Cooperative");
        } else if (h) {
            h->ReshowPanel("Factory");
        }
    } else if (status == "reject" || status == "send") {
        if (h) h->ShowDefaultInterface();
    }
    hidePanel();
}

void OrderWarning::CloseWarningOrderByButton() { StartCoroutine(CloseWarningOrder(), "CloseWarningOrder"); }

engine::Routine OrderWarning::CloseWarningOrder() {
    hidePanel();
    questionLayout();
    engine::Time::timeScale = 1.0f;
    // status says what was just closed. With two late orders the first close leaves one text and
    // shows it; the second leaves none and starts HideOrderWarning.
    if (status == "failed") {
        if (!listWarning.empty()) listWarning.erase(listWarning.begin());
        // Real time: the HUD's slide-out that came with the day's first screen
        // may still be under way and pause the game after the line above; a
        // paused wait would hold the day end for ever.
        co_await engine::WaitForSecondsRealtime(kNextText);
        if (!listWarning.empty()) ShowOrderWarning();
        else StartCoroutine(HideOrderWarning(), "HideOrderWarning");
    } else if (status == "send") {
        if (GameInterfaceManager* h = hud()) h->ShowDefaultInterface();
        co_await engine::WaitForSeconds(kNextText);
        status = "none";
        // The HUD is looked up again, as it may have gone during the wait. The board's complete
        // set showLevelUp; clearing it first keeps the level-up from showing twice.
        if (GameInterfaceManager* h = hud(); h && h->showLevelUp) {
            h->showLevelUp = false;
            h->ShowLevelUp();
        }
    } else if (GameInterfaceManager* h = hud()) {
        h->ShowDefaultInterface();
    }
}

// The day's step (shell/DaySteps.h): the late orders, one by one, then the tip.
static const engine::FillHook dayEnd(DaySteps::Step("OrderWarning.ShowDayEndWarnings"), [](const DayCall& c) {
    OrderWarning::ShowDayEndWarnings(c.state);
    return true;
});

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::OrderWarning, "OrderWarning")
