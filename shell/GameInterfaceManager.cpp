#include "shell/GameInterfaceManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "data/kit/Tweens.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "player/PlayerAnimation.h"
#include "data/ObjectLibrary.h"
#include "online/Social.h"
#include "player/ActionController.h"
#include "player/PlayerController.h"
#include "shell/TimeManager.h"

namespace Brindle {

using engine::GameObject;
using engine::ObjectRef;
using engine::RectTransform;

GameInterfaceManager* GameInterfaceManager::instance = nullptr;

namespace {
// A modal screen coming up slides the player-detail panel out.
void forceHideDetail() {
    if (auto* hub = ActionController::Instance()) hub->ForceHideDetail();
}
}  // namespace

namespace {
int64_t searchedInFrame = -1;  // the frame in which a search found no HUD
}  // namespace
static const engine::ClassState resetHud("GameInterfaceManager", GameInterfaceManager::isOnQuit, searchedInFrame);

namespace {
using G = GameInterfaceManager;
// P: the day end parks it (HideAllInterface); D: a completed slide-in deactivates it (DisableAllPanel).
using S = PanelSlide;

// Every panel: its name, its place under the HUD, its slide kind, its flags
// and the names of its open, re-show, close and move-out operations ("" where
// it has none). A new panel is one more row here (or one AddPanel call from
// its feature). The backdrop and the screens that are moved by other screens
// are rows too, so that the bulk operations reach them.
constexpr unsigned P = kDayEndParks, D = kSlideInDisables;
std::vector<PanelRow> builtInPanels() {
    return {
        // Shops, bank and market: opened after their greeter dialog slid the HUD out.
        {"ShopTools", "Panels/PanelShopTools", S::Shop, kBuyGuide | P,
         {"ShowShopTools", "ShowShopToolsInterface", "HideShopTools", "HideShopToolsInterface"}},
        {"ShopSeeds", "Panels/PanelShopSeeds", S::Shop, kBuyGuide | P | D,
         {"ShowShopSeeds", "ShowShopSeedsInterface", "HideShopSeeds", "HideShopSeedsInterface"}},
        {"ShopGifts", "Panels/PanelShopGifts", S::Shop, kBuyGuide | P | D,
         {"ShowShopGifts", "ShowShopGiftsInterface", "HideShopGifts", "HideShopGiftsInterface"}},
        {"ShopAnimal", "Panels/PanelShopAnimal", S::Shop, kBuyGuide | P | D,
         {"ShowShopAnimal", "ShowShopAnimalInterface", "HideShopAnimal", "HideShopAnimalInterface"}},
        {"ShopMedicine", "Panels/PanelShopMedicine", S::Shop, kBuyGuide | P | D,
         {"ShowShopMedicine", "ShowShopMedicineInterface", "HideShopMedicine", "HideShopMedicineInterface"}},
        {"ShopMiniGame", "Panels/PanelShopMiniGame", S::Shop, kMoveOutDeactivates | D,
         {"ShowShopMiniGame", "ShowShopMiniGameInterface", "HideShopMiniGame", "HideShopMiniGameInterface"}},
        {"ShopHouseOfLuck", "Panels/PanelHouseOfLuck", S::Shop, kMoveOutDeactivates | D,
         {"ShowShopHouseOfLuck", "ShowShopHouseOfLuckInterface", "HideShopHouseOfLuck",
          "HideShopHouseOfLuckeInterface"}},
        {"Bank", "Panels/PanelBank", S::Shop, kMoveOutDeactivates,
         {"ShowBank", "ShowBankInterface", "HideBankGame", "HideBankInterface"}},
        {"Market", "Panels/PanelMarket", S::Shop, kBuyGuide,
         {"ShowMarket", "ShowMarketInterface", "HideMarket", "HideMarketInterface"}},
        {"ShopFood", "Panels/PanelShopFood", S::Shop, kBuyGuide,
         {"ShowShopFood", "ShowShopFoodInterface", "HideShopFood", "HideShopFoodInterface"}},
        // Shops whose managers move panels of their own; the router does the backdrop and the music.
        {"SpecialItemsShop", "", S::Shop, kBuyGuide,
         {"ShowSpecialItemsShop", "ShowSpecialItemsShopInterface", "HideSpecialItemsShop", ""}},
        {"ActiveMineItemShop", "", S::Shop, 0,
         {"ShowActiveMineItemShop", "ShowActiveMineItemShopInterface", "HideActiveMineItemShop", ""}},
        // Order boards: the quick slide-out; closing resumes play, the board's manager slides the HUD in.
        {"Cooperative", "Panels/PanelCooperative", S::Pause, kQuickSlideOut | kMoveOutDeactivates | P | D,
         {"ShowCooperative", "ShowCooperativeInterface", "HideCooperative", "HideCooperativeInterface"}},
        {"Factory", "Panels/PanelFactory", S::Pause, kQuickSlideOut | kMoveOutDeactivates | P | D,
         {"ShowFactory", "ShowFactoryInterface", "HideFactory", "HideFactoryInterface"}},
        // The hotbar screen: three tabs, and the bag bar.
        {"Tool", "Panels/PanelTool", S::Tab, P | D, {"ShowTool", "ShowToolInterface", "HideTool", "HideToolInterface"},
         &G::StartInterface},
        {"Seed", "Panels/PanelSeed", S::Tab, P | D, {"", "ShowSeedInterface", "HideSeed", "HideSeedInterface"}},
        {"Item", "Panels/PanelItem", S::Tab, P | D, {"", "ShowItemInterface", "HideItem", "HideItemInterface"}},
        // The tab strip over the three bars: shown and hidden with them.
        {"Tabs", "Panels/PanelTabs", S::Tab, D, {"", "", "", ""}},
        {"Bag", "Panels/PanelBag", S::Modal, P | D, {"ShowBag", "", "HideBag", ""}, &G::StartBagInterface},
        // Dialogs.
        {"HouseDialog", "Panels/PanelHouseDialog", S::Pause, kMoveOutDeactivates | P | D,
         {"ShowSkipDay", "", "HideSkipDay", "HideSkipDayInterface"}},
        {"Selling", "Panels/PanelSelling", S::None, P | D, {"ShowSelling", "", "HideSelling", ""}},
        {"Buying", "Panels/PanelBuying", S::None, P | D, {"ShowBuying", "", "HideBuying", ""}},
        {"Help", "Panels/PanelHelp", S::Out, P | D, {"ShowHelp", "ShowHelpInterface", "HideHelp", ""}},
        {"MailBox", "Panels/PanelMailBox", S::Out, kMovesOnly | P, {"ShowMailBox", "", "HideMailBox", ""}},
        {"Quest", "Panels/PanelQuest", S::Modal, kRefusesSceneChange | P | D,
         {"ShowQuest", "ShowQuestInterface", "HideQuest", "HideQuestInterface"}},
        {"Collection", "Panels/PanelCollection", S::Modal, P | D,
         {"", "ShowCollectionInterface", "HideCollection", "HideCollectionInterface"}},
        {"PostAchievement", "", S::Modal, kRefusesSceneChange,
         {"ShowPostAchievement", "ShowPostAchievementInterface", "HidePostAchievement", "HidePostAchievementInterface"},
         nullptr, &G::CheckQueueAchievementNotiShow},
        {"Skill", "Panels/PanelSkill", S::Modal, kMovesOnly | kRefusesSceneChange | P,
         {"ShowSkill", "ShowSkillInterface", "HideSkill", "HideSkillInterface"}},
        {"Upgrade", "Panels/PanelUpgrade", S::Modal, kMovesOnly | P,
         {"ShowUpgrade", "ShowUpgradeInterface", "HideUpgrade", "HideUpgradeInterface"}},
        {"RestDialog", "Panels/PanelRestDialog", S::None, kMovesOnly | P, {"ShowRestDialog", "", "HideRestDialog", ""}},
        {"UnlockMap", "Panels/PanelUnlockMap", S::Modal, kMoveOutDeactivates | P | D,
         {"ShowNoticeUnlockMap", "", "HideNoticeUnlockMap", "HideNoticeUnlockMapInterface"}},
        {"UnderDevelop", "Panels/PanelUnderDevelop", S::Modal, P | D, {"ShowUnderDevelop", "", "HideUnderDevelop", ""}},
        // Popups of other screens without a panel here (the seasoning cupboard).
        {"Popup", "", S::Modal, 0, {"ShowPopupInterface", "", "HidePopupInterface", ""}, &G::StartInterface},
        // Moved by their own operations below or by other screens.
        {"BG", "Panels/PanelBG", S::Own, D, {"", "", "", ""}},
        {"Warehouse", "Panels/PanelWarehouse", S::Own, kSellGuide | P | D, {"", "", "", ""}},
        {"Warehouse1", "Panels/PanelWarehouse1", S::Own, P | D, {"", "", "", ""}},
        {"InApp", "Panels/PanelInApp", S::Own, P, {"", "", "", ""}},
        {"TutorialAnimal", "Panels/PanelTutorialAnimal", S::Own, P | D, {"", "", "", ""}},
        {"NpcDialog", "Panels/PanelNpcDialog", S::Own, P | D, {"", "", "", ""}},
        {"LevelUp", "Panels/PanelLevelUp", S::Own, P, {"", "", "", ""}},
        {"Upgraded", "Panels/PanelUpgraded", S::Own, P, {"", "", "", ""}},
        {"AskQuit", "Panels/PanelAskQuit", S::Own, P | D, {"", "", "", ""}},
        {"Tip", "Panels/PanelTip", S::Own, D, {"", "", "", ""}},
        {"DailyReward", "Panels/PanelDailyReward", S::Own, 0, {"", "", "", ""}},
    };
}

std::vector<PanelRow>& table() {
    static std::vector<PanelRow> rows = builtInPanels();
    return rows;
}

// Rows added during start-up (by features) stay; rows a test adds later go at the next world reset.
static const engine::ClassState resetTable("GameInterfaceManager.Panels", [] {
    static size_t startUpRows = static_cast<size_t>(-1);
    if (startUpRows == static_cast<size_t>(-1)) startUpRows = table().size();
    else table().resize(startUpRows);
});

// The feature steps of every panel, made on first use; never moved.
struct StepSet {
    std::array<std::string, 4> names;
    std::array<std::unique_ptr<engine::Hook<void(GameInterfaceManager&)>>, 4> hooks;
};
// Never destroyed: hooks live as long as the program (the reset registry keeps
// their names and states, and a destroyed map would take them at exit).
std::map<std::string, StepSet>& steps() {
    static auto* all = new std::map<std::string, StepSet>();
    return *all;
}

constexpr const char* kOpNames[4] = {"Open", "Reshow", "Close", "MoveOut"};

// The operations that are not a panel row's.
using Op = void (*)(GameInterfaceManager&);
#define BRINDLE_OP(name) {#name, [](GameInterfaceManager& g) { g.name(); }}
const std::vector<std::pair<std::string, Op>>& ownOperations() {
    static const std::vector<std::pair<std::string, Op>> ops = {
        BRINDLE_OP(HideInterface),
        BRINDLE_OP(ShowInterface),
        BRINDLE_OP(ShowDefaultInterface),
        BRINDLE_OP(HideInterfaceWithoutTimeScale),
        BRINDLE_OP(HideAllInterface),
        BRINDLE_OP(DisableAllPanel),
        BRINDLE_OP(EnableToolsShop),
        BRINDLE_OP(ShowWarehouse),
        BRINDLE_OP(ShowWarehouseInterface),
        BRINDLE_OP(HideWarehouse),
        BRINDLE_OP(HideWarehouseInterface),
        BRINDLE_OP(ShowInAppByButton),
        BRINDLE_OP(ShowInAppInterface),
        BRINDLE_OP(HideInAppButton),
        BRINDLE_OP(ShowTutorialAnimal),
        BRINDLE_OP(HideTutorialAnimal),
        BRINDLE_OP(CheckBoxTutorialAnimal),
        BRINDLE_OP(ShowGuideBuy),
        BRINDLE_OP(HideGuideBuy),
        BRINDLE_OP(ShowGuideSell),
        BRINDLE_OP(HideGuideSell),
        BRINDLE_OP(RechangeIconAction),
        BRINDLE_OP(SetDefualtIconAction),
        BRINDLE_OP(CheckToShowBasket),
        BRINDLE_OP(StartInterface),
        BRINDLE_OP(SetBagSlot),
        BRINDLE_OP(ResetItemInHand),
        BRINDLE_OP(CheckToResetDetailButtonToHelp),
        BRINDLE_OP(SetButtonForFood),
        BRINDLE_OP(OrderInterface),
        BRINDLE_OP(CheckQueueAchievementNotiShow),
    };
    return ops;
}
#undef BRINDLE_OP

}  // namespace

// ---- the panel table ----

const std::vector<PanelRow>& GameInterfaceManager::Panels() { return table(); }

void GameInterfaceManager::AddPanel(const PanelRow& row) {
    if (Panel(row.name)) {
        engine::Log::Error(std::string("GameInterfaceManager: a panel named ") + row.name + " is already in the table");
        return;
    }
    table().push_back(row);
}

const PanelRow* GameInterfaceManager::Panel(const std::string& name) {
    for (const auto& row : table())
        if (name == row.name) return &row;
    return nullptr;
}

engine::Hook<void(GameInterfaceManager&)>& GameInterfaceManager::Step(const std::string& panel, PanelOp op) {
    StepSet& set = steps()[panel];
    const int i = static_cast<int>(op);
    if (!set.hooks[i]) {
        set.names[i] = panel + "." + kOpNames[i];
        set.hooks[i] = std::make_unique<engine::Hook<void(GameInterfaceManager&)>>(set.names[i].c_str());
    }
    return *set.hooks[i];
}

std::vector<std::string> GameInterfaceManager::OperationNames() {
    std::vector<std::string> names;
    for (const auto& row : table())
        for (const char* op : row.ops)
            if (op && *op) names.emplace_back(op);
    for (const auto& op : ownOperations()) names.push_back(op.first);
    for (const auto& op : ScreenOperations()) names.push_back(op.first);
    return names;
}

bool GameInterfaceManager::Call(const std::string& operation) {
    for (const auto& row : table())
        for (int i = 0; i < 4; ++i)
            if (row.ops[i] && *row.ops[i] && operation == row.ops[i]) {
                runRow(row, static_cast<PanelOp>(i));
                return true;
            }
    for (const auto& [name, fn] : ownOperations())
        if (operation == name) {
            fn(*this);
            return true;
        }
    for (const auto& [name, fn] : ScreenOperations())
        if (operation == name) {
            fn(*this);
            return true;
        }
    return false;
}

bool GameInterfaceManager::RunPanel(const std::string& panel, PanelOp op) {
    const PanelRow* row = Panel(panel);
    const int i = static_cast<int>(op);
    if (!row || !row->ops[i] || !*row->ops[i]) {
        engine::Log::Error("GameInterfaceManager: " + panel + (row ? " has no " + std::string(kOpNames[i]) + " operation"
                                                                   : " is not in the panel table"));
        return false;
    }
    runRow(*row, op);
    return true;
}

GameObject* GameInterfaceManager::panelOf(const PanelRow& row) const {
    if (!row.path || !*row.path || !gameObject) return nullptr;
    const size_t index = static_cast<size_t>(&row - table().data());
    auto& refs = const_cast<std::vector<ObjectRef>&>(panels_);
    if (index >= table().size()) return ObjectRef(row.path).Resolve(gameObject);
    if (refs.size() < table().size()) refs.resize(table().size());
    if (refs[index].path.empty()) refs[index] = ObjectRef(row.path);
    return refs[index].Resolve(gameObject);
}

GameObject* GameInterfaceManager::PanelObject(const std::string& panel) const {
    const PanelRow* row = Panel(panel);
    return row ? panelOf(*row) : nullptr;
}

// ---- primitives ----

GameObject* GameInterfaceManager::Obj(const ObjectRef& ref) const { return ref.Resolve(gameObject); }

RectTransform* GameInterfaceManager::Rect(const ObjectRef& ref) const {
    GameObject* o = Obj(ref);
    return o ? RectTransform::Of(o) : nullptr;
}

void GameInterfaceManager::setActive(GameObject* panel, bool on) {
    if (panel) panel->SetActive(on);
}

void GameInterfaceManager::setY(GameObject* panel, float y) {
    if (RectTransform* r = panel ? RectTransform::Of(panel) : nullptr) UIExtensions::SetAnchoredPositionY(*r, y);
}

void GameInterfaceManager::setX(const ObjectRef& ref, float x) {
    if (RectTransform* r = Rect(ref)) UIExtensions::SetAnchoredPositionX(*r, x);
}

void GameInterfaceManager::show(GameObject* panel) {
    setActive(panel, true);
    setY(panel, kShown);
}

void GameInterfaceManager::park(GameObject* panel) { setY(panel, kParked); }

void GameInterfaceManager::parkOff(GameObject* panel) {
    setY(panel, kParked);
    setActive(panel, false);
}

void GameInterfaceManager::setLabel(const ObjectRef& ref, const std::string& text) {
    if (GameObject* o = Obj(ref))
        if (auto* t = o->GetComponent<engine::Text>()) t->text = text;
}

void GameInterfaceManager::setSprite(const ObjectRef& ref, const std::string& name) {
    if (GameObject* o = Obj(ref))
        if (auto* i = o->GetComponent<engine::Image>()) i->sprite = engine::Sprites::Get(name);
}

void GameInterfaceManager::setControl(bool on) { ActionController::controllable = on; }
void GameInterfaceManager::timeScale(float s) { engine::Time::timeScale = s; }

// ---- the rows' operations ----

void GameInterfaceManager::runRow(const PanelRow& row, PanelOp op) {
    GameObject* panel = panelOf(row);
    switch (op) {
        case PanelOp::Open:
            if ((row.flags & kRefusesSceneChange) && PlayerController::onChangeScene) return;
            openRow(row, panel);
            if (row.ownOpen) (this->*row.ownOpen)();
            break;
        case PanelOp::Reshow: reshowRow(row, panel); break;
        case PanelOp::Close:
            closeRow(row, panel);
            if (row.ownClose) (this->*row.ownClose)();
            break;
        case PanelOp::MoveOut: moveOutRow(row, panel); break;
    }
    Step(row.name, op)(*this);
}

void GameInterfaceManager::slideOut(const PanelRow& row) {
    if (row.flags & kQuickSlideOut) StartCoroutine(MoveInterface(false, kQuickSlide));
    else HideInterface();
}

void GameInterfaceManager::openRow(const PanelRow& row, GameObject* panel) {
    const bool movesOnly = row.flags & kMovesOnly;
    auto showIt = [&] { movesOnly ? setY(panel, kShown) : show(panel); };
    switch (row.slide) {
        case S::Own: return;
        case S::None: showIt(); return;
        case S::Shop:
            if (row.flags & kBuyGuide) ShowGuideBuy();
            if (row.flags & kSellGuide) ShowGuideSell();
            showIt();
            show(PanelObject("BG"));
            shopMusic();
            openingJingle();
            return;
        case S::Out:
            showIt();
            slideOut(row);
            return;
        case S::Tab:
            for (const auto& tab : table())
                if (tab.slide == S::Tab) setActive(panelOf(tab), true);
            setY(panel, kShown);
            break;
        case S::Pause:
        case S::Modal: showIt(); break;
    }
    slideOut(row);
    forceHideDetail();
}

void GameInterfaceManager::reshowRow(const PanelRow& row, GameObject* panel) {
    if (row.slide == S::Tab || (row.flags & kMovesOnly)) setY(panel, kShown);
    else show(panel);
    if (row.slide == S::Shop) {
        show(PanelObject("BG"));
        shopMusic();
    }
}

void GameInterfaceManager::closeRow(const PanelRow& row, GameObject* panel) {
    auto parkIt = [&] { (row.flags & kMovesOnly) ? park(panel) : parkOff(panel); };
    switch (row.slide) {
        case S::Own: return;
        case S::None:
        case S::Out: parkIt(); return;
        case S::Shop:
            parkOff(panel);
            parkOff(PanelObject("BG"));
            TimeManager::SetSoundBGM();
            return;
        case S::Pause:
            parkIt();
            timeScale(1.0f);
            return;
        case S::Modal:
            timeScale(1.0f);
            MoveInterfaceIn();
            parkIt();
            return;
        case S::Tab:
            park(panel);
            for (const auto& tab : table())
                if (tab.slide == S::Tab) setActive(panelOf(tab), false);
            timeScale(1.0f);
            MoveInterfaceIn();
            return;
    }
}

void GameInterfaceManager::moveOutRow(const PanelRow& row, GameObject* panel) {
    if (row.flags & kMoveOutDeactivates) parkOff(panel);
    else park(panel);
}

// ---- lifecycle ----

GameInterfaceManager* GameInterfaceManager::Instance() {
    if (instance && instance->alive() && instance->gameObject && instance->gameObject->alive()) return instance;
    // A scene without a HUD is searched once a frame at most: the farmer asks every frame.
    if (searchedInFrame == engine::Time::frameCount) return nullptr;
    instance = engine::FindObjectOfType<GameInterfaceManager>();
    if (!instance) searchedInFrame = engine::Time::frameCount;
    return instance;
}

void GameInterfaceManager::Awake() {
    instance = this;
    // A layout names a field's object by path; a path the scene lacks is a layout fault worth a line.
    engine::visit_fields(*this, [this](const char* name, auto& field) {
        using F = std::decay_t<decltype(field)>;
        auto check = [this, name](const ObjectRef& ref) {
            if (!ref.path.empty() && !ref.Resolve(gameObject))
                engine::Log::Warning(std::string("GameInterfaceManager: ") + name + " names " + ref.path +
                                     ", which the scene lacks");
        };
        if constexpr (std::is_same_v<F, ObjectRef>) check(field);
        else if constexpr (std::is_same_v<F, std::vector<ObjectRef>>)
            for (auto& r : field) check(r);
    });
    for (const auto& row : table())
        if (*row.path && !panelOf(row))
            engine::Log::Warning(std::string("GameInterfaceManager: the panel ") + row.name + " lives at " + row.path +
                                 ", which the HUD lacks");
    // A layout cannot name an image's kind (its "type" key names the component), so the bar is made a filled one here.
    if (GameObject* o = Obj(expProgressbar))
        if (auto* bar = o->GetComponent<engine::Image>()) bar->type = "Filled";
    if (GameObject* o = Obj(cooperativeIcon)) coopIconScale_ = o->transform.localScale;
    if (GameObject* o = Obj(factoryIcon)) factoryIconScale_ = o->transform.localScale;
    for (const std::string& name : OperationNames())
        RegisterMethod(name, [this, name] { Call(name); });
    findSlots();
}

void GameInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameInterfaceManager::Start() {
    OrderInterface();
    setLabel(askQuitLabel, TextManager::GetText("BackToMenuText"));
    showLevelUp = false;
    selectedItem = false;
    isOnQuit = false;
    setLabel(underDevelopLabel, TextManager::GetText("UnderDevelopment"));
    DisableAllPanel();
    if (!seasonUI.empty()) SetSeasonBadge();
    // The animal tutorial panel.
    setLabel(tutorialAnimalText, TextManager::GetText("CheckBox"));
    ProfileSlot* s = DataManager::Slot();
    setSprite(tutorialAnimalCheckBox, s && s->TutorialAnimal == "true" ? "CheckBoxActive" : "CheckBox");
    static const char* kTutorialKeys[] = {"TutorialAnimal1", "TutorialAnimal2", "TutorialAnimal3",
                                          "TutorialAnimal4", "TutorialAnimal5", "TutorialAnimal6",
                                          "TutorialAnimal7", "TutorialAnimal8", "TutorialAnimal9"};
    for (size_t i = 0; i < tutorialLabel.size() && i < 9; ++i)
        setLabel(tutorialLabel[i], TextManager::GetText(kTutorialKeys[i]));
    Hooks::QuestManager_CheckCanClaimQuest();
    CheckQueueAchievementNotiShow();
}

void GameInterfaceManager::Update() {
    UpdateReadouts();
    if (engine::Input::GetKeyUp("T")) SetDefualtIconAction();
}

// ---- slides ----

void GameInterfaceManager::slideBars(float timeX, float actionX, float seconds) {
    if (GameObject* o = Obj(panelTime)) TweenRectPosition::Begin(o, seconds, {timeX, 0.0f, 0.0f});
    if (GameObject* o = Obj(panelAction)) TweenRectPosition::Begin(o, seconds, {actionX, 0.0f, 0.0f});
}

void GameInterfaceManager::HideInterface() { MoveInterfaceOut(); }

engine::Coroutine GameInterfaceManager::MoveInterfaceOut() { return StartCoroutine(MoveInterface(false)); }

void GameInterfaceManager::ShowInterface() {
    timeScale(1.0f);
    MoveInterfaceIn();
}

void GameInterfaceManager::ShowDefaultInterface() {
    timeScale(1.0f);
    MoveInterfaceIn();
}

engine::Coroutine GameInterfaceManager::MoveInterfaceIn() { return StartCoroutine(MoveInterface(true)); }

engine::Routine GameInterfaceManager::MoveInterface(bool slideIn) {
    if (!slideIn) {
        mSlideIn = 0;
        setControl(false);
        slideBars(-kBarOut, kBarOut, kSlide);
        co_await engine::WaitForSeconds(kSlide);
        if (mSlideIn == 0) timeScale(0.0f);
    } else {
        mSlideIn = 1;
        timeScale(1.0f);
        if (!Hooks::GymManager_IsStartExercise()) setControl(true);
        slideBars(0.0f, 0.0f, kSlide);
        co_await engine::WaitForSeconds(kSlide);
        if (mSlideIn == 1) DisableAllPanel();
    }
}

engine::Routine GameInterfaceManager::MoveInterface(bool slideIn, float seconds) {
    if (!slideIn) {
        setControl(false);
        slideBars(-kBarOut, kBarOut, seconds);
        co_await engine::WaitForSeconds(seconds);
        ForceHideLevelUp();
        ForceHideUpgraded();
        timeScale(0.0f);
    } else {
        setControl(true);
        slideBars(0.0f, 0.0f, seconds);
        timeScale(1.0f);
        co_await engine::WaitForSeconds(kSlide);
        DisableAllPanel();
    }
}

void GameInterfaceManager::HideInterfaceWithoutTimeScale() { StartCoroutine(MoveOutInterfaceWithoutTimeScale()); }

engine::Routine GameInterfaceManager::MoveOutInterfaceWithoutTimeScale() {
    mSlideIn = 0;
    setControl(false);
    slideBars(-kBarOut, kBarOut, kSlide);
    co_await engine::WaitForSeconds(kSlide);
    if (mSlideIn == 0) {
        ForceHideLevelUp();
        ForceHideUpgraded();
    }
}

void GameInterfaceManager::MoveInterfaceTutorial(bool slideIn) {
    if (slideIn) slideBars(0.0f, 0.0f, kSlide);
    else slideBars(-kBarOut, kBarOut, kSlide);
}

void GameInterfaceManager::HideAllInterface() {
    for (const auto& row : table())
        if (row.flags & kDayEndParks) park(panelOf(row));
}

void GameInterfaceManager::DisableAllPanel() {
    for (const auto& row : table())
        if (row.flags & kSlideInDisables) setActive(panelOf(row), false);
}

// ---- shared shop steps ----

void GameInterfaceManager::shopMusic() {
    SoundManager::SetSoundBGM(shopBGM);
    SoundManager::StopEffectBGM();
}

void GameInterfaceManager::openingJingle() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject->AddComponent<engine::AudioSource>();
    SoundManager::Play(source, openShopSound);
}

