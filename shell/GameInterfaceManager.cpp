// The HUD: its lifecycle, the primitives of its panels, the bars' slides, the
// panels with operations of their own and the guides. The panel table and
// the router are shell/GameInterfaceRouter.cpp, the hotbars and the action
// buttons shell/GameInterfaceHotbar.cpp, the readouts and badges
// shell/GameInterfaceReadouts.cpp, the day cycle's screens
// shell/GameInterfaceScreens.cpp.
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

// Set by Awake or by the search in Instance(), cleared by OnDestroy. Read it through Instance(),
// which also checks that the object still lives.
GameInterfaceManager* GameInterfaceManager::instance = nullptr;

namespace {
// A modal screen coming up slides the player-detail panel out.
void forceHideDetail() {
    // A scene may have no action controller, in which case there is nothing to hide.
    if (auto* hub = ActionController::Instance()) hub->ForceHideDetail();
}
}  // namespace

namespace {
int64_t searchedInFrame = -1;  // the frame in which a search found no HUD
}  // namespace
static const engine::ClassState resetHud("GameInterfaceManager", GameInterfaceManager::isOnQuit, searchedInFrame);

// ---- primitives ----

GameObject* GameInterfaceManager::Obj(const ObjectRef& ref) const { return ref.Resolve(gameObject); }

// Null when the object is not found or has no rectangle, so callers test one pointer for both.
RectTransform* GameInterfaceManager::Rect(const ObjectRef& ref) const {
    GameObject* o = Obj(ref);
    return o ? RectTransform::Of(o) : nullptr;
}

// Accepts null, which lets callers pass the result of a lookup directly; setY, show, park and
// parkOff build on the same rule.
void GameInterfaceManager::setActive(GameObject* panel, bool on) {
    if (panel) panel->SetActive(on);
}

void GameInterfaceManager::setY(GameObject* panel, float y) {
    if (RectTransform* r = panel ? RectTransform::Of(panel) : nullptr) UIExtensions::SetAnchoredPositionY(*r, y);
}

void GameInterfaceManager::setX(const ObjectRef& ref, float x) {
    if (RectTransform* r = Rect(ref)) UIExtensions::SetAnchoredPositionX(*r, x);
}

// Switches on and moves, because a panel may have been put away by parkOff (off and parked) or by
// park (parked alone).
void GameInterfaceManager::show(GameObject* panel) {
    setActive(panel, true);
    setY(panel, kShown);
}

// The panel stays active outside the view, so its components are not switched off; parkOff is the
// stronger form.
void GameInterfaceManager::park(GameObject* panel) { setY(panel, kParked); }

void GameInterfaceManager::parkOff(GameObject* panel) {
    setY(panel, kParked);
    setActive(panel, false);
}

// A missing object or text component is skipped, so a layout may leave labels out.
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

// ---- lifecycle ----

GameInterfaceManager* GameInterfaceManager::Instance() {
    // Both the component and its object must be alive, since the pointer can outlast the scene it
    // came from.
    if (instance && instance->alive() && instance->gameObject && instance->gameObject->alive()) return instance;
    // A scene without a HUD is searched once a frame at most: the farmer asks every frame.
    if (searchedInFrame == engine::Time::frameCount) return nullptr;
    // After a miss in frame 120, further calls in frame 120 return null at once and frame 121
    // searches again. A HUD that awakes in between is still found, because Awake sets the pointer
    // and the test above comes first.
    instance = engine::FindObjectOfType<GameInterfaceManager>();
    if (!instance) searchedInFrame = engine::Time::frameCount;
    return instance;
}

