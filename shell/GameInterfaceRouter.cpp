// The panel table and the router of the HUD: every panel's row, the
// operations a row gives (open, re-show, close, move out) and their steps,
// the operations a layout or a script reaches by name, and the bulk
// operations that take their panels from the table.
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
#include "shell/PlayerAnimation.h"
#include "data/ObjectLibrary.h"
#include "online/Social.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/TimeManager.h"
#include "shell/TriggerTutorialScript.h"

namespace Brindle {

using engine::GameObject;
using engine::ObjectRef;
using engine::RectTransform;

namespace {
// A modal screen coming up slides the player-detail panel out.
void forceHideDetail() {
    // Where no ActionController exists the call does nothing, so a screen can still open without
    // one.
    if (auto* hub = ActionController::Instance()) hub->ForceHideDetail();
}
}  // namespace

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
// Row order matters twice: Call() takes the first row whose operation name matches, and panelOf()
// caches each panel by its row's position. The four names must stand in the order open, re-show,
// close, move-out, because the PanelOp value is used as their index. runRow() tests ownOpen and
// ownClose before calling them, so a row may leave them out.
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

// Built on the first call, so a feature's static initializer may add a panel before the statics of
// this file have run. The reference is to the live vector: growing it can move the rows, so don't
// keep a row pointer across AddPanel().
std::vector<PanelRow>& table() {
    static std::vector<PanelRow> rows = builtInPanels();
    return rows;
}

// Rows added during start-up (by features) stay; rows a test adds later go at the next world reset.
static const engine::ClassState resetTable("GameInterfaceManager.Panels", [] {
    // The value -1 means that no size is recorded yet. The first run stores the row count, and
    // later runs cut the table back to it. With 50 rows at the first run and two added afterwards,
    // the next run shrinks 52 back to 50.
    static size_t startUpRows = static_cast<size_t>(-1);
    if (startUpRows == static_cast<size_t>(-1)) startUpRows = table().size();
    else table().resize(startUpRows);
});

// The feature steps of every panel, made on first use; never moved.
struct StepSet {
    // Both arrays are indexed by PanelOp. The string lives beside its hook, so the character
    // pointer given to the hook's constructor stays valid as long as the hook does.
    std::array<std::string, 4> names;
    std::array<std::unique_ptr<engine::Hook<void(GameInterfaceManager&)>>, 4> hooks;
};
// Never destroyed: hooks live as long as the program (the reset registry keeps
// their names and states, and a destroyed map would take them at exit).
std::map<std::string, StepSet>& steps() {
    static auto* all = new std::map<std::string, StepSet>();
    return *all;
}

// Indexed by the PanelOp value, in the same order as the names in a row: 0 open, 1 re-show, 2
// close, 3 move out. A change to the order of one must be made in the other too.
constexpr const char* kOpNames[4] = {"Open", "Reshow", "Close", "MoveOut"};

// The operations that are not a panel row's.
using Op = void (*)(GameInterfaceManager&);
// Makes the text and the call from one identifier, so they cannot drift apart. Renaming a method
// therefore also renames the operation that layouts and scripts ask for. The lambda captures
// nothing, which lets it convert to the plain function pointer Op.
#define BRINDLE_OP(name) {#name, [](GameInterfaceManager& g) { g.name(); }}
// Call() looks here only after the panel rows, so a row that uses one of these names would hide
// the entry.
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

// The name is the key for Panel(), PanelObject() and Step(), so it has to be unique. A duplicate
// is logged and dropped, and the first row stays as it was.
void GameInterfaceManager::AddPanel(const PanelRow& row) {
    if (Panel(row.name)) {
        engine::Log::Error(std::string("GameInterfaceManager: a panel named ") + row.name + " is already in the table");
        return;
    }
    // Added at the end so that the rows already there keep their positions, on which the cache in
    // panelOf() depends. Inserting in the middle would pair rows with their neighbours' cached
    // objects.
    table().push_back(row);
}

// Returns a pointer into the table, or null for an unknown name. It holds only until the table
// next changes size.
const PanelRow* GameInterfaceManager::Panel(const std::string& name) {
    for (const auto& row : table())
        if (name == row.name) return &row;
    return nullptr;
}

// Makes the hook at the first request and returns the same one afterwards. The name isn't checked
// against the table, so a feature can attach to a panel before that panel's row is added. The
// returned reference stays valid, since map nodes don't move when others are inserted.
engine::Hook<void(GameInterfaceManager&)>& GameInterfaceManager::Step(const std::string& panel, PanelOp op) {
    StepSet& set = steps()[panel];
    const int i = static_cast<int>(op);
    if (!set.hooks[i]) {
        // The name is stored before the hook is built from its characters, and it is written only
        // once. For "Bank" and PanelOp::Close it becomes "Bank.Close".
        set.names[i] = panel + "." + kOpNames[i];
        set.hooks[i] = std::make_unique<engine::Hook<void(GameInterfaceManager&)>>(set.names[i].c_str());
    }
    return *set.hooks[i];
}

// Lists names in the order in which Call() searches them, leaving out the operations a row doesn't
// have. A name present in two groups would be listed twice, though Call() reaches only the first.
std::vector<std::string> GameInterfaceManager::OperationNames() {
    std::vector<std::string> names;
    for (const auto& row : table())
        for (const char* op : row.ops)
            if (op && *op) names.emplace_back(op);
    for (const auto& op : ownOperations()) names.push_back(op.first);
    for (const auto& op : ScreenOperations()) names.push_back(op.first);
    return names;
}

// Searches the panel rows, then the router's own operations, then the screens' operations, and
// runs the first match. "HideBankGame", for example, is the third name of the Bank row, so i is 2
// and the row is closed. True means that the name was found, not that a screen came up: runRow()
// may still refuse to open during a scene change. An unknown name gives false without a log entry.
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

// Takes a panel and an operation instead of an operation's name, and unlike Call() logs what it
// can't find. Whether a row has the operation is decided by its name entry alone: the Bag row has
// no re-show name, so asking for Reshow logs "Bag has no Reshow operation" and returns false.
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

// Gives null when the row has no path or this component has no game object, so callers must expect
// a row without a panel.
GameObject* GameInterfaceManager::panelOf(const PanelRow& row) const {
    if (!row.path || !*row.path || !gameObject) return nullptr;
    // The row's distance from the start of the table is its cache index. The argument must
    // therefore be a reference to the table's own element, not to a copy of it.
    const size_t index = static_cast<size_t>(&row - table().data());
    // The cache is filled on demand from a const method, hence the cast. Only the stored
    // references change.
    auto& refs = const_cast<std::vector<ObjectRef>&>(panels_);
    if (index >= table().size()) return ObjectRef(row.path).Resolve(gameObject);
    // Makes room for rows that were added after the cache was last sized. It never shrinks.
    if (refs.size() < table().size()) refs.resize(table().size());
    // An empty path marks a slot that hasn't been used yet.
    if (refs[index].path.empty()) refs[index] = ObjectRef(row.path);
    return refs[index].Resolve(gameObject);
}

GameObject* GameInterfaceManager::PanelObject(const std::string& panel) const {
    const PanelRow* row = Panel(panel);
    return row ? panelOf(*row) : nullptr;
}

// ---- the rows' operations ----

void GameInterfaceManager::runRow(const PanelRow& row, PanelOp op) {
    // Looked up once for the whole operation; null for rows that have no panel here.
    GameObject* panel = panelOf(row);
    switch (op) {
        case PanelOp::Open:
            // The refusal leaves before anything moves and also skips the feature steps below, so
            // an Open hook runs only for an open that was carried out.
            if ((row.flags & kRefusesSceneChange) && PlayerController::onChangeScene) return;
            openRow(row, panel);
            // Runs after the row's common steps, so the panel has already been shown and the
            // slide-out requested.
            if (row.ownOpen) (this->*row.ownOpen)();
            break;
        case PanelOp::Reshow: reshowRow(row, panel); break;
        case PanelOp::Close:
            closeRow(row, panel);
            if (row.ownClose) (this->*row.ownClose)();
            break;
        case PanelOp::MoveOut: moveOutRow(row, panel); break;
    }
    // Feature steps come last for all four operations, after the common steps and the row's own
    // method. Slides started above may still be under way at that point.
    Step(row.name, op)(*this);
}

// The quick slide is started under kSlideRoutine so that it can be stopped by that name, as
// QuitGame() does.
void GameInterfaceManager::slideOut(const PanelRow& row) {
    if (row.flags & kQuickSlideOut) StartCoroutine(MoveInterface(false, kQuickSlide), kSlideRoutine);
    else HideInterface();
}

// The slide kind decides everything besides the panel itself. Cases that return have done all they
// need; those that break go on to slide the HUD out and hide the player detail. Bank, for example,
// shows its panel and the backdrop, changes the music and plays the jingle, but starts no slide.
void GameInterfaceManager::openRow(const PanelRow& row, GameObject* panel) {
    const bool movesOnly = row.flags & kMovesOnly;
    auto showIt = [&] { movesOnly ? setY(panel, kShown) : show(panel); };
    switch (row.slide) {
        case S::Own: return;
        case S::None: showIt(); return;
        case S::Shop:
            // The guides are independent flags, so a shop row may ask for either, both or none.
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
            // All tab rows are activated, but only the requested one is moved to kShown. Opening
            // Tool thus activates Tool, Seed, Item and the strip, while Seed and Item keep their
            // positions until their own re-show.
            for (const auto& tab : table())
                if (tab.slide == S::Tab) setActive(panelOf(tab), true);
            setY(panel, kShown);
            break;
        case S::Pause:
        case S::Modal: showIt(); break;
    }
    // Reached by the Tab, Pause and Modal kinds only.
    slideOut(row);
    forceHideDetail();
}

// Brings a panel back without the rest of an opening: no guide, jingle, HUD slide or hiding of the
// detail. A shop also gets its backdrop and music again, because closeRow() takes both away.
void GameInterfaceManager::reshowRow(const PanelRow& row, GameObject* panel) {
    if (row.slide == S::Tab || (row.flags & kMovesOnly)) setY(panel, kShown);
    else show(panel);
    if (row.slide == S::Shop) {
        show(PanelObject("BG"));
        shopMusic();
    }
}

void GameInterfaceManager::closeRow(const PanelRow& row, GameObject* panel) {
    // Mirrors the choice made at opening: a panel that was only moved into place is only moved
    // away again.
    auto parkIt = [&] { (row.flags & kMovesOnly) ? park(panel) : parkOff(panel); };
    switch (row.slide) {
        case S::Own: return;
        // These two kinds get no time scale change and no HUD slide here. Closing Help parks its
        // panel and leaves the rest to its feature steps or the caller.
        case S::None:
        case S::Out: parkIt(); return;
        // The backdrop goes together with the panel, and the music call replaces what shopMusic()
        // set. The HUD isn't slid back in here.
        case S::Shop:
            parkOff(panel);
            parkOff(PanelObject("BG"));
            TimeManager::SetSoundBGM();
            return;
        case S::Pause:
            parkIt();
            timeScale(1.0f);
            return;
        // Time is set running before the slide-in is requested, since a slide begun while the game
        // is held still can be left waiting.
        case S::Modal:
            timeScale(1.0f);
            MoveInterfaceIn();
            parkIt();
            return;
        // Undoes the Tab opening: the current bar is parked, then all tab rows, the strip
        // included, are deactivated together. Closing any one tab therefore closes the whole
        // hotbar screen.
        case S::Tab:
            park(panel);
            for (const auto& tab : table())
                if (tab.slide == S::Tab) setActive(panelOf(tab), false);
            timeScale(1.0f);
            MoveInterfaceIn();
            return;
    }
}

// Touches only the panel, leaving time, music, backdrop and HUD alone, so one panel can give way
// to another. Bank carries the deactivating flag and is parked off; Market doesn't and is just
// parked.
void GameInterfaceManager::moveOutRow(const PanelRow& row, GameObject* panel) {
    if (row.flags & kMoveOutDeactivates) parkOff(panel);
    else park(panel);
}

// Parks the panels directly instead of closing them, so no feature steps run and neither time nor
// music changes. Rows without the flag, such as Bank and Market, are left where they are.
void GameInterfaceManager::HideAllInterface() {
    for (const auto& row : table())
        if (row.flags & kDayEndParks) park(panelOf(row));
}

// Deactivates without moving anything. The flag is separate from the day-end one: ShopTools is
// parked at the day's end but stays active here.
void GameInterfaceManager::DisableAllPanel() {
    for (const auto& row : table())
        if (row.flags & kSlideInDisables) setActive(panelOf(row), false);
}

// ---- shared shop steps ----

void GameInterfaceManager::shopMusic() {
    // Shared by opening and re-showing a shop, so it must bear being run again while the shop
    // music is already set.
    SoundManager::SetSoundBGM(shopBGM);
    SoundManager::StopEffectBGM();
}

void GameInterfaceManager::openingJingle() {
    // The audio source is added the first time it is needed and found again by later openings.
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject->AddComponent<engine::AudioSource>();
    SoundManager::Play(source, openShopSound);
}

}  // namespace Brindle