// ---- panels with operations of their own ----

void GameInterfaceManager::EnableToolsShop() { setActive(PanelObject("ShopTools"), true); }

// The warehouse: two panels and the backdrop, the sell guide and the quick
// slide; the shop music without stopping the jingle channel, and no jingle.
void GameInterfaceManager::ShowWarehouse() {
    ShowGuideSell();
    for (const char* p : {"Warehouse", "Warehouse1", "BG"}) show(PanelObject(p));
    StartCoroutine(MoveInterface(false, kQuickSlide));
    forceHideDetail();
    Step("Warehouse", PanelOp::Open)(*this);
    SoundManager::SetSoundBGM(shopBGM);
}
void GameInterfaceManager::ShowWarehouseInterface() {
    for (const char* p : {"Warehouse", "Warehouse1", "BG"}) show(PanelObject(p));
    Step("Warehouse", PanelOp::Reshow)(*this);
}
void GameInterfaceManager::HideWarehouse() {
    for (const char* p : {"Warehouse", "Warehouse1", "BG"}) parkOff(PanelObject(p));
    TimeManager::SetSoundBGM();
    Step("Warehouse", PanelOp::Close)(*this);
}
void GameInterfaceManager::HideWarehouseInterface() {
    park(PanelObject("Warehouse"));
    park(PanelObject("Warehouse1"));
    Step("Warehouse", PanelOp::MoveOut)(*this);
}