void GameInterfaceManager::Awake() {
    // Set first, so that code reached from the rest of Awake already finds this HUD through
    // Instance().
    instance = this;
    // A layout names a field's object by path; a path the scene lacks is a layout fault worth a line.
    engine::visit_fields(*this, [this](const char* name, auto& field) {
        using F = std::decay_t<decltype(field)>;
        // An empty path means the field is left out on purpose and is not reported. The check only
        // logs; the HUD goes on without the object.
        auto check = [this, name](const ObjectRef& ref) {
            if (!ref.path.empty() && !ref.Resolve(gameObject))
                engine::Log::Warning(std::string("GameInterfaceManager: ") + name + " names " + ref.path +
                                     ", which the scene lacks");
        };
        // Decided at compile time for each field's type: single references and lists of them are
        // checked, other fields are passed over.
        if constexpr (std::is_same_v<F, ObjectRef>) check(field);
        else if constexpr (std::is_same_v<F, std::vector<ObjectRef>>)
            for (auto& r : field) check(r);
    });
    // The same check for the panel table; rows with an empty path are skipped.
    for (const auto& row : Panels())
        if (*row.path && !panelOf(row))
            engine::Log::Warning(std::string("GameInterfaceManager: the panel ") + row.name + " lives at " + row.path +
                                 ", which the HUD lacks");
    // A layout cannot name an image's kind (its "type" key names the component), so the bar is made a filled one here.
    if (GameObject* o = Obj(expProgressbar))
        if (auto* bar = o->GetComponent<engine::Image>()) bar->type = "Filled";
    // The layout's own scales are kept here, before anything at run time changes them.
    if (GameObject* o = Obj(cooperativeIcon)) coopIconScale_ = o->transform.localScale;
    if (GameObject* o = Obj(factoryIcon)) factoryIconScale_ = o->transform.localScale;
    // Makes each operation callable by its name. The name is captured by value because the loop's
    // reference ends before the method is called.
    for (const std::string& name : OperationNames())
        RegisterMethod(name, [this, name] { Call(name); });
    findSlots();
}

void GameInterfaceManager::OnDestroy() {
    // When the next scene's HUD has awoken before this one goes, the pointer already names the new
    // one and must stay.
    if (instance == this) instance = nullptr;
}

void GameInterfaceManager::Start() {
    OrderInterface();
    setLabel(askQuitLabel, TextManager::GetText("BackToMenuText"));
    // Flags of an earlier run must not carry over: a selectedItem left true would block every
    // choice on the hotbars.
    showLevelUp = false;
    selectedItem = false;
    isOnQuit = false;
    setLabel(underDevelopLabel, TextManager::GetText("UnderDevelopment"));
    DisableAllPanel();
    if (!seasonUI.empty()) SetSeasonBadge();
    // The animal tutorial panel.
    setLabel(tutorialAnimalText, TextManager::GetText("CheckBox"));
    // Without a save slot the box is drawn unchecked.
    ProfileSlot* s = DataManager::Slot();
    setSprite(tutorialAnimalCheckBox, s && s->TutorialAnimal == "true" ? "CheckBoxActive" : "CheckBox");
    static const char* kTutorialKeys[] = {"TutorialAnimal1", "TutorialAnimal2", "TutorialAnimal3",
                                          "TutorialAnimal4", "TutorialAnimal5", "TutorialAnimal6",
                                          "TutorialAnimal7", "TutorialAnimal8", "TutorialAnimal9"};
    // Stops at the shorter of the two: the labels the layout names or the nine keys.
    for (size_t i = 0; i < tutorialLabel.size() && i < 9; ++i)
        setLabel(tutorialLabel[i], TextManager::GetText(kTutorialKeys[i]));
    Hooks::QuestManager_CheckCanClaimQuest();
    CheckQueueAchievementNotiShow();
}

void GameInterfaceManager::Update() {
    UpdateReadouts();
    // A keyboard shortcut that takes the icons now shown as the remembered ones.
    if (engine::Input::GetKeyUp("T")) SetDefualtIconAction();
}

// ---- slides ----

void GameInterfaceManager::slideBars(float timeX, float actionX, float seconds) {
    // The offsets are horizontal: 0 is the bars' place on screen, -kBarOut takes the time panel
    // out to the left and +kBarOut the action panel out to the right. A bar that is missing does
    // not keep the other from moving.
    if (GameObject* o = Obj(panelTime)) TweenRectPosition::Begin(o, seconds, {timeX, 0.0f, 0.0f});
    if (GameObject* o = Obj(panelAction)) TweenRectPosition::Begin(o, seconds, {actionX, 0.0f, 0.0f});
}

void GameInterfaceManager::HideInterface() { MoveInterfaceOut(); }

// Returns the running slide so that a caller can wait for it; HideInterface is the form for
// callers that do not.
engine::Coroutine GameInterfaceManager::MoveInterfaceOut() { return StartCoroutine(MoveInterface(false), kSlideRoutine); }

