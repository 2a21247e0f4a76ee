#pragma once
// The in-game HUD and the router through which every panel is opened and
// closed. Every gameplay scene holds one (the HUD template,
// resources/Template/HUD.json, brings it with its layout).
//
// The HUD has two bars that stay on screen during play: panelTime (clock,
// date, money, diamonds, fame, level, stamina face, order badges), which
// leaves to the left, and panelAction (menu buttons, action buttons A and B),
// which leaves to the right. Every panel is parked off screen (anchored y
// 10000) and deactivated until one of its operations shows it (y 0).
//
// One class in five files, by what it does: the lifecycle, slides, panels with
// operations of their own and guides (GameInterfaceManager.cpp); the panel
// table and the router (GameInterfaceRouter.cpp); the hotbars and the action
// buttons' icons (GameInterfaceHotbar.cpp); the readouts and badges
// (GameInterfaceReadouts.cpp); the day cycle's screens (GameInterfaceScreens.cpp).
//
// The panels are one table (Panels(), in GameInterfaceRouter.cpp): a row
// gives the panel's name, where it lives under the HUD, its slide kind, a few
// flags and the names of its operations. Adding a panel is one row; its open
// (`ShowShopTools`), re-show (`ShowShopToolsInterface`), close
// (`HideShopTools`) and move-out (`HideShopToolsInterface`) operations come
// from the row, callable by name (`Call("ShowShopTools")`, or a layout button:
// "onClick": [{"target": "/Canvas/HUD", "method": "HideShopTools"}]) and in
// code (`OpenPanel("ShopTools")`, `ClosePanel("ShopTools")`, ...). The bulk
// operations (`HideAllInterface` at the day end, `DisableAllPanel` after a
// slide-in) take their panels from the same table.
//
// How a feature's manager uses its panel:
//   - Its layout lives under /Canvas/HUD/<path of its row>; the manager finds
//     its content there and fills it.
//   - It attaches its own open, re-show, close and move-out steps to its panel
//     from its own source file, so shell/ never includes the feature:
//         static const engine::FillHook fillOpen(
//             GameInterfaceManager::Step("ShopTools", PanelOp::Open),
//             [](GameInterfaceManager&) { ToolShopInterfaceManager::Open(); });
//     A step runs after the router's own part of the operation.
//   - It opens and closes the panel only through the operations.
//   - A modal screen of its own (not a panel of the table) calls
//     `HideInterface()` before showing itself and `ShowDefaultInterface()`
//     after parking itself: the HUD slides out, control goes at once and the
//     game pauses (time scale 0) 0.2 s later; closing gives both back and
//     deactivates the parked panels 0.2 s after that.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "shell/ActionController.h"

namespace Brindle {

class GameInterfaceManager;

// How a panel's operations move the HUD.
enum class PanelSlide {
    None,   // no slide: open shows it, close parks and deactivates it
    Shop,   // opened once a greeter dialog has slid the HUD out: guide, backdrop, shop
            // music and the opening jingle; close parks both and brings the day's music back
    Out,    // open slides the HUD out; close parks it and leaves the slide-in to its manager
    Pause,  // open slides the HUD out and hides the action detail; close parks it and
            // resumes the game (time scale 1), leaving the slide-in to its manager
    Modal,  // open slides the HUD out and hides the action detail; close resumes the
            // game, slides the HUD in and parks it
    Tab,    // a bar of the hotbar screen: open shows every tab's bar and this one at
            // y 0, close parks it, hides every tab's bar and slides the HUD in
    Own,    // shown and hidden by its own manager or another screen (no operations
            // here, or hand-written ones); the bulk operations still reach it
};

// Flags of a panel row.
enum PanelFlag : unsigned {
    kMovesOnly = 1u << 0,           // shown and parked by position only, never (de)activated
    kQuickSlideOut = 1u << 1,       // the slide-out takes 0.05 s and pauses unconditionally
    kRefusesSceneChange = 1u << 2,  // open does nothing while a scene change is under way
    kBuyGuide = 1u << 3,            // open shows the buy guide
    kSellGuide = 1u << 4,           // open shows the sell guide
    kMoveOutDeactivates = 1u << 5,  // move-out also deactivates it
    kDayEndParks = 1u << 6,         // HideAllInterface parks it
    kSlideInDisables = 1u << 7,     // DisableAllPanel deactivates it
};

// The four operations of a panel.
enum class PanelOp { Open, Reshow, Close, MoveOut };

struct PanelRow {
    const char* name;  // "ShopTools"; the key of Step() and OpenPanel()
    const char* path;  // under the HUD ("Panels/PanelShopTools"); "" when its manager moves a panel of its own
    PanelSlide slide;
    unsigned flags;
    // The operations' names, in PanelOp order; "" for an operation the panel lacks.
    const char* ops[4];
    // The router's own extra step (the HUD's part that is not a feature's), run
    // before the feature's step of the same operation; nullptr for none.
    void (GameInterfaceManager::*ownOpen)() = nullptr;
    void (GameInterfaceManager::*ownClose)() = nullptr;
};

class GameInterfaceManager : public engine::Behaviour {
public:
    static constexpr const char* EXERCISEBUTTON = "BTExercise";
    static constexpr const char* CANCELEXERCISEBUTTON = "BTCancelExercise";