namespace {
void trigger(GameObject* panel, const char* name) {
    if (!panel) return;
    if (auto* a = panel->GetComponent<engine::Animator>()) a->SetTrigger(name);
}
}  // namespace

void GameInterfaceManager::ShowInAppByButton() { StartCoroutine(ShowInApp(), "ShowInApp"); }

engine::Routine GameInterfaceManager::ShowInApp() {
    trigger(PanelObject("InApp"), UITriggerIdInfo::moveCenterInTrigger1p5);
    co_await engine::WaitForSeconds(kSlide);
    HideInterface();
    forceHideDetail();
}

void GameInterfaceManager::ShowInAppInterface() {
    trigger(PanelObject("InApp"), UITriggerIdInfo::moveCenterInTrigger1p5);
}

void GameInterfaceManager::HideInAppButton() { StartCoroutine(HideInApp(), "HideInApp"); }

engine::Routine GameInterfaceManager::HideInApp() {
    trigger(PanelObject("InApp"), UITriggerIdInfo::moveCenterOutTrigger1p5);
    timeScale(1.0f);
    MoveInterfaceIn();
    co_await engine::WaitForSeconds(0.5f);
}

void GameInterfaceManager::ShowTutorialAnimal() {
    StartCoroutine(StartShowTutorialAnimal(), "StartShowTutorialAnimal");
}