void GameInterfaceManager::ShowInterface() {
    // The clock may still stand at 0 from a slide out, so it is started before the bars come back.
    timeScale(1.0f);
    MoveInterfaceIn();
}

void GameInterfaceManager::ShowDefaultInterface() {
    timeScale(1.0f);
    MoveInterfaceIn();
}

engine::Coroutine GameInterfaceManager::MoveInterfaceIn() { return StartCoroutine(MoveInterface(true), kSlideRoutine); }

engine::Routine GameInterfaceManager::MoveInterface(bool slideIn) {
    // mSlideIn holds the direction begun last, and each branch looks at it again after its wait.
    // If a slide in starts while a slide out is still waiting, mSlideIn is 1 when the slide out
    // resumes, and it leaves the clock running. Without the test a late ending could freeze a HUD
    // that is back on screen.
    if (!slideIn) {
        mSlideIn = 0;
        setControl(false);
        slideBars(-kBarOut, kBarOut, kSlide);
        co_await engine::WaitForSeconds(kSlide);
        // The clock stops after the slide and not at its start; control is taken away at once.
        if (mSlideIn == 0) timeScale(0.0f);
    } else {
        mSlideIn = 1;
        timeScale(1.0f);
        // During an exercise the farmer stays without control even though the bars return.
        if (!Hooks::GymManager_IsStartExercise()) setControl(true);
        slideBars(0.0f, 0.0f, kSlide);
        co_await engine::WaitForSeconds(kSlide);
        // The panels are switched off after the slide, and not at all if a slide out has begun
        // meanwhile.
        if (mSlideIn == 1) DisableAllPanel();
    }
}

// The form with a chosen duration, used by the warehouse and the animal tutorial. On the way out
// it also closes the level-up and upgrade screens before the clock stops.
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

// Takes control away and slides out like MoveInterface(false), but the clock keeps its pace. The
// two screens are closed only if no slide in has started during the wait.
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

// Moves the bars and nothing else: control, clock, panels and mSlideIn stay as they are.
void GameInterfaceManager::MoveInterfaceTutorial(bool slideIn) {
    if (slideIn) slideBars(0.0f, 0.0f, kSlide);
    else slideBars(-kBarOut, kBarOut, kSlide);
}

// ---- panels with operations of their own ----

void GameInterfaceManager::EnableToolsShop() { setActive(PanelObject("ShopTools"), true); }

// The warehouse: two panels and the backdrop, the sell guide and the quick
// slide; the shop music without stopping the jingle channel, and no jingle.
void GameInterfaceManager::ShowWarehouse() {
    ShowGuideSell();
    for (const char* p : {"Warehouse", "Warehouse1", "BG"}) show(PanelObject(p));
    // Runs under the name the ordinary slides use, with the shorter duration.
    StartCoroutine(MoveInterface(false, kQuickSlide), kSlideRoutine);
    forceHideDetail();
    // Step looks up what the panel table holds for this panel and operation, and the result is run
    // on this HUD. The three methods that follow do the same with Reshow, Close and MoveOut, so
    // the warehouse's extra work is found in the table.
    Step("Warehouse", PanelOp::Open)(*this);
    SoundManager::SetSoundBGM(shopBGM);
}
void GameInterfaceManager::ShowWarehouseInterface() {
    // Brings the panels back after HideWarehouseInterface; guide, slide and music are left alone,
    // as the visit has not ended.
    for (const char* p : {"Warehouse", "Warehouse1", "BG"}) show(PanelObject(p));
    Step("Warehouse", PanelOp::Reshow)(*this);
}
void GameInterfaceManager::HideWarehouse() {
    // Ends the visit: the panels and the backdrop go off, and the music returns from the shop's to
    // the one TimeManager sets.
    for (const char* p : {"Warehouse", "Warehouse1", "BG"}) parkOff(PanelObject(p));
    TimeManager::SetSoundBGM();
    Step("Warehouse", PanelOp::Close)(*this);
}
void GameInterfaceManager::HideWarehouseInterface() {
    // A pause in the visit: both panels move out but stay active, and the backdrop remains for
    // ShowWarehouseInterface.
    park(PanelObject("Warehouse"));
    park(PanelObject("Warehouse1"));
    Step("Warehouse", PanelOp::MoveOut)(*this);
}

