/*
 * Shows one message at a time in the box and lets OK carry out what the message's state calls for.
 * Most of the show operations finish a text and hand it to show(), which sets label, key and state
 * before moving the box into view; CloseDialog() later compares that state string to pick its
 * branch. The year-end verdict passes through the box twice: the first OK runs
 * ShowEndYearReward(), which changes the state, and the second runs afterVerdict(). Objects are
 * resolved on use, and a missing object or component makes that step do nothing.
 */
#include "shell/WarningDialog.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "shell/MoneyManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "shell/DaySteps.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "shell/TipInterfaceManager.h"
#include "shell/YearObjectiveManager.h"

namespace Brindle {

WarningDialog* WarningDialog::instance = nullptr;

namespace {

constexpr float kShown = 0.0f;
// Hiding moves the box here instead of deactivating it, so the position, not the active flag
// alone, tells whether a message is up.
constexpr float kParked = 10000.0f;
// The last calendar year whose end shows the verdict: later years end the game.
constexpr int kLastVerdictYear = 2015;

std::string number(int n) { return std::to_string(n); }

GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }

// Seasons count from 0, so season 2 is the third. Year counter 4 gives 4 + 2011 = 2015 and still
// passes; counter 5 gives 2016 and fails. Without a slot the answer is false.
bool isYearsLastDay() {
    const ProfileSlot* s = DataManager::Slot();
    return s && s->Day == 30 && s->Season == 2 && s->Year + 2011 <= kLastVerdictYear;
}
}  // namespace

void WarningDialog::Awake() {
    instance = this;
    if (engine::GameObject* o = okButton.Resolve(gameObject))
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this] { CloseDialog(); });
    RegisterMethod("CloseDialog", [this] { CloseDialog(); });
}

void WarningDialog::OnDestroy() {
    // Clears the pointer only while it is still this object's: if another dialog woke before this
    // one was destroyed, the pointer already belongs to that one and must stay.
    if (instance == this) instance = nullptr;
}

// ---- primitives ----

void WarningDialog::setLabel(const std::string& text) {
    engine::GameObject* o = label.Resolve(gameObject);
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = text;
}

// Text, key and state are replaced even when the box cannot be resolved, so the next OK acts on
// the new state either way.
void WarningDialog::show(const std::string& text, const std::string& state, const std::string& key) {
    setLabel(text);
    key_ = key;
    shopText = state;
    engine::GameObject* box = dialog.Resolve(gameObject);
    if (auto* r = box ? engine::RectTransform::Of(box) : nullptr) UIExtensions::SetAnchoredPositionY(*r, kShown);
}

void WarningDialog::hide() {
    engine::GameObject* box = dialog.Resolve(gameObject);
    if (auto* r = box ? engine::RectTransform::Of(box) : nullptr) UIExtensions::SetAnchoredPositionY(*r, kParked);
}

// Does not park the box; callers pair it with hide().
void WarningDialog::resume() {
    engine::Time::timeScale = 1.0f;
    if (GameInterfaceManager* h = hud()) h->ShowInterface();
}

void WarningDialog::CloseAndResume() {
    resume();
    hide();
}

// Calls the HUD operation by its registered name. Without a HUD nothing is re-shown, yet the
// caller still parks the box.
void WarningDialog::reshow(const char* operation) {
    if (GameInterfaceManager* h = hud()) h->Call(operation);
}

// The exact float comparison works because show() writes this same constant. A box under a
// deactivated parent counts as not shown.
bool WarningDialog::IsShown() const {
    engine::GameObject* box = dialog.Resolve(gameObject);
    auto* r = box ? engine::RectTransform::Of(box) : nullptr;
    return r && r->anchoredPosition.y == kShown && box->activeInHierarchy();
}