engine::Routine GameInterfaceManager::StartShowTutorialAnimal() {
    co_await engine::WaitForSeconds(1.0f);
    show(PanelObject("TutorialAnimal"));
    co_await MoveInterface(false, kTutorialSlide);
}

void GameInterfaceManager::HideTutorialAnimal() {
    StartCoroutine(MoveInterface(true, kTutorialSlide));
    parkOff(PanelObject("TutorialAnimal"));
}

void GameInterfaceManager::CheckBoxTutorialAnimal() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    if (s->TutorialAnimal != "true") {
        s->TutorialAnimal = "true";
        setSprite(tutorialAnimalCheckBox, "CheckBoxActive");
    } else {
        s->TutorialAnimal = "false";
        setSprite(tutorialAnimalCheckBox, "CheckBox");
    }
}

// ---- action buttons ----

void GameInterfaceManager::setButtonSprite(const ObjectRef& button, const std::string& name) {
    GameObject* o = Obj(button);
    if (!o) return;
    if (auto* img = o->GetComponent<engine::Image>()) img->sprite = engine::Sprites::Get(name);
    if (auto* b = o->GetComponent<engine::Button>()) {
        b->pressedSprite = engine::Sprites::Get(name + "Active");
        // The detail button keeps its look while it cannot be pressed.
        b->disabledSprite = &button == &buttonB ? engine::Sprites::Get(name) : nullptr;
    }
}

