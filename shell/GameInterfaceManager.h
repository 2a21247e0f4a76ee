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
// How a feature's manager uses a panel:
//   - Its layout lives under the template's /Canvas/HUD/Panels/<PanelName>
//     (empty parked panels are already there for every field below); the
//     manager finds its content there and fills it before or after showing.
//   - It opens and closes the panel only through the operations of this
//     class: open (`ShowShopSeeds`), re-show after a shared dialog took its
//     place (`ShowShopSeedsInterface`), close for good (`HideShopSeeds`) and
//     move out while a shared dialog takes its place (`HideShopSeedsInterface`).
//     Buttons in layouts reach them by name:
//     "onClick": [{"target": "/Canvas/HUD", "method": "HideShopSeeds"}].
//   - A modal screen of its own (not one of these panels) calls
//     `HideInterface()` before showing itself and `ShowDefaultInterface()`
//     after parking itself: the HUD slides out, control goes at once and the
//     game pauses (time scale 0) 0.2 s later; closing gives both back and
//     deactivates the parked panels 0.2 s after that.
//   - The hooks in shell/Pending.h are where the router calls into a manager
//     (a shop's first tab, the warehouse refill ...); the manager's change
//     replaces the hook's body with the real call.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace Brindle {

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
    static constexpr float kTutorialSlide = 0.1f;
    // Display caps, which are also the game's upper limits.
    static constexpr int kMaxMoney = 99999999;
    static constexpr int kMaxDiamond = 99999;
    static constexpr int kMaxFame = 999999;
    static constexpr int kMaxBarLevel = 50;

    engine::ObjectRef panelTime, panelAction;
    engine::ObjectRef panelHelp, panelSeed, panelTool, panelBag, panelItem, panelWarehouse, panelWarehouse1,
        panelSelling, panelBuying, panelShopTools, panelShopSeeds, panelShopGifts, panelShopAnimal, panelShopMedicine,
        panelShopMiniGame, panelHouseOfLuck, panelBank, panelHouseDialog, panelCooperative, panelFactory,
        panelNpcDialog, panelMailBox, panelQuest, panelCollection, panelLevelUp, panelSkill, panelUpgrade,
        panelAskQuit, panelTip, panelInApp, panelUnlockMap, panelDailyReward, panelUnderDevelop, panelTutorialAnimal,
        panelRestDialog, panelUpgraded, panelShopFood, panelMarket;
    // Element 1 is the bubble that is shown or parked, element 2 its label.
    std::vector<engine::ObjectRef> guideSell, guideBuy;
    engine::ObjectRef panelBG;
    engine::ObjectRef derekFace;
    engine::ObjectRef buttonA, buttonB;
    engine::ObjectRef timeLabel, dayLabel, seasonUI, seasonLabel;
    engine::ObjectRef moneyLabel, diamondLabel, fameLabel;
    engine::ObjectRef cooperativeLabel, cooperativeIcon, factoryLabel, factoryIcon;
    engine::ObjectRef levelLabel, expProgressbar;
    engine::ObjectRef underDevelopLabel, askQuitLabel;
    engine::ObjectRef skillPointAlert, questAlert, achieveNotiAlert;
    engine::ObjectRef tutorialAnimalCheckBox, tutorialAnimalText;
    std::vector<engine::ObjectRef> tutorialLabel;
    engine::AudioClip shopBGM, openShopSound;

    FIELDS(panelTime, panelAction, panelHelp, panelSeed, panelTool, panelBag, panelItem, panelWarehouse,
           panelWarehouse1, panelSelling, panelBuying, panelShopTools, panelShopSeeds, panelShopGifts,
           panelShopAnimal, panelShopMedicine, panelShopMiniGame, panelHouseOfLuck, panelBank, panelHouseDialog,
           panelCooperative, panelFactory, panelNpcDialog, panelMailBox, panelQuest, panelCollection, panelLevelUp,
           panelSkill, panelUpgrade, panelAskQuit, panelTip, panelInApp, panelUnlockMap, panelDailyReward,
           panelUnderDevelop, panelTutorialAnimal, panelRestDialog, panelUpgraded, panelShopFood, panelMarket,
           guideSell, guideBuy, panelBG, derekFace, buttonA, buttonB, timeLabel, dayLabel, seasonUI, seasonLabel,
           moneyLabel, diamondLabel, fameLabel, cooperativeLabel, cooperativeIcon, factoryLabel, factoryIcon,
           levelLabel, expProgressbar, underDevelopLabel, askQuitLabel, skillPointAlert, questAlert,
           achieveNotiAlert, tutorialAnimalCheckBox, tutorialAnimalText, tutorialLabel, shopBGM, openShopSound)

    std::string mButtonA = "Hand";
    std::string mButtonB = "Help";
    bool showLevelUp = false;
    bool selectedItem = false;
    static inline bool isOnQuit = false;

    // The scene's manager: the one that woke last, else the first found.
    static GameInterfaceManager* Instance();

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

    // ---- shops ----
    void ShowShopTools();
    void ShowShopToolsInterface();
    void HideShopTools();
    void HideShopToolsInterface();
    void EnableToolsShop();
    void ShowShopSeeds();
    void ShowShopSeedsInterface();
    void HideShopSeeds();
    void HideShopSeedsInterface();
    void ShowShopGifts();
    void ShowShopGiftsInterface();
    void HideShopGifts();
    void HideShopGiftsInterface();
    void ShowShopAnimal();
    void ShowShopAnimalInterface();
    void HideShopAnimal();
    void HideShopAnimalInterface();
    void ShowShopMedicine();
    void ShowShopMedicineInterface();
    void HideShopMedicine();
    void HideShopMedicineInterface();
    void ShowShopMiniGame();
    void ShowShopMiniGameInterface();
    void HideShopMiniGame();
    void HideShopMiniGameInterface();
    void ShowShopHouseOfLuck();
    void ShowShopHouseOfLuckInterface();
    void HideShopHouseOfLuck();
    void HideShopHouseOfLuckeInterface();
    void ShowBank();
    void ShowBankInterface();
    void HideBankGame();
    void HideBankInterface();
    void ShowMarket();
    void ShowMarketInterface();
    void HideMarket();
    void HideMarketInterface();
    void ShowShopFood();
    void ShowShopFoodInterface();
    void HideShopFood();
    void HideShopFoodInterface();
    void ShowSpecialItemsShop();
    void ShowSpecialItemsShopInterface();
    void HideSpecialItemsShop();
    void ShowActiveMineItemShop();
    void ShowActiveMineItemShopInterface();
    void HideActiveMineItemShop();
    void ShowWarehouse();
    void ShowWarehouseInterface();
    void HideWarehouse();
    void HideWarehouseInterface();

    // ---- order boards, hotbars, dialogs ----
    void ShowCooperative();
    void ShowCooperativeInterface();
    void HideCooperative();
    void HideCooperativeInterface();
    void ShowFactory();
    void ShowFactoryInterface();
    void HideFactory();
    void HideFactoryInterface();
    void ShowTool();
    void ShowToolInterface();
    void HideTool();
    void HideToolInterface();
    void ShowSeedInterface();
    void HideSeed();
    void HideSeedInterface();
    void ShowItemInterface();
    void HideItem();
    void HideItemInterface();
    void ShowBag();
    void HideBag();
    void ShowSkipDay();
    void HideSkipDay();
    void HideSkipDayInterface();
    void ShowSelling();
    void HideSelling();
    void ShowBuying();
    void HideBuying();
    void ShowHelp();
    void ShowHelpInterface();
    void HideHelp();
    void ShowMailBox();
    void HideMailBox();
    void ShowQuest();
    void ShowQuestInterface();
    void HideQuest();
    void HideQuestInterface();
    void ShowCollectionInterface();
    void HideCollection();
    void HideCollectionInterface();
    void ShowPostAchievement();
    void ShowPostAchievementInterface();
    void HidePostAchievement();
    void HidePostAchievementInterface();
    void ShowSkill();
    void ShowSkillInterface();
    void HideSkill();
    void HideSkillInterface();
    void ShowUpgrade();
    void ShowUpgradeInterface();
    void HideUpgrade();
    void HideUpgradeInterface();
    void ShowRestDialog();
    void HideRestDialog();
    void ShowNoticeUnlockMap();
    void HideNoticeUnlockMap();
    void HideNoticeUnlockMapInterface();
    void ShowUnderDevelop();
    void HideUnderDevelop();
    void ShowInAppByButton();
    void ShowInAppInterface();
    void HideInAppButton();
    void ShowTutorialAnimal();
    void HideTutorialAnimal();
    void CheckBoxTutorialAnimal();
    void ShowPopupInterface();
    void HidePopupInterface();

    // ---- guides ----
    void ShowGuideBuy();
    void HideGuideBuy();
    // The guide's check box passes itself; its manager wires it in code, as a
    // layout's click names a method without arguments.
    void SetHideGuideBuy(engine::Button* button);
    void ShowGuideSell();
    void HideGuideSell();
    void SetHideGuideSell(engine::Button* button);

    // ---- readouts and badges ----
    // The per-frame readouts and caps.
    void UpdateReadouts();
    void OrderInterface();
    void EnableQuestAlert(bool enable);
    void CheckQueueAchievementNotiShow();
    void SetSeasonBadge();
    // The experience bar's fill for a level and experience; 0 without a usable table row.
    static float ExpFill(int level, int exp);
    // The face sprite for the stamina left.
    static std::string FaceFor(int stamina, int maxStamina);

    // ---- screens of their own changes (level-up, fades, hotbars, between-days popups) ----
    void ForceHideLevelUp() {}
    void ForceHideUpgraded() {}
    void StartInterface() {}
    void SetBagSlot() {}
    void ShowCampaignDialog() {}

    // The operations a layout button or a script can reach by name.
    static const std::vector<std::pair<const char*, void (GameInterfaceManager::*)()>>& Operations();
    // Runs the operation of that name; false when there is none.
    bool Call(const std::string& operation);

    // The object behind a field, seen from the HUD.
    engine::GameObject* Obj(const engine::ObjectRef& ref) const;
    engine::RectTransform* Rect(const engine::ObjectRef& ref) const;