std::string WarningDialog::ShownText() const {
    engine::GameObject* o = label.Resolve(gameObject);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

// ---- show operations ----

void WarningDialog::ShowDialog(const std::string& shopState, const std::string& textId) {
    show(TextManager::GetText(textId), shopState, textId);
}

void WarningDialog::ShowDialog(const std::string& textId) { ShowDialog("Warning", textId); }

void WarningDialog::ShowDialogAnimalDied(const std::string& text) { show(text, "AnimalWarning", ""); }

void WarningDialog::ShowDialogPlantWrongSeason(const std::string& text, int count) {
    // The text arrives already looked up, so there is no key to record. A count of 3 turns "[num]"
    // into "3".
    show(TextManager::Replace(text, "[num]", number(count)), "PlantWrongSeason", "");
}

void WarningDialog::ShowDialogAnimalSold(const std::string& textId, int total) {
    show(TextManager::Replace(TextManager::GetText(textId), "[money]", number(total)), "AnimalSold", textId);
}

void WarningDialog::ShowDialogStableFull(const std::string& textId) {
    show(TextManager::GetText(textId), "StableFull", textId);
}

void WarningDialog::ShowDialogSelling(const std::string& shopState, const std::string& textId,
                                      const std::string& itemTextId) {
    // The item's name is a text id too and is looked up before it goes into the sentence.
    show(TextManager::Replace(TextManager::GetText(textId), "[Item]", TextManager::GetText(itemTextId)), shopState,
         textId);
}

void WarningDialog::ShowDialogBuying(const std::string& shopState, const std::string& textId,
                                     const std::string& itemTextId, int amount) {
    // Two passes: the item name goes in first, then "[Amount]" is replaced in that result, so an
    // amount of 5 becomes "5".
    std::string text = TextManager::Replace(TextManager::GetText(textId), "[Item]", TextManager::GetText(itemTextId));
    show(TextManager::Replace(text, "[Amount]", number(amount)), shopState, textId);
}

void WarningDialog::ShowDialogBuyingStock(const std::string& shopState, const std::string& textId,
                                          const std::string& itemTextId) {
    show(TextManager::Replace(TextManager::GetText(textId), "[Item]", TextManager::GetText(itemTextId)), shopState,
         textId);
}

void WarningDialog::ShowDialogFullItem(const std::string& textId, const std::string& shopState) {
    show(TextManager::GetText(textId), shopState, textId);
}

void WarningDialog::ShowDialogDisaster(const std::string& disasterId) {
    show(TextManager::GetText(disasterId), "Disaster", disasterId);
}

void WarningDialog::ShowDialogCloseShop(const std::string& text, const std::string& key) { show(text, "CloseShop", key); }

void WarningDialog::ShowDialogCloseBankShop(const std::string& text) { show(text, "CloseBankShop", ""); }

void WarningDialog::ShowDialogFallingDown() { show(TextManager::GetText("FallingDown"), "FallingDown", "FallingDown"); }

void WarningDialog::ShowDialogEndDay() { show(TextManager::GetText("EndDay"), "EndDay", "EndDay"); }

void WarningDialog::ShowObjectiveAlert() {
    // Reads the static target that AlertObjective() filled in, which is 0 unless an announcement
    // was raised; the overload below looks up the year's row instead.
    show(TextManager::Replace(TextManager::GetText("YearObjective"), "[fame]", number(YearObjectiveManager::objective)),
         "ObjectiveAlert", "YearObjective");
}

void WarningDialog::ShowObjectiveAlert(const std::string& text) {
    show(TextManager::Replace(text, "[fame]", number(YearObjectiveManager::GetObjective())), "ObjectiveAlert", "");
}

void WarningDialog::ShowEndYearDialog(const std::string& text, const std::string& entry) {
    // Kept until afterVerdict(), which turns it into "SkipDay" or "EndDay". Any entry other than
    // "skip" counts as the clock.
    isSkip = entry == "skip";
    show(text, "ObjectiveAlertEndYear", "");
}

void WarningDialog::ShowEndYearReward() {
    ProfileSlot* s = DataManager::Slot();
    const int objective = YearObjectiveManager::GetObjective();
    // Reaching the target exactly counts as success: with a target of 500, a fame of 499 fails and
    // 500 is paid.
    if (s && s->Fame < objective) {
        key_ = "YearObjectiveFailed";
        setLabel(TextManager::Replace(TextManager::GetText(key_), "[fame]", number(objective)));
    } else {
        const int reward = YearObjectiveManager::GetYearObjectiveReward();
        key_ = "YearObjectiveCompleted";
        setLabel(TextManager::Replace(TextManager::GetText(key_), "[money]", number(reward)));
        MoneyManager::AddMoney(reward, false);
    }
    // Moves the state on so that the next OK goes to afterVerdict(); with the old state it would
    // come back here and pay the reward again.
    shopText = "ShowEndYearReward";
}

void WarningDialog::ActivePreFadeScreen() {
    if (engine::GameObject* fade = preEndDayFade.Resolve(gameObject)) fade->SetActive(true);
}

void WarningDialog::ShowTip() { setLabel(TipInterfaceManager::RandomTipText()); }

// ---- OK ----

void WarningDialog::afterVerdict() {
    // Parked before the checks run, so that a message they put into this box is not hidden again.
    hide();
    // The verdict passes one day: a loan due today is collected here too.
    DayEndChecks(2, 1, isSkip ? "SkipDay" : "EndDay");
}

// The two counts are separate because the callers differ: an ordinary day end passes 1 and 1, the
// verdict 2 and 1, a faint 2 and 2.
void WarningDialog::DayEndChecks(int days, int loanDays, const std::string& state) {
    DayCall call;
    call.days = days;
    call.loanDays = loanDays;
    call.state = state;
    DaySteps::Run(DayMoment::Evening, call);
}

void WarningDialog::afterEndDay() {
    // On the year's last day this OK does not end the day yet. The verdict text replaces the
    // message in the same box, and the evening checks wait for afterVerdict().
    if (isYearsLastDay()) {
        ShowEndYearDialog(TextManager::GetText("YearObjectiveEndYear"), "endday");
        engine::Time::timeScale = 1.0f;
        return;
    }
    hide();
    DayEndChecks(1, 1, "EndDay");
    engine::Time::timeScale = 1.0f;
}

void WarningDialog::afterFalling() {
    hide();
    DayEndChecks(2, 2, "Pass2Day");
}

void WarningDialog::CloseDialog() {
    // A copy, because the branches can put up another message and so overwrite shopText while this
    // function is still running.
    const std::string state = shopText;
    // The shop branches bring their screen back and park the box but leave the time scale alone.
    if (state == "Warehouse") {
        if (GameInterfaceManager* h = hud()) h->ShowWarehouseInterface();
        hide();
    } else if (state == "ShopTools") {
        reshow("ShowShopToolsInterface");
        hide();
    } else if (state == "ShopGifts") {
        reshow("ShowShopGiftsInterface");
        hide();
    } else if (state == "ShopSeeds") {
        reshow("ShowShopSeedsInterface");
        hide();
    } else if (state == "ShopMedicine") {
        reshow("ShowShopMedicineInterface");
        hide();
    } else if (state == "FoodShop") {
        reshow("ShowShopFoodInterface");
        hide();
    } else if (state == "Market") {
        reshow("ShowMarketInterface");
        hide();
    } else if (state == "SpecialItemsShop") {
        reshow("ShowSpecialItemsShopInterface");
        hide();
    } else if (state == "ActiveMineShop") {
        reshow("ShowActiveMineItemShopInterface");
        hide();
    } else if (state == "ShopAnimal" || state == "StableFull") {
        reshow("ShowShopAnimalInterface");
        hide();
    } else if (state == "Buying") {
        reshow("ShowBuying");
        hide();
    } else if (state == "CloseShop" || state == "Warning") {
        resume();
        hide();
    } else if (state == "Disaster" || state == "ObjectiveAlert") {
        resume();
        hide();
        // Closing the announcement lowers the saved flag that AlertObjective() raised; a disaster
        // message shares the branch but must not touch it.
        if (state == "ObjectiveAlert")
            if (ProfileSlot* s = DataManager::Slot()) s->AlertObjective = "false";
    } else if (state == "ObjectiveAlertEndYear") {
        // The box stays up: the result replaces the text and waits for a second OK.
        ShowEndYearReward();
    } else if (state == "ShowEndYearReward") {
        afterVerdict();
    } else if (state == "FallingDown") {
        afterFalling();
    } else if (state == "EndDay") {
        afterEndDay();
    } else if (state == "AnimalWarning") {
        // The next dead animal's text, or the chain goes on.
        TimeManager::CheckAnimalDied(true);
    } else if (state == "PlantWrongSeason") {
        // Like the branch before it, this one does not park the box itself; the call decides what
        // follows.
        TimeManager::CheckDisaster(true);
    } else if (state == "AnimalSold") {
        // Time runs again and the box is parked before the reward step, so a message from that
        // step would stay visible. The HUD is not brought in here.
        engine::Time::timeScale = 1.0f;
        hide();
        TimeManager::CallReward();
    } else if (state == "CloseBankShop") {
        resume();
        hide();
        TimeManager::SetSoundBGM();
    } else if (state == "Minigame") {
        // Only parks the box; time scale and HUD stay as they are.
        hide();
    } else {
        // A state no caller uses: the message still closes and play goes on.
        resume();
        hide();
    }
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::WarningDialog, "WarningDialog")