namespace {
std::string spriteName(const GameInterfaceManager& hud, const ObjectRef& button) {
    GameObject* o = hud.Obj(button);
    auto* img = o ? o->GetComponent<engine::Image>() : nullptr;
    return img && img->sprite ? img->sprite->name : "";
}
}  // namespace

std::string GameInterfaceManager::IconA() const { return spriteName(*this, buttonA); }
std::string GameInterfaceManager::IconB() const { return spriteName(*this, buttonB); }

void GameInterfaceManager::ChangeIconAction(const std::string& aButton, const std::string& bButton) {
    mButtonA = IconA();
    mButtonB = IconB();
    setButtonSprite(buttonA, aButton);
    setButtonSprite(buttonB, bButton);
}

void GameInterfaceManager::ChangeIconActionDontRemember(const std::string& aButton, const std::string& bButton) {
    setButtonSprite(buttonA, aButton);
    setButtonSprite(buttonB, bButton);
}

void GameInterfaceManager::ChangeIconAction(const std::string& aButton) {
    if (IconA() != aButton) setButtonSprite(buttonA, aButton);
}

void GameInterfaceManager::ChangeIconActionDontRemember(const std::string& aButton) {
    setButtonSprite(buttonA, aButton);
}

void GameInterfaceManager::ChangeIconDetail(const std::string& bButton) {
    mButtonB = IconB();
    setButtonSprite(buttonB, bButton);
}

void GameInterfaceManager::RechangeIconAction() {
    if (PlayerController::inHand == "Fishing" && ActionController::action == "Normal") {
        ChangeIconAction("FishingCancel");
        return;
    }
    ActionController::action = "Normal";
    setButtonSprite(buttonA, mButtonA);
}

void GameInterfaceManager::SetDefualtIconAction() {
    mButtonA = IconA();
    mButtonB = IconB();
}

void GameInterfaceManager::CheckToShowBasket() {
    ChangeIconAction("Hand", PlayerController::BagHasRoom() ? "GetItem" : "FullBasket");
}

// ---- guides ----

void GameInterfaceManager::showGuide(std::vector<ObjectRef>& guide, int hideFlag, const char* key) {
    if (hideFlag == 1 || guide.size() < 3) return;
    setLabel(guide[2], TextManager::GetText(key));
    setY(guide[1], kShown);
}

void GameInterfaceManager::hideGuide(std::vector<ObjectRef>& guide) {
    if (guide.size() > 1) park(Obj(guide[1]));
}

void GameInterfaceManager::flipGuide(int& flag, engine::Button* button) {
    int old = flag;
    flag = 1;
    if (button)
        if (auto* img = button->image()) img->sprite = engine::Sprites::Get(old == 1 ? "No" : "Yes");
}