private:
    // Panel primitives.
    void show(const engine::ObjectRef& panel);       // activated, y 0
    void park(const engine::ObjectRef& panel);       // y 10000
    void parkOff(const engine::ObjectRef& panel);    // y 10000, deactivated
    void setActive(const engine::ObjectRef& panel, bool on);
    void setY(const engine::ObjectRef& panel, float y);
    void setX(const engine::ObjectRef& panel, float x);
    void slideBars(float timeX, float actionX, float seconds);
    static void setControl(bool on);
    static void timeScale(float s);

    // The shared steps of the shops.
    void shopMusic();      // S3
    void openingJingle();  // S4
    void openShop(const engine::ObjectRef& panel, bool guide);  // S1?, S2, S3, S4
    void reshowShop(const engine::ObjectRef& panel);            // S2, S3
    void closeShop(const engine::ObjectRef& panel);             // C1, C2
    void hideGuide(std::vector<engine::ObjectRef>& guide);
    void showGuide(std::vector<engine::ObjectRef>& guide, int hideFlag, const char* key);
    void flipGuide(int& flag, engine::Button* button);

    engine::Routine MoveOutInterfaceWithoutTimeScale();
    engine::Routine ShowInApp();
    engine::Routine HideInApp();
    engine::Routine StartShowTutorialAnimal();
    void setLabel(const engine::ObjectRef& ref, const std::string& text);
    void setSprite(const engine::ObjectRef& ref, const std::string& name);

    int mSlideIn = 0;
    std::string faceShown_;
    glm::vec3 coopIconScale_{1.0f}, factoryIconScale_{1.0f};
    static GameInterfaceManager* instance;
};

}  // namespace Brindle
