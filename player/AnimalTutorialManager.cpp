/*
 * Runs a scripted lesson as a chain of coroutines driven by the counter stepTutorial. Start shows
 * the first text, and each press of the button runs NextDialog, which takes the current step and
 * advances the counter. Steps that show a text then wait for the button, while scripted actions
 * call next() at their end and so start the following step themselves. The position in the text
 * list is a separate counter that moves only when a text is shown. The last step calls no
 * successor but loads another scene.
 */
#include "player/AnimalTutorialManager.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "farm/Barn.h"
#include "farm/TileControl.h"
#include "shell/ActionController.h"
#include "player/FadeAlphaController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/ScreenController.h"

namespace Brindle {

using engine::WaitForSeconds;
using AC = ActionController;
using PC = PlayerController;

void AnimalTutorialManager::Awake() {
    instance = this;
    RegisterMethod("NextDialogButton", [this] { NextDialogButton(); });
}

// Only the registered instance clears the pointer, so a newer manager that has already replaced it
// in Awake stays reachable.
void AnimalTutorialManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AnimalTutorialManager::Start() {
    ShowDialogue();
    if (auto* hud = GameInterfaceManager::Instance()) hud->MoveInterfaceTutorial(false);
    StartCoroutine(StartBox(), "StartBox");
}

engine::Routine AnimalTutorialManager::StartBox() {
    co_await WaitForSeconds(0.5f);
    if (auto* box = obj(dialogueRectTrf))
        if (auto* r = box->GetComponent<engine::RectTransform>()) r->anchoredPosition = {0.0f, 0.0f};
}

void AnimalTutorialManager::show(const engine::ObjectRef& r, bool on) const {
    if (auto* o = obj(r)) o->SetActive(on);
}

void AnimalTutorialManager::startFade(const engine::ObjectRef& r) const {
    engine::GameObject* o = obj(r);
    if (!o) return;
    o->SetActive(true);
    if (auto* fade = o->GetComponent<FadeAlphaController>()) fade->StartAnimation();
}

// Returns the current key and moves on to the next one. Past the end of the list it returns "" and
// leaves the index alone.
std::string AnimalTutorialManager::GetTutorialID() {
    if (index < 0 || index >= static_cast<int>(tutorialIDList.size())) return "";
    return tutorialIDList[static_cast<size_t>(index++)];
}

void AnimalTutorialManager::ShowDialogue() {
    shownKey = GetTutorialID();
    engine::GameObject* box = obj(dialogueRectTrf);
    if (auto* r = box ? box->GetComponent<engine::RectTransform>() : nullptr) r->anchoredPosition = {0.0f, 0.0f};
    if (auto* label = obj(dialogueText))
        if (auto* t = label->GetComponent<engine::Text>()) t->text = TextManager::GetText(shownKey);
}

// The box is moved far off in y and stays active. DialogueShown relies on this: it takes any y
// below 5000 as shown, so the hidden position must stay above that.
void AnimalTutorialManager::HideDialogue() {
    shownKey.clear();
    engine::GameObject* box = obj(dialogueRectTrf);
    if (auto* r = box ? box->GetComponent<engine::RectTransform>() : nullptr) r->anchoredPosition = {0.0f, 10000.0f};
}

bool AnimalTutorialManager::DialogueShown() const {
    engine::GameObject* box = obj(dialogueRectTrf);
    auto* r = box ? box->GetComponent<engine::RectTransform>() : nullptr;
    return r && r->anchoredPosition.y < 5000.0f;
}

void AnimalTutorialManager::NextDialogButton() { StartCoroutine(NextDialog(), "NextDialog"); }

// The step that follows an action by itself.
void AnimalTutorialManager::next() { StartCoroutine(NextDialog(), "NextDialog"); }

// With the text from Start, steps 2, 5, 10, 12, 14 and 15 bring the number of texts to seven, so
// tutorialIDList needs seven keys in that order. Adding or moving a text step shifts which key the
// later ones show.
engine::Routine AnimalTutorialManager::NextDialog() {
    // The counter moves before the step starts, so the routine started here finds the following
    // number when it calls next(). Step 3, for example, leaves 4 behind, and the end of FieldWork
    // then runs case 4.
    const int step = stepTutorial++;
    switch (step) {
        case 1: HideDialogue(); StartCoroutine(WalkTo(path.farmPosObj), "WalkTo"); break;
        case 2: case 5: case 10: case 12: case 14: case 15: ShowDialogue(); break;
        case 3: HideDialogue(); StartCoroutine(FieldWork(), "FieldWork"); break;
        case 4: StartCoroutine(WalkTo(path.warehousePosObj2), "WalkTo"); break;
        case 6: HideDialogue(); StartCoroutine(ShowGrain(), "ShowGrain"); break;
        case 7: StartCoroutine(WalkTo(path.stablePosObj2), "WalkTo"); break;
        case 8: StartCoroutine(PlaceGrain(), "PlaceGrain"); break;
        case 9: StartCoroutine(WalkTo(path.startPosObj), "WalkTo"); break;
        case 11: HideDialogue(); StartCoroutine(ChangeToSixCalf(), "ChangeToSixCalf"); break;
        case 13: HideDialogue(); StartCoroutine(TakeMedicine(), "TakeMedicine"); break;
        case 16: HideDialogue(); StartCoroutine(GoToAnimalScene(), "GoToAnimalScene"); break;
        default: break;
    }
    // The step has already been started by now. This wait is what makes the function a coroutine.
    co_await engine::NextFrame();
}

// Hands the walk to ActionController by filling in its shared target fields, then waits for
// walkToPoint to be cleared before running the next step. The target is taken by value, so the
// coroutine's frame holds its own copy across the waits.
engine::Routine AnimalTutorialManager::WalkTo(engine::ObjectRef target) {
    co_await WaitForSeconds(0.2f);
    AC::SetControlable(false);
    if (engine::GameObject* t = obj(target)) {
        const glm::vec3 p = t->transform.position();
        // At the farmer's own height: his body stands a little above the
        // ground, and the walk ends only within 0.01 of the point.
        PC* farmer = PC::instance();
        AC::point = {p.x, farmer ? farmer->transform().position().y : 0.0f, p.z};
        PC::RotatePlayer();
        PlayerAnimation::PlayWalk();
        AC::ground = "Normal";
        AC::distance = 0.01f;
        AC::standPointRotation = t->transform.rotation();
        AC::walkToPoint = true;
        AC::moving = true;
    }
    // Control comes back after 1.6 seconds even when the walk is longer; the wait on walkToPoint
    // is what holds back the next step. If the target did not resolve, no walk was set up here and
    // only the waits pass.
    co_await WaitForSeconds(1.6f);
    AC::SetControlable(true);
    co_await engine::WaitUntil([] { return !AC::walkToPoint; });
    co_await WaitForSeconds(0.5f);
    next();
}

// Plays the whole life of one crop with scene props: show() switches the tile, seed and plant
// objects, and no plot record is written.
engine::Routine AnimalTutorialManager::FieldWork() {
    // Dig.
    co_await WaitForSeconds(0.2f);
    AC::SetControlable(false);
    PC::inHand = "Hoe";
    PC::ShowTools();
    PlayerAnimation::UseTools("Hoe");
    co_await WaitForSeconds(0.8f);
    show(tile, true);
    PC::DestroyTools();
    co_await WaitForSeconds(0.3f);
    AC::SetControlable(true);
    co_await WaitForSeconds(1.5f);
    // Sow.
    AC::SetControlable(false);
    co_await WaitForSeconds(0.2f);
    PlayerAnimation::ShowTools();
    co_await WaitForSeconds(1.2f);
    PlayerAnimation::UseTools("CornSeed");
    co_await WaitForSeconds(0.5f);
    show(seed, true);
    co_await WaitForSeconds(0.3f);
    AC::SetControlable(true);
    co_await WaitForSeconds(1.5f);
    // Water.
    co_await WaitForSeconds(0.2f);
    AC::SetControlable(false);
    PC::inHand = "Watering";
    PC::ShowTools("Watering");
    PlayerAnimation::UseTools("Watering");
    co_await WaitForSeconds(0.5f);
    // The dry and the wet tile are two separate objects, so one goes off as the other comes on.
    // The fade further down swaps them back.
    show(tile, false);
    show(tileWet, true);
    co_await WaitForSeconds(1.6f);
    PC::DestroyTools();
    AC::SetControlable(true);
    co_await WaitForSeconds(1.0f);
    // Grow, behind a fade.
    co_await WaitForSeconds(0.2f);
    startFade(fadeOut);
    co_await WaitForSeconds(0.6f);
    show(seed, false);
    show(plant, true);
    show(tile, true);
    show(tileWet, false);
    // The second fade starts before the first picture is switched off, so the two overlap for 0.1
    // seconds.
    startFade(fadeIn);
    co_await WaitForSeconds(0.1f);
    show(fadeOut, false);
    co_await WaitForSeconds(0.5f);
    show(fadeIn, false);
    co_await WaitForSeconds(1.5f);
    // Harvest.
    AC::SetControlable(false);
    co_await WaitForSeconds(0.2f);
    PlayerAnimation::UseTools("Hand");
    co_await WaitForSeconds(0.6f);
    // The effect is made by the plant's own component, so it has to be created before the plant is
    // destroyed.
    if (engine::GameObject* p = obj(plant)) {
        if (auto* fx = p->GetComponent<ObjectControl>()) fx->CreateEffect();
        engine::World::Get().Destroy(p);
    }
    PlayerAnimation::BackToIdle();
    co_await WaitForSeconds(0.1f);
    AC::SetControlable(true);
    co_await WaitForSeconds(1.2f);
    next();
}

engine::Routine AnimalTutorialManager::ShowGrain() {
    PC::inHand = "Grain";
    // The grain becomes a child of the head, which is where PlaceGrain looks for it.
    if (engine::GameObject* h = obj(head))
        if (auto* g = engine::Instantiate("Object/Product/Grain", &h->transform)) g->transform.setPosition(h->transform.position());
    PlayerAnimation::ShowItems();
    co_await WaitForSeconds(0.5f);
    next();
}

// Leaves control switched off at its end; the walk of step 9 gives it back.
engine::Routine AnimalTutorialManager::PlaceGrain() {
    co_await WaitForSeconds(0.2f);
    AC::SetControlable(false);
    // Takes the first child of the head to be the carried grain, so nothing else may be parented
    // there before it.
    if (engine::GameObject* h = obj(head); h && h->transform.childCount() > 0)
        engine::World::Get().Destroy(h->transform.GetChild(0)->gameObject);
    PC::inHand = "Hand";
    PC::ShowTools();
    PlayerAnimation::ThrowItem();
    co_await WaitForSeconds(0.5f);
    show(grain, true);
    co_await WaitForSeconds(1.5f);
    next();
}

// Looks the component up once and keeps it. A failed lookup is not kept, so the next call tries
// again.
AnimalControl* AnimalTutorialManager::calfControl() {
    if (!calfCo)
        if (engine::GameObject* c = obj(calf)) calfCo = c->GetComponent<AnimalControl>();
    return calfCo;
}

// Takes control from the player for the rest of the tutorial: no later step here gives it back.
// The calf changes one second after the first fade starts, just as the second one begins.
engine::Routine AnimalTutorialManager::ChangeToSixCalf() {
    AC::SetControlable(false);
    co_await WaitForSeconds(0.1f);
    startFade(fadeOut);
    co_await WaitForSeconds(1.0f);
    show(fadeOut, false);
    startFade(fadeIn);
    if (AnimalControl* c = calfControl()) c->ChangeToSick();
    co_await WaitForSeconds(2.0f);
    show(fadeIn, false);
    next();
}

engine::Routine AnimalTutorialManager::TakeMedicine() {
    AC::SetControlable(false);
    co_await WaitForSeconds(0.2f);
    PC::inHand = "CowMedicine";
    PlayerAnimation::UseTools("Medicine");
    PC::ShowTools("CowMedicine");
    co_await WaitForSeconds(0.5f);
    // The cure comes half a second into the medicine pose, before the tool is removed and the hand
    // goes back to "Hand".
    if (AnimalControl* c = calfControl()) c->BackFromSickToNormal();
    PC::DestroyTools();
    PC::inHand = "Hand";
    PC::ShowTools();
    co_await WaitForSeconds(2.0f);
    next();
}

// The count is raised before the profile is saved, so the save includes it. Without a slot the
// count is skipped, but the save and the scene change still follow.
engine::Routine AnimalTutorialManager::GoToAnimalScene() {
    if (ProfileSlot* s = DataManager::Slot()) s->IsShowAnimalTutorial += 1;
    // Saved now: leaving the barn before the next save point must not play the tutorial again.
    DataManager::SaveProfile();
    startFade(fadeOut);
    co_await WaitForSeconds(1.0f);
    ScreenController::LoadScene(ScreenController::animalScene);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::AnimalTutorialManager, "AnimalTutorialManager")