void GameInterfaceManager::ShowGuideBuy() {
    if (ProfileSlot* s = DataManager::Slot()) showGuide(guideBuy, s->HideGuideBuy, "GuideBuy");
}
void GameInterfaceManager::HideGuideBuy() {
    if (ProfileSlot* s = DataManager::Slot()) s->HideGuideBuy = 1;
    if (GameInterfaceManager* main = Instance()) main->hideGuide(main->guideBuy);
}
void GameInterfaceManager::SetHideGuideBuy(engine::Button* button) {
    if (ProfileSlot* s = DataManager::Slot()) flipGuide(s->HideGuideBuy, button);
}
void GameInterfaceManager::ShowGuideSell() {
    if (ProfileSlot* s = DataManager::Slot()) showGuide(guideSell, s->HideGuideSell, "GuideSell");
}
void GameInterfaceManager::HideGuideSell() {
    if (ProfileSlot* s = DataManager::Slot()) s->HideGuideSell = 1;
    if (GameInterfaceManager* main = Instance()) main->hideGuide(main->guideSell);
}
void GameInterfaceManager::SetHideGuideSell(engine::Button* button) {
    if (ProfileSlot* s = DataManager::Slot()) flipGuide(s->HideGuideSell, button);
}

// ---- readouts and badges ----

float GameInterfaceManager::ExpFill(int level, int exp) {
    if (level >= kMaxBarLevel) return 0.0f;
    const LevelConfig* table = DataManager::levelConfig;
    const Level* row = table ? table->LevelAt(level) : nullptr;
    // A missing row or a zero target would read past the table or divide by zero: the bar stays empty.
    if (!row || row->exp <= 0) return 0.0f;
    return static_cast<float>(exp) / static_cast<float>(row->exp);
}

std::string GameInterfaceManager::FaceFor(int stamina, int maxStamina) {
    float d = maxStamina != 0 ? static_cast<float>(stamina) / static_cast<float>(maxStamina) * 100.0f : 0.0f;
    if (d >= 50.0f) return "face100";
    if (d >= 25.0f) return "face50";
    if (d > 0.0f) return "face25";
    return "face0";
}

void GameInterfaceManager::UpdateReadouts() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    setLabel(timeLabel, TimeManager::Hour() + ":" + TimeManager::Minute());
    setLabel(dayLabel, std::to_string(TimeManager::Day()) + "/" + std::to_string(TimeManager::SeasonInt()) + "/" +
                           std::to_string(TimeManager::Year() + 2011));
    setLabel(moneyLabel, std::to_string(s->Money));
    setLabel(diamondLabel, std::to_string(s->Diamond));
    setLabel(fameLabel, std::to_string(s->Fame));
    setLabel(levelLabel, std::to_string(s->Level));
    if (GameObject* o = Obj(expProgressbar))
        if (auto* bar = o->GetComponent<engine::Image>()) bar->fillAmount = ExpFill(s->Level, s->Exp);
    std::string face = FaceFor(s->Stamina, s->MaxStamina);
    if (face != faceShown_) {
        setSprite(derekFace, face);
        faceShown_ = face;
    }
    // Money and diamonds are capped by the wallet where they change; fame has no keeper of its own yet.
    if (s->Fame > kMaxFame) s->Fame = kMaxFame;
    if (RectTransform* alert = Rect(skillPointAlert)) {
        int points = DataManager::skillProfile ? DataManager::skillProfile->skillPoint : 0;
        if (points <= 0 && alert->anchoredPosition.y < kParked) UIExtensions::SetAnchoredPositionY(*alert, kParked);
        else if (points >= 1 && alert->anchoredPosition.y > skillPointAlertY)
            UIExtensions::SetAnchoredPositionY(*alert, skillPointAlertY);
    }
}

void GameInterfaceManager::SetSeasonBadge() {
    const std::string season = TimeManager::Season();
    if (GameObject* o = Obj(seasonUI)) {
        if (auto* img = o->GetComponent<engine::Image>()) {
            img->sprite = engine::Sprites::Get("Season" + season + "UI");
            img->SetNativeSize();
        }
    }
    setLabel(seasonLabel, TextManager::GetText(season));
}

void GameInterfaceManager::OrderInterface() {
    setY(cooperativeIcon, kParked);
    setY(factoryIcon, kParked);
    setX(cooperativeLabel, cooperativeLabelX);
    setX(factoryLabel, factoryLabelX);
    setLabel(cooperativeLabel, "No Order");
    setLabel(factoryLabel, "No Order");
    if (!DataManager::orderProfile) return;
    for (const OrderStore& store : DataManager::orderProfile->stores) {
        bool coop = store.id == "Cooperative";
        if (!coop && store.id != "Factory") continue;
        const ObjectRef& icon = coop ? cooperativeIcon : factoryIcon;
        const ObjectRef& label = coop ? cooperativeLabel : factoryLabel;
        setY(icon, orderIconY);
        if (GameObject* o = Obj(icon)) {
            if (auto* img = o->GetComponent<engine::Image>()) {
                img->sprite = engine::Sprites::Get("Item_" + store.order + "_128");
                img->SetNativeSize();
                // A quarter of the scale the scene gave it, never of a scale already reduced.
                const glm::vec3& scene = coop ? coopIconScale_ : factoryIconScale_;
                o->transform.localScale = {scene.x * 0.25f, scene.y * 0.25f, o->transform.localScale.z};
            }
        }
        setX(label, coop ? cooperativeOrderLabelX : factoryOrderLabelX);
        setLabel(label, std::to_string(store.amount));
    }
}

void GameInterfaceManager::EnableQuestAlert(bool enable) { setX(questAlert, enable ? questAlertX : kBadgeParked); }

void GameInterfaceManager::CheckQueueAchievementNotiShow() {
    PlayerProfile* p = DataManager::Player();
    bool show = p && p->HasQueuePostAchievement() && Social::Info.loggedIn;
    setX(achieveNotiAlert, show ? achieveNotiAlertX : kBadgeParked);
}

// ---- the hotbars ----

namespace {
using Refs = std::vector<ObjectRef>;
// The bars, in the order of the selection routines.
enum Bar { kTool, kSeed, kItem, kBag };
constexpr const char* kBarPanel[] = {"Tool", "Seed", "Item", "Bag"};

GameObject* at(const GameInterfaceManager& hud, const Refs& refs, size_t i) {
    return i < refs.size() ? hud.Obj(refs[i]) : nullptr;
}
void halfNativeSize(engine::Image& icon) {
    icon.SetNativeSize();
    if (auto* r = engine::RectTransform::Of(icon.gameObject)) r->sizeDelta *= 0.5f;
}
const std::vector<ItemInBag>& noItems() {
    static const std::vector<ItemInBag> none;
    return none;
}
const std::vector<ItemInBag>& tools() { return DataManager::toolsProfile ? DataManager::toolsProfile->tools : noItems(); }
const std::vector<ItemInBag>& seeds() {
    return DataManager::seedsProfile ? DataManager::seedsProfile->seedItems : noItems();
}
const std::vector<ItemInBag>& itemList() {
    return DataManager::itemsProfile ? DataManager::itemsProfile->items : noItems();
}
const std::vector<ItemInBag>& bag() { return DataManager::bagsProfile ? DataManager::bagsProfile->items : noItems(); }
void setHand(const std::string& id) {
    PlayerController::inHand = id;
    if (ProfileSlot* s = DataManager::Slot()) s->InHand = id;
}
}  // namespace