    // Shown at y (or x) 0, parked at 10000; badges park at x -10000.
    static constexpr float kShown = 0.0f;
    static constexpr float kParked = 10000.0f;
    static constexpr float kBadgeParked = -10000.0f;
    // The bars' anchored x when slid out.
    static constexpr float kBarOut = 500.0f;
    static constexpr float kSlide = 0.2f;
    static constexpr float kQuickSlide = 0.05f;
    // The name the HUD's slides run under: a slide-out pauses the game when it ends.
    static constexpr const char* kSlideRoutine = "MoveInterface";
    static constexpr float kTutorialSlide = 0.1f;
    // Fame's upper limit (money and diamonds are capped by the wallet, MoneyManager).
    static constexpr int kMaxFame = 999999;
    static constexpr int kMaxBarLevel = 50;

    // ---- the HUD's calls up into the features (engine/core/Hook.h) ----
    struct Hooks {
        // A slide-in gives control back unless the gym is in use (also the hub's input freeze).
        static inline engine::Hook<bool()> GymManager_IsStartExercise{"GymManager.IsStartExercise"};
        // The HUD's start sets the quest badge.
        static inline engine::Hook<void()> QuestManager_CheckCanClaimQuest{"QuestManager.CheckCanClaimQuest"};
        // An item from the bag or the pond came into the hand: the warehouse screen redraws.
        static inline engine::Hook<void()> WarehouseInterfaceManager_SetWarehouseInterface{
            "WarehouseInterfaceManager.SetWarehouseInterface"};
        // The time machine places the villagers again; the wizard leaves after his.
        static inline engine::Hook<void()> NpcManager_UpdateForTimeMachine{"NpcManager.UpdateForTimeMachine"};
        static inline engine::Hook<void(engine::GameObject* wizard)> NpcControl_RemoveWizard{
            "NpcControl.RemoveWizard"};
        // The golden egg of day 16: stored when the warehouse has room under its
        // limit (worked out now); false when it is full.
        static inline engine::Hook<bool(const ItemInBag& item)> WarehouseInterfaceManager_StoreIfRoom{
            "WarehouseInterfaceManager.StoreIfRoom"};
        // Quitting empties the renovation lookup so the next profile loads its rooms afresh.
        static inline engine::Hook<void()> RenovationManager_ResetDict{"RenovationManager.ResetDict"};
    };

