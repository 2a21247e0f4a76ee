#include "shell/GameInterfaceManager.h"

#include <type_traits>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "data/kit/Tweens.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "online/Social.h"
#include "player/ActionController.h"
#include "player/PlayerController.h"
#include "shell/Pending.h"
#include "shell/TimeManager.h"

namespace Brindle {

using engine::GameObject;
using engine::ObjectRef;
using engine::RectTransform;

GameInterfaceManager* GameInterfaceManager::instance = nullptr;

namespace {
ProfileSlot* slot() { return TimeManager::Slot(); }
}  // namespace

GameInterfaceManager* GameInterfaceManager::Instance() {
    if (instance && instance->alive() && instance->gameObject && instance->gameObject->alive()) return instance;
    instance = engine::FindObjectOfType<GameInterfaceManager>();
    return instance;
}

// ---- references ----

GameObject* GameInterfaceManager::Obj(const ObjectRef& ref) const { return ref.Resolve(gameObject); }

RectTransform* GameInterfaceManager::Rect(const ObjectRef& ref) const {
    GameObject* o = Obj(ref);
    return o ? RectTransform::Of(o) : nullptr;
}

void GameInterfaceManager::setActive(const ObjectRef& panel, bool on) {
    if (GameObject* o = Obj(panel)) o->SetActive(on);
}

void GameInterfaceManager::setY(const ObjectRef& panel, float y) {
    if (RectTransform* r = Rect(panel)) UIExtensions::SetAnchoredPositionY(*r, y);
}

void GameInterfaceManager::setX(const ObjectRef& panel, float x) {
    if (RectTransform* r = Rect(panel)) UIExtensions::SetAnchoredPositionX(*r, x);
}

void GameInterfaceManager::show(const ObjectRef& panel) {
    setActive(panel, true);
    setY(panel, kShown);
}

void GameInterfaceManager::park(const ObjectRef& panel) { setY(panel, kParked); }

void GameInterfaceManager::parkOff(const ObjectRef& panel) {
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

// ---- operations by name ----

const std::vector<std::pair<const char*, void (GameInterfaceManager::*)()>>& GameInterfaceManager::Operations() {
    using G = GameInterfaceManager;
    static const std::vector<std::pair<const char*, void (G::*)()>> ops = {
        {"HideInterface", &G::HideInterface},
        {"ShowInterface", &G::ShowInterface},
        {"ShowDefaultInterface", &G::ShowDefaultInterface},
        {"HideInterfaceWithoutTimeScale", &G::HideInterfaceWithoutTimeScale},
        {"HideAllInterface", &G::HideAllInterface},
        {"DisableAllPanel", &G::DisableAllPanel},
        {"ShowShopTools", &G::ShowShopTools}, {"ShowShopToolsInterface", &G::ShowShopToolsInterface},
        {"HideShopTools", &G::HideShopTools}, {"HideShopToolsInterface", &G::HideShopToolsInterface},
        {"EnableToolsShop", &G::EnableToolsShop},
        {"ShowShopSeeds", &G::ShowShopSeeds}, {"ShowShopSeedsInterface", &G::ShowShopSeedsInterface},
        {"HideShopSeeds", &G::HideShopSeeds}, {"HideShopSeedsInterface", &G::HideShopSeedsInterface},
        {"ShowShopGifts", &G::ShowShopGifts}, {"ShowShopGiftsInterface", &G::ShowShopGiftsInterface},
        {"HideShopGifts", &G::HideShopGifts}, {"HideShopGiftsInterface", &G::HideShopGiftsInterface},
        {"ShowShopAnimal", &G::ShowShopAnimal}, {"ShowShopAnimalInterface", &G::ShowShopAnimalInterface},
        {"HideShopAnimal", &G::HideShopAnimal}, {"HideShopAnimalInterface", &G::HideShopAnimalInterface},
        {"ShowShopMedicine", &G::ShowShopMedicine}, {"ShowShopMedicineInterface", &G::ShowShopMedicineInterface},
        {"HideShopMedicine", &G::HideShopMedicine}, {"HideShopMedicineInterface", &G::HideShopMedicineInterface},
        {"ShowShopMiniGame", &G::ShowShopMiniGame}, {"ShowShopMiniGameInterface", &G::ShowShopMiniGameInterface},
        {"HideShopMiniGame", &G::HideShopMiniGame}, {"HideShopMiniGameInterface", &G::HideShopMiniGameInterface},
        {"ShowShopHouseOfLuck", &G::ShowShopHouseOfLuck},
        {"ShowShopHouseOfLuckInterface", &G::ShowShopHouseOfLuckInterface},
        {"HideShopHouseOfLuck", &G::HideShopHouseOfLuck},
        {"HideShopHouseOfLuckeInterface", &G::HideShopHouseOfLuckeInterface},
        {"ShowBank", &G::ShowBank}, {"ShowBankInterface", &G::ShowBankInterface},
        {"HideBankGame", &G::HideBankGame}, {"HideBankInterface", &G::HideBankInterface},
        {"ShowMarket", &G::ShowMarket}, {"ShowMarketInterface", &G::ShowMarketInterface},
        {"HideMarket", &G::HideMarket}, {"HideMarketInterface", &G::HideMarketInterface},
        {"ShowShopFood", &G::ShowShopFood}, {"ShowShopFoodInterface", &G::ShowShopFoodInterface},
        {"HideShopFood", &G::HideShopFood}, {"HideShopFoodInterface", &G::HideShopFoodInterface},
        {"ShowSpecialItemsShop", &G::ShowSpecialItemsShop},
        {"ShowSpecialItemsShopInterface", &G::ShowSpecialItemsShopInterface},
        {"HideSpecialItemsShop", &G::HideSpecialItemsShop},
        {"ShowActiveMineItemShop", &G::ShowActiveMineItemShop},
        {"ShowActiveMineItemShopInterface", &G::ShowActiveMineItemShopInterface},
        {"HideActiveMineItemShop", &G::HideActiveMineItemShop},
        {"ShowWarehouse", &G::ShowWarehouse}, {"ShowWarehouseInterface", &G::ShowWarehouseInterface},
        {"HideWarehouse", &G::HideWarehouse}, {"HideWarehouseInterface", &G::HideWarehouseInterface},
        {"ShowCooperative", &G::ShowCooperative}, {"ShowCooperativeInterface", &G::ShowCooperativeInterface},
        {"HideCooperative", &G::HideCooperative}, {"HideCooperativeInterface", &G::HideCooperativeInterface},
        {"ShowFactory", &G::ShowFactory}, {"ShowFactoryInterface", &G::ShowFactoryInterface},
        {"HideFactory", &G::HideFactory}, {"HideFactoryInterface", &G::HideFactoryInterface},
        {"ShowTool", &G::ShowTool}, {"ShowToolInterface", &G::ShowToolInterface},
        {"HideTool", &G::HideTool}, {"HideToolInterface", &G::HideToolInterface},
        {"ShowSeedInterface", &G::ShowSeedInterface}, {"HideSeed", &G::HideSeed},
        {"HideSeedInterface", &G::HideSeedInterface},
        {"ShowItemInterface", &G::ShowItemInterface}, {"HideItem", &G::HideItem},
        {"HideItemInterface", &G::HideItemInterface},
        {"ShowBag", &G::ShowBag}, {"HideBag", &G::HideBag},
        {"ShowSkipDay", &G::ShowSkipDay}, {"HideSkipDay", &G::HideSkipDay},
        {"HideSkipDayInterface", &G::HideSkipDayInterface},
        {"ShowSelling", &G::ShowSelling}, {"HideSelling", &G::HideSelling},
        {"ShowBuying", &G::ShowBuying}, {"HideBuying", &G::HideBuying},
        {"ShowHelp", &G::ShowHelp}, {"ShowHelpInterface", &G::ShowHelpInterface}, {"HideHelp", &G::HideHelp},
        {"ShowMailBox", &G::ShowMailBox}, {"HideMailBox", &G::HideMailBox},
        {"ShowQuest", &G::ShowQuest}, {"ShowQuestInterface", &G::ShowQuestInterface},
        {"HideQuest", &G::HideQuest}, {"HideQuestInterface", &G::HideQuestInterface},
        {"ShowCollectionInterface", &G::ShowCollectionInterface}, {"HideCollection", &G::HideCollection},
        {"HideCollectionInterface", &G::HideCollectionInterface},
        {"ShowPostAchievement", &G::ShowPostAchievement},
        {"ShowPostAchievementInterface", &G::ShowPostAchievementInterface},
        {"HidePostAchievement", &G::HidePostAchievement},
        {"HidePostAchievementInterface", &G::HidePostAchievementInterface},
        {"ShowSkill", &G::ShowSkill}, {"ShowSkillInterface", &G::ShowSkillInterface},
        {"HideSkill", &G::HideSkill}, {"HideSkillInterface", &G::HideSkillInterface},
        {"ShowUpgrade", &G::ShowUpgrade}, {"ShowUpgradeInterface", &G::ShowUpgradeInterface},
        {"HideUpgrade", &G::HideUpgrade}, {"HideUpgradeInterface", &G::HideUpgradeInterface},
        {"ShowRestDialog", &G::ShowRestDialog}, {"HideRestDialog", &G::HideRestDialog},
        {"ShowNoticeUnlockMap", &G::ShowNoticeUnlockMap}, {"HideNoticeUnlockMap", &G::HideNoticeUnlockMap},
        {"HideNoticeUnlockMapInterface", &G::HideNoticeUnlockMapInterface},
        {"ShowUnderDevelop", &G::ShowUnderDevelop}, {"HideUnderDevelop", &G::HideUnderDevelop},
        {"ShowInAppByButton", &G::ShowInAppByButton}, {"ShowInAppInterface", &G::ShowInAppInterface},
        {"HideInAppButton", &G::HideInAppButton},
        {"ShowTutorialAnimal", &G::ShowTutorialAnimal}, {"HideTutorialAnimal", &G::HideTutorialAnimal},
        {"CheckBoxTutorialAnimal", &G::CheckBoxTutorialAnimal},
        {"ShowPopupInterface", &G::ShowPopupInterface}, {"HidePopupInterface", &G::HidePopupInterface},
        {"ShowGuideBuy", &G::ShowGuideBuy}, {"HideGuideBuy", &G::HideGuideBuy},
        {"ShowGuideSell", &G::ShowGuideSell}, {"HideGuideSell", &G::HideGuideSell},
        {"OrderInterface", &G::OrderInterface},
        {"CheckQueueAchievementNotiShow", &G::CheckQueueAchievementNotiShow},
    };
    return ops;
}

bool GameInterfaceManager::Call(const std::string& operation) {
    for (const auto& [name, fn] : Operations()) {
        if (operation == name) {
            (this->*fn)();
            return true;
        }
    }
    return false;
}

// ---- lifecycle ----

void GameInterfaceManager::Awake() {
    instance = this;
    // Every reference is looked up once; later reads go straight to the object.
    engine::visit_fields(*this, [this](const char* name, auto& field) {
        using F = std::decay_t<decltype(field)>;
        auto bind = [this, name](ObjectRef& ref) {
            if (ref.path.empty()) return;
            if (GameObject* o = ref.Resolve(gameObject)) ref.Set(o);
            else engine::Log::Warning(std::string("GameInterfaceManager: ") + name + " names " + ref.path +
                                      ", which the scene lacks");
        };
        if constexpr (std::is_same_v<F, ObjectRef>) bind(field);
        else if constexpr (std::is_same_v<F, std::vector<ObjectRef>>)
            for (auto& r : field) bind(r);
    });
    // A layout cannot name an image's kind (its "type" key names the component), so the bar is made a filled one here.
    if (GameObject* o = Obj(expProgressbar))
        if (auto* bar = o->GetComponent<engine::Image>()) bar->type = "Filled";
    if (GameObject* o = Obj(cooperativeIcon)) coopIconScale_ = o->transform.localScale;
    if (GameObject* o = Obj(factoryIcon)) factoryIconScale_ = o->transform.localScale;
    for (const auto& [name, fn] : Operations()) {
        auto f = fn;
        RegisterMethod(name, [this, f] { (this->*f)(); });
    }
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
    ProfileSlot* s = slot();
    setSprite(tutorialAnimalCheckBox, s && s->TutorialAnimal == "true" ? "CheckBoxActive" : "CheckBox");
    static const char* kTutorialKeys[] = {"TutorialAnimal1", "TutorialAnimal2", "TutorialAnimal3",
                                          "TutorialAnimal4", "TutorialAnimal5", "TutorialAnimal6",
                                          "TutorialAnimal7", "TutorialAnimal8", "TutorialAnimal9"};
    for (size_t i = 0; i < tutorialLabel.size() && i < 9; ++i)
        setLabel(tutorialLabel[i], TextManager::GetText(kTutorialKeys[i]));
    pending::QuestManager::CheckCanClaimQuest();
    CheckQueueAchievementNotiShow();
}

void GameInterfaceManager::Update() { UpdateReadouts(); }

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
        if (!pending::GymManager::IsStartExercise()) setControl(true);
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
    for (const ObjectRef* p :
         {&panelHelp, &panelSeed, &panelTool, &panelBag, &panelItem, &panelWarehouse, &panelWarehouse1,
          &panelSelling, &panelBuying, &panelShopTools, &panelShopSeeds, &panelShopGifts, &panelShopAnimal,
          &panelShopMedicine, &panelHouseDialog, &panelCooperative, &panelFactory, &panelNpcDialog, &panelMailBox,
          &panelQuest, &panelCollection, &panelLevelUp, &panelSkill, &panelUpgrade, &panelAskQuit, &panelInApp,
          &panelUnlockMap, &panelUnderDevelop, &panelTutorialAnimal, &panelRestDialog, &panelUpgraded})
        park(*p);
}

void GameInterfaceManager::DisableAllPanel() {
    for (const ObjectRef* p :
         {&panelWarehouse, &panelWarehouse1, &panelBG, &panelSeed, &panelTool, &panelBag, &panelItem,
          &panelSelling, &panelBuying, &panelShopSeeds, &panelShopGifts, &panelShopAnimal, &panelShopMiniGame,
          &panelHouseOfLuck, &panelShopMedicine, &panelHouseDialog, &panelHelp, &panelCooperative, &panelFactory,
          &panelNpcDialog, &panelAskQuit, &panelTip, &panelQuest, &panelCollection})
        setActive(*p, false);
    if (GameInterfaceManager* main = Instance()) main->setActive(main->panelUnderDevelop, false);
    setActive(panelTutorialAnimal, false);
    setActive(panelUnlockMap, false);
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

void GameInterfaceManager::openShop(const ObjectRef& panel, bool guide) {
    if (guide) ShowGuideBuy();
    show(panel);
    show(panelBG);
    shopMusic();
    openingJingle();
}

void GameInterfaceManager::reshowShop(const ObjectRef& panel) {
    show(panel);
    show(panelBG);
    shopMusic();
}

void GameInterfaceManager::closeShop(const ObjectRef& panel) {
    parkOff(panel);
    parkOff(panelBG);
    TimeManager::SetSoundBGM();
}

// ---- shops ----

void GameInterfaceManager::ShowShopTools() {
    openShop(panelShopTools, true);
    pending::ToolShopInterfaceManager::Open();
}
void GameInterfaceManager::ShowShopToolsInterface() {
    show(panelShopTools);
    // The backdrop goes back by its local position: it may sit under another parent than the panels.
    setActive(panelBG, true);
    if (GameObject* bg = Obj(panelBG)) MyExtensions::SetLocalPositionY(bg->transform, 0.0f);
    shopMusic();
}
void GameInterfaceManager::HideShopTools() { closeShop(panelShopTools); }
void GameInterfaceManager::HideShopToolsInterface() { park(panelShopTools); }
void GameInterfaceManager::EnableToolsShop() { setActive(panelShopTools, true); }

void GameInterfaceManager::ShowShopSeeds() { openShop(panelShopSeeds, true); }
void GameInterfaceManager::ShowShopSeedsInterface() { reshowShop(panelShopSeeds); }
void GameInterfaceManager::HideShopSeeds() { closeShop(panelShopSeeds); }
void GameInterfaceManager::HideShopSeedsInterface() { park(panelShopSeeds); }

void GameInterfaceManager::ShowShopGifts() { openShop(panelShopGifts, true); }
void GameInterfaceManager::ShowShopGiftsInterface() { reshowShop(panelShopGifts); }
void GameInterfaceManager::HideShopGifts() { closeShop(panelShopGifts); }
void GameInterfaceManager::HideShopGiftsInterface() { park(panelShopGifts); }

void GameInterfaceManager::ShowShopAnimal() { openShop(panelShopAnimal, true); }
void GameInterfaceManager::ShowShopAnimalInterface() { reshowShop(panelShopAnimal); }
void GameInterfaceManager::HideShopAnimal() { closeShop(panelShopAnimal); }
void GameInterfaceManager::HideShopAnimalInterface() { park(panelShopAnimal); }

void GameInterfaceManager::ShowShopMedicine() { openShop(panelShopMedicine, true); }
void GameInterfaceManager::ShowShopMedicineInterface() { reshowShop(panelShopMedicine); }
void GameInterfaceManager::HideShopMedicine() { closeShop(panelShopMedicine); }
void GameInterfaceManager::HideShopMedicineInterface() { park(panelShopMedicine); }

void GameInterfaceManager::ShowShopMiniGame() { openShop(panelShopMiniGame, false); }
void GameInterfaceManager::ShowShopMiniGameInterface() { reshowShop(panelShopMiniGame); }
void GameInterfaceManager::HideShopMiniGame() { closeShop(panelShopMiniGame); }
void GameInterfaceManager::HideShopMiniGameInterface() { parkOff(panelShopMiniGame); }

void GameInterfaceManager::ShowShopHouseOfLuck() {
    openShop(panelHouseOfLuck, false);
    pending::HouseOfLuckShopInterfaceManager::CheckButton();
}
void GameInterfaceManager::ShowShopHouseOfLuckInterface() {
    reshowShop(panelHouseOfLuck);
    pending::HouseOfLuckShopInterfaceManager::CheckButton();
}
void GameInterfaceManager::HideShopHouseOfLuck() { closeShop(panelHouseOfLuck); }
void GameInterfaceManager::HideShopHouseOfLuckeInterface() { parkOff(panelHouseOfLuck); }

void GameInterfaceManager::ShowBank() {
    pending::BankManager::SetupLoanPanel();
    openShop(panelBank, false);
}
void GameInterfaceManager::ShowBankInterface() { reshowShop(panelBank); }
void GameInterfaceManager::HideBankGame() { closeShop(panelBank); }
void GameInterfaceManager::HideBankInterface() { parkOff(panelBank); }

void GameInterfaceManager::ShowMarket() { openShop(panelMarket, true); }
void GameInterfaceManager::ShowMarketInterface() { reshowShop(panelMarket); }
void GameInterfaceManager::HideMarket() { closeShop(panelMarket); }
void GameInterfaceManager::HideMarketInterface() { park(panelMarket); }

void GameInterfaceManager::ShowShopFood() {
    openShop(panelShopFood, true);
    pending::FoodShopInterfaceManager::Open();
}
void GameInterfaceManager::ShowShopFoodInterface() { reshowShop(panelShopFood); }
void GameInterfaceManager::HideShopFood() { closeShop(panelShopFood); }
void GameInterfaceManager::HideShopFoodInterface() { park(panelShopFood); }

void GameInterfaceManager::ShowSpecialItemsShop() {
    ShowGuideBuy();
    pending::SpecialItemsShopInterfaceManager::ShowShopInterface();
    show(panelBG);
    shopMusic();
    openingJingle();
}
void GameInterfaceManager::ShowSpecialItemsShopInterface() {
    pending::SpecialItemsShopInterfaceManager::ShowShopInterface();
    show(panelBG);
    shopMusic();
}
void GameInterfaceManager::HideSpecialItemsShop() {
    pending::SpecialItemsShopInterfaceManager::HideShopInterface();
    parkOff(panelBG);
    TimeManager::SetSoundBGM();
}

void GameInterfaceManager::ShowActiveMineItemShop() {
    pending::ActiveMineShopInterfaceManager::ShowShopInterface();
    show(panelBG);
    shopMusic();
    openingJingle();
}
void GameInterfaceManager::ShowActiveMineItemShopInterface() {
    pending::ActiveMineShopInterfaceManager::ShowShopInterface();
    show(panelBG);
    shopMusic();
}
void GameInterfaceManager::HideActiveMineItemShop() {
    pending::ActiveMineShopInterfaceManager::HideShopInterface();
    parkOff(panelBG);
    TimeManager::SetSoundBGM();
}

void GameInterfaceManager::ShowWarehouse() {
    ShowGuideSell();
    setActive(panelWarehouse, true);
    setActive(panelWarehouse1, true);
    setActive(panelBG, true);
    pending::WarehouseInterfaceManager::page = 0;
    setY(panelWarehouse, kShown);
    setY(panelWarehouse1, kShown);
    setY(panelBG, kShown);
    StartCoroutine(MoveInterface(false, kQuickSlide));
    pending::ActionController::ForceHideDetail();
    pending::WarehouseInterfaceManager::ChangeToPage1();
    pending::WarehouseInterfaceManager::SetWarehouseInterface();
    SoundManager::SetSoundBGM(shopBGM);
}
void GameInterfaceManager::ShowWarehouseInterface() {
    setActive(panelWarehouse, true);
    setActive(panelWarehouse1, true);
    setActive(panelBG, true);
    pending::WarehouseInterfaceManager::page = 0;
    setY(panelWarehouse, kShown);
    setY(panelWarehouse1, kShown);
    setY(panelBG, kShown);
}
void GameInterfaceManager::HideWarehouse() {
    parkOff(panelWarehouse);
    parkOff(panelWarehouse1);
    parkOff(panelBG);
    TimeManager::SetSoundBGM();
}
void GameInterfaceManager::HideWarehouseInterface() {
    park(panelWarehouse);
    park(panelWarehouse1);
}

// ---- order boards ----

void GameInterfaceManager::ShowCooperative() {
    show(panelCooperative);
    StartCoroutine(MoveInterface(false, kQuickSlide));
    pending::ActionController::ForceHideDetail();
    pending::CooperativeInterfaceManager::SetStartOrder();
}
void GameInterfaceManager::ShowCooperativeInterface() {
    show(panelCooperative);
    pending::CooperativeInterfaceManager::SetStartOrder();
}
void GameInterfaceManager::HideCooperative() {
    parkOff(panelCooperative);
    timeScale(1.0f);
}
void GameInterfaceManager::HideCooperativeInterface() { parkOff(panelCooperative); }

void GameInterfaceManager::ShowFactory() {
    show(panelFactory);
    StartCoroutine(MoveInterface(false, kQuickSlide));
    pending::ActionController::ForceHideDetail();
    pending::FactoryInterfaceManager::SetStartOrder();
}
void GameInterfaceManager::ShowFactoryInterface() {
    show(panelFactory);
    pending::FactoryInterfaceManager::SetStartOrder();
}
void GameInterfaceManager::HideFactory() {
    parkOff(panelFactory);
    timeScale(1.0f);
}
void GameInterfaceManager::HideFactoryInterface() { parkOff(panelFactory); }

// ---- hotbars ----

void GameInterfaceManager::ShowTool() {
    setActive(panelTool, true);
    setActive(panelSeed, true);
    setActive(panelItem, true);
    setY(panelTool, kShown);
    HideInterface();
    pending::ActionController::ForceHideDetail();
    StartInterface();
}
void GameInterfaceManager::ShowToolInterface() { setY(panelTool, kShown); }
void GameInterfaceManager::HideTool() {
    park(panelTool);
    setActive(panelTool, false);
    setActive(panelSeed, false);
    setActive(panelItem, false);
    timeScale(1.0f);
    MoveInterfaceIn();
}
void GameInterfaceManager::HideToolInterface() { park(panelTool); }

void GameInterfaceManager::ShowSeedInterface() { setY(panelSeed, kShown); }
void GameInterfaceManager::HideSeed() {
    park(panelSeed);
    setActive(panelTool, false);
    setActive(panelSeed, false);
    setActive(panelItem, false);
    timeScale(1.0f);
    MoveInterfaceIn();
}
void GameInterfaceManager::HideSeedInterface() { park(panelSeed); }

void GameInterfaceManager::ShowItemInterface() { setY(panelItem, kShown); }
void GameInterfaceManager::HideItem() {
    park(panelItem);
    setActive(panelTool, false);
    setActive(panelSeed, false);
    setActive(panelItem, false);
    timeScale(1.0f);
    MoveInterfaceIn();
}
void GameInterfaceManager::HideItemInterface() { park(panelItem); }

void GameInterfaceManager::ShowBag() {
    SetBagSlot();
    show(panelBag);
    HideInterface();
    pending::ActionController::ForceHideDetail();
    StartInterface();
}
void GameInterfaceManager::HideBag() {
    parkOff(panelBag);
    timeScale(1.0f);
    MoveInterfaceIn();
}

// ---- dialogs ----

void GameInterfaceManager::ShowSkipDay() {
    show(panelHouseDialog);
    HideInterface();
    pending::ActionController::ForceHideDetail();
}
void GameInterfaceManager::HideSkipDay() {
    parkOff(panelHouseDialog);
    timeScale(1.0f);
}
void GameInterfaceManager::HideSkipDayInterface() { parkOff(panelHouseDialog); }

void GameInterfaceManager::ShowSelling() { show(panelSelling); }
void GameInterfaceManager::HideSelling() { parkOff(panelSelling); }
void GameInterfaceManager::ShowBuying() { show(panelBuying); }
void GameInterfaceManager::HideBuying() { parkOff(panelBuying); }

void GameInterfaceManager::ShowHelp() {
    show(panelHelp);
    HideInterface();
    pending::HelpInterfaceManager::SetInterface(PlayerController::inHand + "Help");
}
void GameInterfaceManager::ShowHelpInterface() { show(panelHelp); }
void GameInterfaceManager::HideHelp() { parkOff(panelHelp); }

void GameInterfaceManager::ShowMailBox() {
    setY(panelMailBox, kShown);
    HideInterface();
}
void GameInterfaceManager::HideMailBox() { park(panelMailBox); }

void GameInterfaceManager::ShowQuest() {
    if (PlayerController::onChangeScene) return;
    show(panelQuest);
    HideInterface();
    pending::ActionController::ForceHideDetail();
    pending::QuestManager::SetQuestProgess();
}
void GameInterfaceManager::ShowQuestInterface() { setY(panelQuest, kShown); }
void GameInterfaceManager::HideQuest() {
    timeScale(1.0f);
    MoveInterfaceIn();
    parkOff(panelQuest);
}
void GameInterfaceManager::HideQuestInterface() { park(panelQuest); }

void GameInterfaceManager::ShowCollectionInterface() { show(panelCollection); }
void GameInterfaceManager::HideCollection() {
    timeScale(1.0f);
    MoveInterfaceIn();
    parkOff(panelCollection);
}
void GameInterfaceManager::HideCollectionInterface() { park(panelCollection); }

void GameInterfaceManager::ShowPostAchievement() {
    if (PlayerController::onChangeScene) return;
    pending::PostAchievementManager::Show();
    HideInterface();
    pending::ActionController::ForceHideDetail();
}
void GameInterfaceManager::ShowPostAchievementInterface() { pending::PostAchievementManager::Show(); }
void GameInterfaceManager::HidePostAchievement() {
    CheckQueueAchievementNotiShow();
    timeScale(1.0f);
    MoveInterfaceIn();
    pending::PostAchievementManager::Hide();
}
void GameInterfaceManager::HidePostAchievementInterface() { pending::PostAchievementManager::Hide(); }

void GameInterfaceManager::ShowSkill() {
    if (PlayerController::onChangeScene) return;
    setY(panelSkill, kShown);
    HideInterface();
    pending::ActionController::ForceHideDetail();
}
void GameInterfaceManager::ShowSkillInterface() { setY(panelSkill, kShown); }
void GameInterfaceManager::HideSkill() {
    timeScale(1.0f);
    MoveInterfaceIn();
    park(panelSkill);
}
void GameInterfaceManager::HideSkillInterface() { park(panelSkill); }

void GameInterfaceManager::ShowUpgrade() {
    setY(panelUpgrade, kShown);
    HideInterface();
    pending::ActionController::ForceHideDetail();
}
void GameInterfaceManager::ShowUpgradeInterface() { setY(panelUpgrade, kShown); }
void GameInterfaceManager::HideUpgrade() {
    timeScale(1.0f);
    MoveInterfaceIn();
    park(panelUpgrade);
}
void GameInterfaceManager::HideUpgradeInterface() { park(panelUpgrade); }

void GameInterfaceManager::ShowRestDialog() { setY(panelRestDialog, kShown); }
void GameInterfaceManager::HideRestDialog() { park(panelRestDialog); }

void GameInterfaceManager::ShowNoticeUnlockMap() {
    show(panelUnlockMap);
    HideInterface();
    pending::ActionController::ForceHideDetail();
}
void GameInterfaceManager::HideNoticeUnlockMap() {
    timeScale(1.0f);
    MoveInterfaceIn();
    parkOff(panelUnlockMap);
}
void GameInterfaceManager::HideNoticeUnlockMapInterface() { parkOff(panelUnlockMap); }

void GameInterfaceManager::ShowUnderDevelop() {
    show(panelUnderDevelop);
    HideInterface();
    pending::ActionController::ForceHideDetail();
}
void GameInterfaceManager::HideUnderDevelop() {
    timeScale(1.0f);
    MoveInterfaceIn();
    parkOff(panelUnderDevelop);
}

namespace {
void trigger(GameObject* panel, const char* name) {
    if (!panel) return;
    if (auto* a = panel->GetComponent<engine::Animator>()) a->SetTrigger(name);
}
}  // namespace

void GameInterfaceManager::ShowInAppByButton() { StartCoroutine(ShowInApp(), "ShowInApp"); }

engine::Routine GameInterfaceManager::ShowInApp() {
    trigger(Obj(panelInApp), UITriggerIdInfo::moveCenterInTrigger1p5);
    co_await engine::WaitForSeconds(kSlide);
    HideInterface();
    pending::ActionController::ForceHideDetail();
}

void GameInterfaceManager::ShowInAppInterface() {
    trigger(Obj(panelInApp), UITriggerIdInfo::moveCenterInTrigger1p5);
}

void GameInterfaceManager::HideInAppButton() { StartCoroutine(HideInApp(), "HideInApp"); }

engine::Routine GameInterfaceManager::HideInApp() {
    trigger(Obj(panelInApp), UITriggerIdInfo::moveCenterOutTrigger1p5);
    timeScale(1.0f);
    MoveInterfaceIn();
    co_await engine::WaitForSeconds(0.5f);
}

void GameInterfaceManager::ShowTutorialAnimal() {
    StartCoroutine(StartShowTutorialAnimal(), "StartShowTutorialAnimal");
}

engine::Routine GameInterfaceManager::StartShowTutorialAnimal() {
    co_await engine::WaitForSeconds(1.0f);
    show(panelTutorialAnimal);
    co_await MoveInterface(false, kTutorialSlide);
}

void GameInterfaceManager::HideTutorialAnimal() {
    StartCoroutine(MoveInterface(true, kTutorialSlide));
    parkOff(panelTutorialAnimal);
}

void GameInterfaceManager::CheckBoxTutorialAnimal() {
    ProfileSlot* s = slot();
    if (!s) return;
    if (s->TutorialAnimal != "true") {
        s->TutorialAnimal = "true";
        setSprite(tutorialAnimalCheckBox, "CheckBoxActive");
    } else {
        s->TutorialAnimal = "false";
        setSprite(tutorialAnimalCheckBox, "CheckBox");
    }
}

void GameInterfaceManager::ShowPopupInterface() {
    HideInterface();
    pending::ActionController::ForceHideDetail();
    StartInterface();
}
void GameInterfaceManager::HidePopupInterface() {
    timeScale(1.0f);
    MoveInterfaceIn();
}

// ---- guides ----

void GameInterfaceManager::showGuide(std::vector<ObjectRef>& guide, int hideFlag, const char* key) {
    if (hideFlag == 1 || guide.size() < 3) return;
    setLabel(guide[2], TextManager::GetText(key));
    setY(guide[1], kShown);
}

void GameInterfaceManager::hideGuide(std::vector<ObjectRef>& guide) {
    if (guide.size() > 1) park(guide[1]);
}

void GameInterfaceManager::flipGuide(int& flag, engine::Button* button) {
    int old = flag;
    flag = 1;
    if (button)
        if (auto* img = button->image()) img->sprite = engine::Sprites::Get(old == 1 ? "No" : "Yes");
}

void GameInterfaceManager::ShowGuideBuy() {
    if (ProfileSlot* s = slot()) showGuide(guideBuy, s->HideGuideBuy, "GuideBuy");
}
void GameInterfaceManager::HideGuideBuy() {
    if (ProfileSlot* s = slot()) s->HideGuideBuy = 1;
    if (GameInterfaceManager* main = Instance()) main->hideGuide(main->guideBuy);
}
void GameInterfaceManager::SetHideGuideBuy(engine::Button* button) {
    if (ProfileSlot* s = slot()) flipGuide(s->HideGuideBuy, button);
}
void GameInterfaceManager::ShowGuideSell() {
    if (ProfileSlot* s = slot()) showGuide(guideSell, s->HideGuideSell, "GuideSell");
}
void GameInterfaceManager::HideGuideSell() {
    if (ProfileSlot* s = slot()) s->HideGuideSell = 1;
    if (GameInterfaceManager* main = Instance()) main->hideGuide(main->guideSell);
}
void GameInterfaceManager::SetHideGuideSell(engine::Button* button) {
    if (ProfileSlot* s = slot()) flipGuide(s->HideGuideSell, button);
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
    ProfileSlot* s = slot();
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
    if (s->Money > kMaxMoney) s->Money = kMaxMoney;
    if (s->Diamond > kMaxDiamond) s->Diamond = kMaxDiamond;
    if (s->Fame > kMaxFame) s->Fame = kMaxFame;
    if (RectTransform* alert = Rect(skillPointAlert)) {
        int points = DataManager::skillProfile ? DataManager::skillProfile->skillPoint : 0;
        if (points <= 0 && alert->anchoredPosition.y < kParked) UIExtensions::SetAnchoredPositionY(*alert, kParked);
        else if (points >= 1 && alert->anchoredPosition.y > -98.0f) UIExtensions::SetAnchoredPositionY(*alert, -98.0f);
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
    setX(cooperativeLabel, 240.0f);
    setX(factoryLabel, 463.0f);
    setLabel(cooperativeLabel, "No Order");
    setLabel(factoryLabel, "No Order");
    if (!DataManager::orderProfile) return;
    for (const OrderStore& store : DataManager::orderProfile->stores) {
        bool coop = store.id == "Cooperative";
        if (!coop && store.id != "Factory") continue;
        const ObjectRef& icon = coop ? cooperativeIcon : factoryIcon;
        const ObjectRef& label = coop ? cooperativeLabel : factoryLabel;
        setY(icon, -99.0f);
        if (GameObject* o = Obj(icon)) {
            if (auto* img = o->GetComponent<engine::Image>()) {
                img->sprite = engine::Sprites::Get("Item_" + store.order + "_128");
                img->SetNativeSize();
                // A quarter of the scale the scene gave it, never of a scale already reduced.
                const glm::vec3& scene = coop ? coopIconScale_ : factoryIconScale_;
                o->transform.localScale = {scene.x * 0.25f, scene.y * 0.25f, o->transform.localScale.z};
            }
        }
        setX(label, coop ? 190.0f : 405.0f);
        setLabel(label, std::to_string(store.amount));
    }
}

void GameInterfaceManager::EnableQuestAlert(bool enable) { setX(questAlert, enable ? 238.0f : kBadgeParked); }

void GameInterfaceManager::CheckQueueAchievementNotiShow() {
    PlayerProfile* p = DataManager::Player();
    bool show = p && p->HasQueuePostAchievement() && Social::Info.loggedIn;
    setX(achieveNotiAlert, show ? 150.0f : kBadgeParked);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::GameInterfaceManager, "GameInterfaceManager")