void GameInterfaceManager::findSlots() {
    Refs* slots[] = {&toolSlot, &seedSlot, &itemSlot, &bagSlot};
    Refs* icons[] = {&toolItem, &seedItem, &itemItem, &bagItem};
    Refs* amounts[] = {nullptr, &seedAmount, &itemAmount, nullptr};
    for (int bar = kTool; bar <= kBag; ++bar) {
        slots[bar]->clear();
        icons[bar]->clear();
        if (amounts[bar]) amounts[bar]->clear();
        GameObject* panel = PanelObject(kBarPanel[bar]);
        engine::Transform* list = panel ? panel->transform.Find("Slots") : nullptr;
        for (int i = 0; list; ++i) {
            engine::Transform* slot = list->Find("Slot" + std::to_string(i));
            if (!slot) break;
            ObjectRef ref;
            ref.Set(slot->gameObject);
            slots[bar]->push_back(ref);
            ObjectRef icon, amount;
            if (engine::Transform* t = slot->Find("Icon")) icon.Set(t->gameObject);
            if (engine::Transform* t = slot->Find("Amount")) amount.Set(t->gameObject);
            icons[bar]->push_back(icon);
            if (amounts[bar]) amounts[bar]->push_back(amount);
            if (auto* button = slot->gameObject->GetComponent<engine::Button>()) {
                GameObject* pressed = slot->gameObject;
                button->onClick.AddListener([this, bar, pressed] {
                    switch (bar) {
                        case kTool: SelectToolByButton(pressed); break;
                        case kSeed: SelectSeedByButton(pressed); break;
                        case kItem: SelectItemsItemByButton(pressed); break;
                        default: SelectBagsItemByButton(pressed); break;
                    }
                });
            }
        }
    }
}

void GameInterfaceManager::SetIndexItem(int tIndex, int sIndex, int bIndex, int iIndex) {
    PlayerController::toolIndex = tIndex;
    PlayerController::seedIndex = sIndex;
    PlayerController::bagIndex = bIndex;
    PlayerController::itemIndex = iIndex;
    if (ProfileSlot* s = DataManager::Slot()) {
        s->ToolsIndex = tIndex;
        s->SeedsIndex = sIndex;
        s->BagsIndex = bIndex;
        s->ItemsIndex = iIndex;
    }
}

void GameInterfaceManager::StartInterface() {
    SetToolIcon(toolSlot, toolItem, tools());
    SetIcon(seedItem, seedAmount, seeds());
    SetIcon(itemItem, itemAmount, itemList());
    SetIcon(bagItem, bag());
    SetActiveSlot(toolSlot, PlayerController::toolIndex);
    SetActiveSlot(bagSlot, PlayerController::bagIndex);
    SetActiveSlot(seedSlot, PlayerController::seedIndex);
}

void GameInterfaceManager::SetToolIcon(const Refs& slots, const Refs& icons, const std::vector<ItemInBag>& list) {
    for (size_t i = 0; i < slots.size(); ++i) {
        GameObject* slot = at(*this, slots, i);
        GameObject* icon = at(*this, icons, i);
        auto* button = slot ? slot->GetComponent<engine::Button>() : nullptr;
        if (i < list.size()) {
            if (button) button->interactable = true;
            if (auto* img = icon ? icon->GetComponent<engine::Image>() : nullptr) {
                img->sprite = engine::Sprites::Get(list[i].image);
                halfNativeSize(*img);
            }
        } else {
            setActive(icon, false);
            if (button) button->interactable = false;
        }
    }
}

void GameInterfaceManager::SetIcon(const Refs& icons, const Refs& amounts, const std::vector<ItemInBag>& list) {
    for (size_t i = list.size(); i < icons.size(); ++i) {
        setActive(at(*this, icons, i), false);
        setActive(at(*this, amounts, i), false);
    }
    for (size_t i = 0; i < list.size() && i < icons.size(); ++i) {
        if (GameObject* icon = at(*this, icons, i)) {
            icon->SetActive(true);
            if (auto* img = icon->GetComponent<engine::Image>()) {
                img->sprite = engine::Sprites::Get(list[i].image);
                halfNativeSize(*img);
            }
        }
        GameObject* amount = at(*this, amounts, i);
        if (list[i].consumable == "true") {
            if (auto* t = amount ? amount->GetComponent<engine::Text>() : nullptr) t->text = std::to_string(list[i].amount);
            setActive(amount, true);
        } else {
            // A count on a thing that is not used up would only mislead.
            setActive(amount, false);
        }
    }
}

void GameInterfaceManager::SetIcon(const Refs& icons, const std::vector<ItemInBag>& list) { SetIcon(icons, {}, list); }

void GameInterfaceManager::SetActiveSlot(const Refs& slots, int index) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (GameObject* slot = at(*this, slots, i))
            if (auto* img = slot->GetComponent<engine::Image>())
                img->sprite = engine::Sprites::Get(static_cast<int>(i) == index ? "ToolsButtonBG_SELECT" : "Blank");
}

void GameInterfaceManager::SetBagSlot() {
    for (size_t i = 0; i < bagSlot.size(); ++i) setActive(at(*this, bagSlot, i), true);
    const ProfileSlot* s = DataManager::Slot();
    if (!s || s->BagLevel > 3) return;
    for (size_t i = static_cast<size_t>(std::max(0, s->BagLevel * 5)); i < bagSlot.size(); ++i)
        setActive(at(*this, bagSlot, i), false);
}

void GameInterfaceManager::highlight(int tool, int seed, int bagSlotIndex, int item) {
    SetActiveSlot(bagSlot, bagSlotIndex);
    SetActiveSlot(toolSlot, tool);
    SetActiveSlot(seedSlot, seed);
    SetActiveSlot(itemSlot, item);
}

void GameInterfaceManager::SelectToolByButton(GameObject* tool) { StartCoroutine(SelectTool(tool)); }
void GameInterfaceManager::SelectSeedByButton(GameObject* seed) { StartCoroutine(SelectSeed(seed)); }
void GameInterfaceManager::SelectItemsItemByButton(GameObject* item) { StartCoroutine(SelectItemsItem(item)); }
void GameInterfaceManager::SelectBagsItemByButton(GameObject* item) { StartCoroutine(SelectBagsItem(item)); }

engine::Routine GameInterfaceManager::SelectTool(GameObject* tool) { return selectList(tool, kTool); }
engine::Routine GameInterfaceManager::SelectSeed(GameObject* seed) { return selectList(seed, kSeed); }
engine::Routine GameInterfaceManager::SelectItemsItem(GameObject* item) { return selectList(item, kItem); }