    engine::ObjectRef panelTime, panelAction;
    // Element 1 is the bubble that is shown or parked, element 2 its label.
    std::vector<engine::ObjectRef> guideSell, guideBuy;
    engine::ObjectRef derekFace;
    engine::ObjectRef buttonA, buttonB;  // the action button ("ButtonAction") and the detail button ("ButtonDetail")
    engine::ObjectRef timeLabel, dayLabel, seasonUI, seasonLabel;
    engine::ObjectRef moneyLabel, diamondLabel, fameLabel;
    engine::ObjectRef cooperativeLabel, cooperativeIcon, factoryLabel, factoryIcon;
    engine::ObjectRef levelLabel, expProgressbar;
    engine::ObjectRef underDevelopLabel, askQuitLabel;
    engine::ObjectRef skillPointAlert, questAlert, achieveNotiAlert;
    engine::ObjectRef tutorialAnimalCheckBox, tutorialAnimalText;
    std::vector<engine::ObjectRef> tutorialLabel;
    engine::AudioClip shopBGM, openShopSound;
    // The day cycle's screens: the white image of the rest and the time
    // machine, the covers of a scene change, the banners' growing parts and
    // the banners' effect (a template; none for no effect).
    engine::ObjectRef restFadeTrans, fadeout, fadein, preFadeOut, preFadeDummy;
    engine::ObjectRef levelUpTween, upgradedTween;
    std::string levelUpEffect;
    // Where the badges stand when shown (the layout's pixels): the order labels
    // without and with an order icon beside them, the order icons' y, the
    // quest and achievement alerts' x and the skill-point alert's y.
    float cooperativeLabelX = 0.0f, factoryLabelX = 0.0f;
    float cooperativeOrderLabelX = 0.0f, factoryOrderLabelX = 0.0f;
    float orderIconY = 0.0f, questAlertX = 0.0f, achieveNotiAlertX = 0.0f, skillPointAlertY = 0.0f;
    // The detail button's looks: its usual sprite, and the one inside a tutorial help zone.
    std::string normalDetailSpriteName = "Help";
    std::string specialDetailSpriteName = "TutorialHelp";

    FIELDS(panelTime, panelAction, guideSell, guideBuy, derekFace, buttonA, buttonB, timeLabel, dayLabel,
           seasonUI, seasonLabel, moneyLabel, diamondLabel, fameLabel, cooperativeLabel, cooperativeIcon,
           factoryLabel, factoryIcon, levelLabel, expProgressbar, underDevelopLabel, askQuitLabel, skillPointAlert,
           questAlert, achieveNotiAlert, tutorialAnimalCheckBox, tutorialAnimalText, tutorialLabel, shopBGM,
           openShopSound, cooperativeLabelX, factoryLabelX, cooperativeOrderLabelX, factoryOrderLabelX, orderIconY,
           questAlertX, achieveNotiAlertX, skillPointAlertY, normalDetailSpriteName, specialDetailSpriteName,
           restFadeTrans, fadeout, fadein, preFadeOut, preFadeDummy, levelUpTween, upgradedTween, levelUpEffect)

    // The sprite names to return to on buttons A and B.
    std::string mButtonA = "Hand";
    std::string mButtonB = "Help";
    bool showLevelUp = false;
    bool selectedItem = false;
    static inline bool isOnQuit = false;

    // The scene's manager: the one that woke last, else the first found.
    static GameInterfaceManager* Instance();

    // ---- the panel table (shell/GameInterfaceRouter.cpp) ----
    static const std::vector<PanelRow>& Panels();
    // Adds a row from a feature's own file, during start-up (before any HUD
    // wakes, so layout buttons reach its operations); a name already in the
    // table is refused.
    static void AddPanel(const PanelRow& row);
    // The row of that name; nullptr when the table has none.
    static const PanelRow* Panel(const std::string& name);
    // A feature's own step for that operation of its panel, filled from the
    // feature's file (a panel without one has only the router's part). The
    // panel must be in the table.
    static engine::Hook<void(GameInterfaceManager&)>& Step(const std::string& panel, PanelOp op);
    // Runs an operation of a panel (in code: `hud->OpenPanel("ShopTools")`, by
    // name: `hud->Call("ShowShopTools")`); false, with an error in the log,
    // when the table has no such panel or the panel lacks the operation.
    bool RunPanel(const std::string& panel, PanelOp op);
    bool OpenPanel(const std::string& panel) { return RunPanel(panel, PanelOp::Open); }
    bool ReshowPanel(const std::string& panel) { return RunPanel(panel, PanelOp::Reshow); }
    bool ClosePanel(const std::string& panel) { return RunPanel(panel, PanelOp::Close); }
    bool MoveOutPanel(const std::string& panel) { return RunPanel(panel, PanelOp::MoveOut); }
    // The object of a panel row under this HUD; nullptr for a panel of its own.
    engine::GameObject* PanelObject(const std::string& panel) const;

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- slides ----
    void HideInterface();
    engine::Coroutine MoveInterfaceOut();
    void ShowInterface();
    void ShowDefaultInterface();
    engine::Coroutine MoveInterfaceIn();
    engine::Routine MoveInterface(bool slideIn);
    engine::Routine MoveInterface(bool slideIn, float seconds);
    void HideInterfaceWithoutTimeScale();
    void MoveInterfaceTutorial(bool slideIn);
    void HideAllInterface();
    void DisableAllPanel();
    // The direction of the latest standard slide: 1 in, 0 out.
    int slideIn() const { return mSlideIn; }