namespace {
// A panel without an animator is ignored, as is a missing one.
void trigger(GameObject* panel, const char* name) {
    if (!panel) return;
    if (auto* a = panel->GetComponent<engine::Animator>()) a->SetTrigger(name);
}
}  // namespace

void GameInterfaceManager::ShowInAppByButton() { StartCoroutine(ShowInApp(), "ShowInApp"); }

engine::Routine GameInterfaceManager::ShowInApp() {
    // The panel's own animation starts first; the bars leave kSlide seconds later, and the clock
    // stops at the end of that second slide.
    trigger(PanelObject("InApp"), UITriggerIdInfo::moveCenterInTrigger1p5);
    co_await engine::WaitForSeconds(kSlide);
    HideInterface();
    forceHideDetail();
}

void GameInterfaceManager::ShowInAppInterface() {
    // The animation alone, for a HUD whose bars are to stay where they are.
    trigger(PanelObject("InApp"), UITriggerIdInfo::moveCenterInTrigger1p5);
}

void GameInterfaceManager::HideInAppButton() { StartCoroutine(HideInApp(), "HideInApp"); }

engine::Routine GameInterfaceManager::HideInApp() {
    trigger(PanelObject("InApp"), UITriggerIdInfo::moveCenterOutTrigger1p5);
    // Opening the panel ended with the clock stopped, so it must run again.
    timeScale(1.0f);
    MoveInterfaceIn();
    co_await engine::WaitForSeconds(0.5f);
}

void GameInterfaceManager::ShowTutorialAnimal() {
    StartCoroutine(StartShowTutorialAnimal(), "StartShowTutorialAnimal");
}

engine::Routine GameInterfaceManager::StartShowTutorialAnimal() {
    // The panel appears one second after the call, while the bars are still in place.
    co_await engine::WaitForSeconds(1.0f);
    show(PanelObject("TutorialAnimal"));
    // Waits for the inner slide, so this routine ends when the slide does.
    co_await MoveInterface(false, kTutorialSlide);
}

void GameInterfaceManager::HideTutorialAnimal() {
    // The slide in runs on as a routine while the panel goes off at once.
    StartCoroutine(MoveInterface(true, kTutorialSlide), kSlideRoutine);
    parkOff(PanelObject("TutorialAnimal"));
}

void GameInterfaceManager::CheckBoxTutorialAnimal() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    // The flag is text: anything but "true", an empty value included, counts as unchecked, so the
    // first press checks the box. Start draws the box by the same rule.
    if (s->TutorialAnimal != "true") {
        s->TutorialAnimal = "true";
        setSprite(tutorialAnimalCheckBox, "CheckBoxActive");
    } else {
        s->TutorialAnimal = "false";
        setSprite(tutorialAnimalCheckBox, "CheckBox");
    }
}

// ---- guides ----

void GameInterfaceManager::showGuide(std::vector<ObjectRef>& guide, int hideFlag, const char* key) {
    // A flag of 1 means the player has put this guide away. The list must hold at least three
    // references: entry 1 is the part that moves and entry 2 its text, which is set before the
    // guide comes into view.
    if (hideFlag == 1 || guide.size() < 3) return;
    setLabel(guide[2], TextManager::GetText(key));
    setY(guide[1], kShown);
}

void GameInterfaceManager::hideGuide(std::vector<ObjectRef>& guide) {
    // Needs entry 1 alone, so a list too short for showGuide can still be parked.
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
    // The flag goes into the save slot, so ShowGuideBuy stays quiet from then on. It is set even
    // when there is no HUD to hide the guide on. HideGuideSell works the same way with its own
    // flag.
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

void GameInterfaceManager::AddNpc(GameObject* villager) {
    // Null is dropped here; the others are kept as handles, because a villager may go before the
    // HUD does.
    if (villager) npcList_.emplace_back(villager);
}

std::vector<GameObject*> GameInterfaceManager::GetNpcList() const {
    // Builds a new list on each call and leaves out villagers whose handle no longer gives an
    // object. npcList_ itself is not shortened.
    std::vector<GameObject*> out;
    for (const SceneObject& v : npcList_)
        if (GameObject* o = v.get()) out.push_back(o);
    return out;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::GameInterfaceManager, "GameInterfaceManager")