// A choice on the tool, seed or item bar: the entry comes into the hand, the
// bar closes and the farmer takes it out (1.5 s without control).
engine::Routine GameInterfaceManager::selectList(GameObject* pressed, int bar) {
    if (selectedItem) co_return;
    selectedItem = true;
    timeScale(1.0f);
    PlayerController::PlayerStopWalking();
    if (bar != kItem) ActionController::action = "Normal";
    const std::vector<ItemInBag>& list = bar == kTool ? tools() : bar == kSeed ? seeds() : itemList();
    const Refs& slots = bar == kTool ? toolSlot : bar == kSeed ? seedSlot : itemSlot;
    int i = -1;
    for (size_t k = 0; k < list.size() && k < slots.size(); ++k)
        if (at(*this, slots, k) == pressed) {
            i = static_cast<int>(k);
            break;
        }
    if (i < 0) {
        selectedItem = false;
        co_return;
    }
    const std::string id = list[static_cast<size_t>(i)].id;
    setHand(id);
    const std::string face = bar == kSeed ? "Seed" : id;
    setButtonSprite(buttonA, face);
    if (bar == kItem) {
        setButtonSprite(buttonB, "Help");
        mButtonB = "Help";
    } else {
        CheckToResetDetailButtonToHelp();
    }
    mButtonA = face;
    if (bar == kTool) SetIndexItem(i, -1, -1, -1);
    else if (bar == kSeed) SetIndexItem(-1, i, -1, -1);
    else SetIndexItem(-1, -1, -1, i);
    co_await engine::WaitForSeconds(0.05f);
    ClosePanel(kBarPanel[bar]);
    highlight(bar == kTool ? i : -1, bar == kSeed ? i : -1, -1, bar == kItem ? i : -1);
    PlayerAnimation::ShowTools();
    if (bar != kSeed) PlayerController::ShowTools();
    setControl(false);
    co_await engine::WaitForSeconds(1.5f);
    if (bar != kSeed) PlayerController::DestroyTools();
    setControl(true);
    selectedItem = false;
}

engine::Routine GameInterfaceManager::SelectBagsItem(GameObject* pressed) {
    if (selectedItem) co_return;
    selectedItem = true;
    timeScale(1.0f);
    PlayerController::PlayerStopWalking();
    ActionController::action = "Normal";
    const std::vector<ItemInBag>& basket = bag();
    int index = -1;
    for (size_t k = 0; k < bagSlot.size(); ++k)
        if (at(*this, bagSlot, k) == pressed) index = static_cast<int>(k);
    // A refused press (an empty slot, an ingredient) changes nothing.
    if (basket.empty() || index < 0 || index >= static_cast<int>(basket.size())) {
        selectedItem = false;
        co_return;
    }
    const std::string id = basket[static_cast<size_t>(index)].id;
    // Cooking ingredients stay in the bag; they go to the kitchen from there.
    const Item* row = DataManager::itemsConfig ? DataManager::itemsConfig->GetItemById(id) : nullptr;
    if (row && row->type == "FoodIngredient") {
        selectedItem = false;
        co_return;
    }
    setHand(id);
    const std::string face = ObjectLibrary::IsFood(id) ? "Eat" : "Hand";
    setButtonSprite(buttonA, face);
    setButtonSprite(buttonB, "GetItem");
    mButtonA = face;
    mButtonB = "GetItem";
    SetIndexItem(0, -1, -1, -1);
    co_await engine::WaitForSeconds(0.05f);
    ClosePanel("Bag");
    highlight(0, -1, -1, -1);
    if (ObjectLibrary::IsSpecailItem(id)) {
        if (auto* hub = ActionController::Instance()) ActionController::Hooks::ActionController_UseSpecailItem(*hub);
    } else {
        PlayerAnimation::ShowItems();
        setControl(false);
        co_await engine::WaitForSeconds(1.2f);
        setControl(true);
        PlayerController::ShowItemOnHead();
    }
    if (DataManager::bagsProfile) ActionController::RemoveHeldEntry(DataManager::bagsProfile->items, index, id);
    StartInterface();
    Hooks::WarehouseInterfaceManager_SetWarehouseInterface();
    selectedItem = false;
}

void GameInterfaceManager::SelectItem(const std::string& itemId, std::function<void()> hideAction) {
    StartCoroutine(AnimateSelectItem(itemId, std::move(hideAction)));
}

engine::Routine GameInterfaceManager::AnimateSelectItem(std::string itemId, std::function<void()> hideAction) {
    if (selectedItem) co_return;
    selectedItem = true;
    timeScale(1.0f);
    PlayerController::PlayerStopWalking();
    ActionController::action = "Normal";
    setHand(itemId);
    const std::string face = ObjectLibrary::IsFood(itemId) ? "Eat" : "Hand";
    setButtonSprite(buttonA, face);
    ChangeIconDetail(PlayerController::BagHasRoom() ? "GetItem" : "FullBasket");
    mButtonA = face;
    SetIndexItem(0, -1, -1, -1);
    co_await engine::WaitForSeconds(0.05f);
    if (hideAction) hideAction();
    highlight(0, -1, -1, -1);
    PlayerAnimation::ShowItems();
    setControl(false);
    co_await engine::WaitForSeconds(1.2f);
    setControl(true);
    PlayerController::ShowItemOnHead();
    StartInterface();
    Hooks::WarehouseInterfaceManager_SetWarehouseInterface();
    selectedItem = false;
}

void GameInterfaceManager::ResetItemInHand() {
    setHand("Hand");
    setButtonSprite(buttonA, "Hand");
    CheckToResetDetailButtonToHelp();
    mButtonA = "Hand";
    SetIndexItem(0, -1, -1, -1);
}

void GameInterfaceManager::CheckToResetDetailButtonToHelp() {
    if (Hooks::TriggerTutorialScript_Exists() && Hooks::TriggerTutorialScript_isInTrigger()) {
        ChangeDetailBT(false);
        return;
    }
    setButtonSprite(buttonB, "Help");
    mButtonB = "Help";
}

void GameInterfaceManager::ChangeDetailBT(bool isNormal) {
    if (!isNormal) {
        setButtonSprite(buttonB, specialDetailSpriteName);
        return;
    }
    if (!ObjectLibrary::IsToolsOrSeeds(PlayerController::inHand)) CheckToShowBasket();
    else setButtonSprite(buttonB, normalDetailSpriteName);
}

bool GameInterfaceManager::IsNormalDetailBT() { return !Hooks::TriggerTutorialScript_Exists(); }

void GameInterfaceManager::SetButtonForFood() {
    setButtonSprite(buttonA, "Eat");
    setButtonSprite(buttonB, "GetItem");
    mButtonA = "Eat";
    mButtonB = "GetItem";
}


void GameInterfaceManager::AddNpc(GameObject* villager) {
    if (villager) npcList_.emplace_back(villager);
}

std::vector<GameObject*> GameInterfaceManager::GetNpcList() const {
    std::vector<GameObject*> out;
    for (const SceneObject& v : npcList_)
        if (GameObject* o = v.get()) out.push_back(o);
    return out;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::GameInterfaceManager, "GameInterfaceManager")