    // ---- panels with operations of their own ----
    void EnableToolsShop();
    void ShowWarehouse();
    void ShowWarehouseInterface();
    void HideWarehouse();
    void HideWarehouseInterface();
    void ShowInAppByButton();
    void ShowInAppInterface();
    void HideInAppButton();
    void ShowTutorialAnimal();
    void HideTutorialAnimal();
    void CheckBoxTutorialAnimal();

    // ---- guides ----
    void ShowGuideBuy();
    void HideGuideBuy();
    // The guide's check box passes itself; its manager wires it in code, as a
    // layout's click names a method without arguments.
    void SetHideGuideBuy(engine::Button* button);
    void ShowGuideSell();
    void HideGuideSell();
    void SetHideGuideSell(engine::Button* button);

    // ---- action buttons A and B (shell/GameInterfaceHotbar.cpp) ----
    // Remembers the sprites now on A and B, then shows the new ones.
    void ChangeIconAction(const std::string& aButton, const std::string& bButton);
    void ChangeIconActionDontRemember(const std::string& aButton, const std::string& bButton);
    // A only, nothing remembered; nothing when A already shows it.
    void ChangeIconAction(const std::string& aButton);
    void ChangeIconActionDontRemember(const std::string& aButton);
    // Remembers B's sprite, then shows the new one.
    void ChangeIconDetail(const std::string& bButton);
    // Puts back A's remembered sprite and the action "Normal" (with the rod in
    // hand and the action "Normal", A offers to cancel the cast instead).
    void RechangeIconAction();
    // Remembers the sprites now on A and B.
    void SetDefualtIconAction();
    // A "Hand", B "GetItem" while the bag has room, else "FullBasket".
    void CheckToShowBasket();
    // The sprite names now on A and B ("" for none).
    std::string IconA() const;
    std::string IconB() const;

    // ---- the scene's villagers (each registers when its scene starts) ----
    void AddNpc(engine::GameObject* villager);
    // The registered villagers still in the scene, in registration order.
    std::vector<engine::GameObject*> GetNpcList() const;

    // ---- readouts and badges (shell/GameInterfaceReadouts.cpp) ----
    // The per-frame readouts (and fame's cap).
    void UpdateReadouts();
    void OrderInterface();
    void EnableQuestAlert(bool enable);
    void CheckQueueAchievementNotiShow();
    void SetSeasonBadge();
    // The experience bar's fill for a level and experience; 0 without a usable table row.
    static float ExpFill(int level, int exp);
    // The face sprite for the stamina left.
    static std::string FaceFor(int stamina, int maxStamina);

    // ---- the day cycle's screens (shell/GameInterfaceScreens.cpp) ----
    // The rest on the bench: white fade in, two game hours and full stamina,
    // fade out, then "GetRest".
    void GetRestFadeScreen();
    void FadeInRest();
    void EndRest();
    // The time machine (the wizard's: 3 hours; the booster's: its hours):
    // white fade in, the hand emptied, the villagers placed, the clock turned
    // back, fade out, then "GetTimeMachine".
    void GetWizardTimeMachineFadeScreen();
    void GetSpecialItemTimeMachineFadeScreen();
    void GetTimeMachineFadeScreen(std::function<void()> callWhenFinished);
    void FadeInTimeMachineWizard();
    void FadeInTimeMachineSpecialItem();
    void DefaultFadeInTimeMachine(std::function<void()> callBack);
    void EndTimeMachineWizard();
    void EndTimeMachineSpecialItem();
    void DefaultEndTimeMachine();
    // The level-up and upgrade-done banners: shown, grown, gone by themselves
    // after 2.3 s (real time while the game is paused).
    void ShowLevelUp();
    void CallHideLevelUp();
    engine::Routine HideLevelUp();
    void ForceHideLevelUp();
    engine::Coroutine ShowUpgraded();
    void CallHideUpgraded();
    engine::Routine HideUpgraded();
    void ForceHideUpgraded();
    // The covers of a scene change.
    void FadeOutScreen();
    void DestroyFadeScreen();
    void DestroyPreFadeOut();
    // The tip between days, from a day-end state ("EndDay", "Pass2Day",
    // "SkipDay"; anything else does nothing).
    void EndDayInterface(const std::string& state);
    // Saves, then shows the tip panel.
    void ShowTip();
    void HideTip();
    // The daily-reward panel: in after 1 s, then the HUD out; collected: the
    // HUD back, the panel out, and the morning chain goes on.
    void ShowDailyReward();
    void HideDailyReward();
    // The golden egg of day 16 for a player who signed in.
    void ShowCampaignDialog();
    // The quit question and the way back to the title menu.
    void ShowAskQuit();
    void HideAskQuit();
    void QuitGameByButton();
    engine::Routine QuitGame();
    // The banners' effects while they are up.
    engine::GameObject* levelUpParticle() const { return levelUpParticle_.get(); }
    engine::GameObject* upgradedParticle() const { return upgradedParticle_.get(); }
    // The operations of those screens that a layout reaches by name.
    using Operation = void (*)(GameInterfaceManager&);
    static const std::vector<std::pair<std::string, Operation>>& ScreenOperations();

    // ---- the hotbars (shell/GameInterfaceHotbar.cpp) ----
    // Slot i of a bar (its panel's "Slots/Slot<i>", with the children "Icon"
    // and, on the seed and item bars, "Amount") shows element i of its list:
    // tools (ToolsProfile), seeds (SeedsProfile), items (ItemsProfile), the
    // bag (BagsProfile; its slots beyond BagLevel x 5 are off).
    static constexpr int kBagSlots = 20;
    std::vector<engine::ObjectRef> toolSlot, toolItem;
    std::vector<engine::ObjectRef> seedSlot, seedItem, seedAmount;
    std::vector<engine::ObjectRef> bagSlot, bagItem;
    std::vector<engine::ObjectRef> itemSlot, itemItem, itemAmount;
    // The four hotbar indices, class-wide and saved, in that order.
    static void SetIndexItem(int tIndex, int sIndex, int bIndex, int iIndex);
    // Fills the four bars and highlights the tool, bag and seed choices.
    void StartInterface();
    void SetToolIcon(const std::vector<engine::ObjectRef>& slots, const std::vector<engine::ObjectRef>& icons,
                     const std::vector<ItemInBag>& tools);
    void SetIcon(const std::vector<engine::ObjectRef>& icons, const std::vector<engine::ObjectRef>& amounts,
                 const std::vector<ItemInBag>& items);
    void SetIcon(const std::vector<engine::ObjectRef>& icons, const std::vector<ItemInBag>& items);
    // Highlights the slot at index (-1: none).
    void SetActiveSlot(const std::vector<engine::ObjectRef>& slots, int index);
    // The bag bar shows as many slots as the bag holds things.
    void SetBagSlot();
    // The bag bar's own part of its opening: its slots, then the bars' icons.
    void StartBagInterface() {
        SetBagSlot();
        StartInterface();
    }
    // A press on a slot of a bar (the slot's object): the choice comes into the hand.
    void SelectToolByButton(engine::GameObject* tool);
    void SelectSeedByButton(engine::GameObject* seed);
    void SelectItemsItemByButton(engine::GameObject* item);
    void SelectBagsItemByButton(engine::GameObject* item);
    engine::Routine SelectTool(engine::GameObject* tool);
    engine::Routine SelectSeed(engine::GameObject* seed);
    engine::Routine SelectItemsItem(engine::GameObject* item);
    engine::Routine SelectBagsItem(engine::GameObject* item);
    // Puts an item that is on no bar into the hand (the fish pond's take-out);
    // hideAction runs when the item is taken.
    void SelectItem(const std::string& itemId, std::function<void()> hideAction = {});
    engine::Routine AnimateSelectItem(std::string itemId, std::function<void()> hideAction);
    // Empties the hand.
    void ResetItemInHand();
    // B offers the help again (inside a tutorial help zone, its special look).
    void CheckToResetDetailButtonToHelp();
    void ChangeDetailBT(bool isNormal);
    // No tutorial help zone exists.
    static bool IsNormalDetailBT();
    // A cooked dish taken into the hand.
    void SetButtonForFood();

    // The operations a layout button or a script can reach by name: those of
    // the panel table, then the rest.
    static std::vector<std::string> OperationNames();
    // Runs the operation of that name; false when there is none.
    bool Call(const std::string& operation);

    // The object behind a field, seen from the HUD.
    engine::GameObject* Obj(const engine::ObjectRef& ref) const;
    engine::RectTransform* Rect(const engine::ObjectRef& ref) const;

private:
    // Panel primitives.
    void show(engine::GameObject* panel);     // activated, y 0
    void park(engine::GameObject* panel);     // y 10000
    void parkOff(engine::GameObject* panel);  // y 10000, deactivated
    void setY(engine::GameObject* panel, float y);
    void setActive(engine::GameObject* panel, bool on);
    void setActive(const engine::ObjectRef& ref, bool on) { setActive(Obj(ref), on); }
    void setY(const engine::ObjectRef& ref, float y) { setY(Obj(ref), y); }
    void setX(const engine::ObjectRef& ref, float x);
    void slideBars(float timeX, float actionX, float seconds);
    static void setControl(bool on);
    static void timeScale(float s);
    engine::GameObject* panelOf(const PanelRow& row) const;
    void runRow(const PanelRow& row, PanelOp op);
    void openRow(const PanelRow& row, engine::GameObject* panel);
    void reshowRow(const PanelRow& row, engine::GameObject* panel);
    void closeRow(const PanelRow& row, engine::GameObject* panel);
    void moveOutRow(const PanelRow& row, engine::GameObject* panel);
    void slideOut(const PanelRow& row);
    void setButtonSprite(const engine::ObjectRef& button, const std::string& name);
    void findSlots();
    void hideBar(const char* panel);
    void highlight(int tool, int seed, int bag, int item);
    engine::Routine selectList(engine::GameObject* pressed, int bar);

    // The shared steps of the shops.
    void shopMusic();
    void openingJingle();
    void hideGuide(std::vector<engine::ObjectRef>& guide);
    void showGuide(std::vector<engine::ObjectRef>& guide, int hideFlag, const char* key);
    void flipGuide(int& flag, engine::Button* button);

    engine::Routine MoveOutInterfaceWithoutTimeScale();
    engine::Routine ShowInApp();
    engine::Routine HideInApp();
    engine::Routine StartShowTutorialAnimal();
    void setLabel(const engine::ObjectRef& ref, const std::string& text);
    void setSprite(const engine::ObjectRef& ref, const std::string& name);

    engine::Routine ShowDailyRewardRoutine();
    engine::Routine HideDailyRewardRoutine();
    engine::Routine CampaignDialog();
    engine::Routine bannerHide(const char* panel, SceneObject& particle);
    void showBanner(const char* panel, const engine::ObjectRef& tween, SceneObject& particle, bool withEffect);
    void hideBanner(const char* panel, SceneObject& particle);
    void whiteFade(float delay, bool toOpaque, std::function<void()> then);

    SceneObject levelUpParticle_, upgradedParticle_;
    std::vector<SceneObject> npcList_;
    int mSlideIn = 0;
    std::string faceShown_;
    glm::vec3 coopIconScale_{1.0f}, factoryIconScale_{1.0f};
    // The panel objects of the table's rows, in table order, looked up once.
    std::vector<engine::ObjectRef> panels_;
    static GameInterfaceManager* instance;
};

}  // namespace Brindle
