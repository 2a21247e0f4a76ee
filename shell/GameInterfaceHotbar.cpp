// The HUD's hotbars (the tool, seed, item and bag bars, their slots and
// icons, a press bringing the choice into the hand) and the action buttons
// A and B with the icons they show.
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

// ---- action buttons ----

void GameInterfaceManager::setButtonSprite(const ObjectRef& button, const std::string& name) {
    // A missing button is skipped without a word. The name gives two sprites: "Hand" sets the
    // image to "Hand" and the pressed look to "HandActive", so a new icon needs both.
    GameObject* o = Obj(button);
    if (!o) return;
    if (auto* img = o->GetComponent<engine::Image>()) img->sprite = engine::Sprites::Get(name);
    if (auto* b = o->GetComponent<engine::Button>()) {
        // The detail button is told apart by the address of the reference, so callers must pass
        // the member buttonB itself; a copy of it would be handled like button A and lose its
        // disabled sprite.
        b->pressedSprite = engine::Sprites::Get(name + "Active");
        // The detail button keeps its look while it cannot be pressed.
        b->disabledSprite = &button == &buttonB ? engine::Sprites::Get(name) : nullptr;
    }
}

namespace {
// Reads the icon's name back from the sprite on screen, so it also covers icons set without
// touching mButtonA or mButtonB. Gives "" when the object, its image or its sprite is absent.
std::string spriteName(const GameInterfaceManager& hud, const ObjectRef& button) {
    GameObject* o = hud.Obj(button);
    auto* img = o ? o->GetComponent<engine::Image>() : nullptr;
    return img && img->sprite ? img->sprite->name : "";
}
}  // namespace

std::string GameInterfaceManager::IconA() const { return spriteName(*this, buttonA); }
std::string GameInterfaceManager::IconB() const { return spriteName(*this, buttonB); }

// The present icons must be read before they are replaced: RechangeIconAction puts mButtonA back
// later. The memory is one step deep, so two calls in a row leave the first call's icons
// remembered, not the ones before it.
void GameInterfaceManager::ChangeIconAction(const std::string& aButton, const std::string& bButton) {
    mButtonA = IconA();
    mButtonB = IconB();
    setButtonSprite(buttonA, aButton);
    setButtonSprite(buttonB, bButton);
}

// Leaves mButtonA and mButtonB alone, so a later RechangeIconAction returns to the icon remembered
// before this change.
void GameInterfaceManager::ChangeIconActionDontRemember(const std::string& aButton, const std::string& bButton) {
    setButtonSprite(buttonA, aButton);
    setButtonSprite(buttonB, bButton);
}

// Unlike the form with two names, this one does not remember the old icon. It skips the sprite
// lookups when button A shows the wanted icon already.
void GameInterfaceManager::ChangeIconAction(const std::string& aButton) {
    if (IconA() != aButton) setButtonSprite(buttonA, aButton);
}

void GameInterfaceManager::ChangeIconActionDontRemember(const std::string& aButton) {
    setButtonSprite(buttonA, aButton);
}

// Remembers and changes button B alone; what is remembered for button A stays valid.
void GameInterfaceManager::ChangeIconDetail(const std::string& bButton) {
    mButtonB = IconB();
    setButtonSprite(buttonB, bButton);
}

// With "Fishing" in hand the result depends on the action. If it is not "Normal", the first call
// falls through, sets "Normal" and restores mButtonA; a second call then finds "Normal" and shows
// "FishingCancel". That icon goes in through the form that does not remember, so mButtonA survives
// it.
void GameInterfaceManager::RechangeIconAction() {
    if (PlayerController::inHand == "Fishing" && ActionController::action == "Normal") {
        ChangeIconAction("FishingCancel");
        return;
    }
    // Button A alone is restored; button B keeps what it shows.
    ActionController::action = "Normal";
    setButtonSprite(buttonA, mButtonA);
}

// Makes the icons now on screen the remembered ones, without changing either button.
void GameInterfaceManager::SetDefualtIconAction() {
    mButtonA = IconA();
    mButtonB = IconB();
}

// Uses the remembering form, so the icons shown before the basket end up in mButtonA and mButtonB.
void GameInterfaceManager::CheckToShowBasket() {
    ChangeIconAction("Hand", PlayerController::BagHasRoom() ? "GetItem" : "FullBasket");
}

// ---- the hotbars ----

namespace {
using Refs = std::vector<ObjectRef>;
// The bars, in the order of the selection routines.
enum Bar { kTool, kSeed, kItem, kBag };
// Indexed by Bar, so the two must keep the same order; the arrays in findSlots follow it as well.
// The same names open the way to the panel object and to ClosePanel.
constexpr const char* kBarPanel[] = {"Tool", "Seed", "Item", "Bag"};

// An index past the end gives null instead of reading outside the list. This lets a bar without
// amounts pass an empty list, since setActive ignores null.
GameObject* at(const GameInterfaceManager& hud, const Refs& refs, size_t i) {
    return i < refs.size() ? hud.Obj(refs[i]) : nullptr;
}
// The native size must be set first: each refresh then starts from the sprite's full size, so
// repeated calls do not shrink the icon further. A 100 x 80 sprite ends at 50 x 40 every time. The
// sprite has to be assigned before this call.
void halfNativeSize(engine::Image& icon) {
    icon.SetNativeSize();
    if (auto* r = engine::RectTransform::Of(icon.gameObject)) r->sizeDelta *= 0.5f;
}
// Static, because the list readers below return references and need an empty list that outlives
// the call.
const std::vector<ItemInBag>& noItems() {
    static const std::vector<ItemInBag> none;
    return none;
}
// This reader and the three after it return the live profile list, not a copy, or the empty list
// while the profile is not there. Code that waits must copy what it needs first.
const std::vector<ItemInBag>& tools() { return DataManager::toolsProfile ? DataManager::toolsProfile->tools : noItems(); }
const std::vector<ItemInBag>& seeds() {
    return DataManager::seedsProfile ? DataManager::seedsProfile->seedItems : noItems();
}
const std::vector<ItemInBag>& itemList() {
    return DataManager::itemsProfile ? DataManager::itemsProfile->items : noItems();
}
const std::vector<ItemInBag>& bag() { return DataManager::bagsProfile ? DataManager::bagsProfile->items : noItems(); }
// Writes the running value and the save slot together so that they agree; without a slot the
// running value alone changes.
void setHand(const std::string& id) {
    PlayerController::inHand = id;
    if (ProfileSlot* s = DataManager::Slot()) s->InHand = id;
}
}  // namespace

// Builds parallel lists for each bar: index i means the same slot in the slot, icon and amount
// lists, and the same entry in the profile's list. Every run also adds click listeners, which is
// why it belongs in Awake and not in a refresh.
void GameInterfaceManager::findSlots() {
    Refs* slots[] = {&toolSlot, &seedSlot, &itemSlot, &bagSlot};
    Refs* icons[] = {&toolItem, &seedItem, &itemItem, &bagItem};
    // The tool and bag bars show no counts, hence the null entries, which are tested before each
    // use.
    Refs* amounts[] = {nullptr, &seedAmount, &itemAmount, nullptr};
    for (int bar = kTool; bar <= kBag; ++bar) {
        slots[bar]->clear();
        icons[bar]->clear();
        if (amounts[bar]) amounts[bar]->clear();
        GameObject* panel = PanelObject(kBarPanel[bar]);
        engine::Transform* list = panel ? panel->transform.Find("Slots") : nullptr;
        // A missing "Slots" object leaves the bar empty. Counting stops at the first gap: with
        // Slot0, Slot1 and Slot3 in the layout, two slots are found.
        for (int i = 0; list; ++i) {
            engine::Transform* slot = list->Find("Slot" + std::to_string(i));
            if (!slot) break;
            ObjectRef ref;
            ref.Set(slot->gameObject);
            slots[bar]->push_back(ref);
            ObjectRef icon, amount;
            if (engine::Transform* t = slot->Find("Icon")) icon.Set(t->gameObject);
            if (engine::Transform* t = slot->Find("Amount")) amount.Set(t->gameObject);
            // Pushed even when the slot has no "Icon" child, as the lists would otherwise shift
            // against each other.
            icons[bar]->push_back(icon);
            if (amounts[bar]) amounts[bar]->push_back(amount);
            if (auto* button = slot->gameObject->GetComponent<engine::Button>()) {
                GameObject* pressed = slot->gameObject;
                // The bar and the slot object are captured by value, since both change with the
                // loop. The selection routines later find the index by comparing this object with
                // the slots.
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

// The order is tool, seed, bag, item, which differs from the Bar enum: bag comes before item. -1
// means no choice on that bar, so choosing entry 2 of the item bar passes (-1, -1, -1, 2). The
// values go to the player and to the save slot alike.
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

// Draws the bars anew from the current profiles. The bag routines call it at their end, when the
// contents may have changed.
void GameInterfaceManager::StartInterface() {
    SetToolIcon(toolSlot, toolItem, tools());
    SetIcon(seedItem, seedAmount, seeds());
    SetIcon(itemItem, itemAmount, itemList());
    SetIcon(bagItem, bag());
    SetActiveSlot(toolSlot, PlayerController::toolIndex);
    SetActiveSlot(bagSlot, PlayerController::bagIndex);
    SetActiveSlot(seedSlot, PlayerController::seedIndex);
}

// Runs over the slots, not the tools: with six slots and four tools, slots 0 to 3 can be pressed,
// while 4 and 5 lose their icon and their press. Tools beyond the last slot are not drawn.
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

// Slots past the end of the list are cleared first. With ten icons and three entries, 3 to 9 are
// hidden; an empty list hides them all.
void GameInterfaceManager::SetIcon(const Refs& icons, const Refs& amounts, const std::vector<ItemInBag>& list) {
    for (size_t i = list.size(); i < icons.size(); ++i) {
        setActive(at(*this, icons, i), false);
        setActive(at(*this, amounts, i), false);
    }
    for (size_t i = 0; i < list.size() && i < icons.size(); ++i) {
        if (GameObject* icon = at(*this, icons, i)) {
            // An earlier, shorter list may have hidden this icon, so it is switched on again.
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

// One slot at most gets the frame. An index of -1 matches none and so clears the whole bar.
void GameInterfaceManager::SetActiveSlot(const Refs& slots, int index) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (GameObject* slot = at(*this, slots, i))
            if (auto* img = slot->GetComponent<engine::Image>())
                img->sprite = engine::Sprites::Get(static_cast<int>(i) == index ? "ToolsButtonBG_SELECT" : "Blank");
}

void GameInterfaceManager::SetBagSlot() {
    // All slots come on first, so that those hidden at a lower bag level reappear after an
    // upgrade.
    for (size_t i = 0; i < bagSlot.size(); ++i) setActive(at(*this, bagSlot, i), true);
    const ProfileSlot* s = DataManager::Slot();
    if (!s || s->BagLevel > 3) return;
    // Five slots a level: level 1 keeps 0 to 4, level 2 keeps 0 to 9, and a level above 3 has left
    // already with all on. The clamp to 0 must come before the cast, since a negative number would
    // turn into a huge index and hide nothing.
    for (size_t i = static_cast<size_t>(std::max(0, s->BagLevel * 5)); i < bagSlot.size(); ++i)
        setActive(at(*this, bagSlot, i), false);
}

// Takes its arguments in the order of SetIndexItem; -1 clears that bar's frame. It changes the
// look alone, not the stored indices.
void GameInterfaceManager::highlight(int tool, int seed, int bagSlotIndex, int item) {
    SetActiveSlot(bagSlot, bagSlotIndex);
    SetActiveSlot(toolSlot, tool);
    SetActiveSlot(seedSlot, seed);
    SetActiveSlot(itemSlot, item);
}

// The choice spans several waits, so a press starts a routine on the HUD and returns at once.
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
    // selectedItem is one lock for selectList, SelectBagsItem and AnimateSelectItem: a press
    // during a running choice is dropped. Every way out after this point must clear it, or no
    // later choice would get through.
    if (selectedItem) co_return;
    selectedItem = true;
    // An opened panel may have stopped the clock (MoveInterface sets the scale to 0), so it runs
    // again from here.
    timeScale(1.0f);
    PlayerController::PlayerStopWalking();
    if (bar != kItem) ActionController::action = "Normal";
    const std::vector<ItemInBag>& list = bar == kTool ? tools() : bar == kSeed ? seeds() : itemList();
    const Refs& slots = bar == kTool ? toolSlot : bar == kSeed ? seedSlot : itemSlot;
    // The slot is found by object identity, and k stays below both sizes, so a slot without an
    // entry leaves i at -1 and counts as refused.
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
    // Copied, because the list is the live profile.
    const std::string id = list[static_cast<size_t>(i)].id;
    setHand(id);
    // Seeds share one icon, "Seed", while the hand still holds the seed's own id; tools and items
    // use their id as the icon name.
    const std::string face = bar == kSeed ? "Seed" : id;
    setButtonSprite(buttonA, face);
    if (bar == kItem) {
        setButtonSprite(buttonB, "Help");
        mButtonB = "Help";
    } else {
        CheckToResetDetailButtonToHelp();
    }
    // setButtonSprite does not remember, so the new icon is stored here; otherwise
    // RechangeIconAction would bring back the previous choice's icon.
    mButtonA = face;
    if (bar == kTool) SetIndexItem(i, -1, -1, -1);
    else if (bar == kSeed) SetIndexItem(-1, i, -1, -1);
    else SetIndexItem(-1, -1, -1, i);
    co_await engine::WaitForSeconds(0.05f);
    ClosePanel(kBarPanel[bar]);
    highlight(bar == kTool ? i : -1, bar == kSeed ? i : -1, -1, bar == kItem ? i : -1);
    PlayerAnimation::ShowTools();
    // Seeds have no tool to show. This test and the one before DestroyTools must stay the same, so
    // that what is shown is also removed.
    if (bar != kSeed) PlayerController::ShowTools();
    // Control is off for the 1.5 s after the panel closes and must come back before the lock
    // opens.
    setControl(false);
    co_await engine::WaitForSeconds(1.5f);
    if (bar != kSeed) PlayerController::DestroyTools();
    setControl(true);
    selectedItem = false;
}

// The bag's version of selectList: it may refuse an entry by its type, and an accepted one that is
// no booster leaves the bag for the hand.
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
    // Copied, since the bag may change during the waits and the entry itself is removed further
    // down.
    const std::string id = basket[static_cast<size_t>(index)].id;
    // Cooking ingredients stay in the bag; they go to the kitchen from there.
    const Item* row = DataManager::itemsConfig ? DataManager::itemsConfig->GetItemById(id) : nullptr;
    // An id the configuration does not know gives a null row and passes as an ordinary entry.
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
    // A booster's use takes its bag entry itself (and keeps one that does nothing).
    const bool booster = ObjectLibrary::IsSpecailItem(id);
    // A booster at bag index 4 stores 4, because its use needs the entry still in the bag.
    // Anything else stores -1, as its entry is about to leave.
    SetIndexItem(0, -1, booster ? index : -1, -1);
    co_await engine::WaitForSeconds(0.05f);
    ClosePanel("Bag");
    highlight(0, -1, -1, -1);
    if (booster) {
        // The action button pressed in the wait has used it already: one press, one use.
        if (PlayerController::inHand == id && PlayerController::bagIndex == index) ActionController::UseSpecailItem();
    } else {
        PlayerAnimation::ShowItems();
        setControl(false);
        co_await engine::WaitForSeconds(1.2f);
        setControl(true);
        PlayerController::ShowItemOnHead();
        // The entry is removed only after the waits of 0.05 and 1.2 s, when the item is already on
        // the farmer's head.
        if (DataManager::bagsProfile) ActionController::RemoveHeldEntry(DataManager::bagsProfile->items, index, id);
    }
    // Must follow the removal or the use, else the bar would still draw the old contents.
    StartInterface();
    Hooks::WarehouseInterfaceManager_SetWarehouseInterface();
    selectedItem = false;
}

void GameInterfaceManager::SelectItem(const std::string& itemId, std::function<void()> hideAction) {
    StartCoroutine(AnimateSelectItem(itemId, std::move(hideAction)));
}

// Takes an item by id instead of by slot, so it has no refusals and takes nothing out of the bag
// itself. The arguments are held by value because the routine outlives its caller across the
// waits.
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
    // The caller's way to close its own screen; it may be empty.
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

// Empties the hand in one step, without waits or animation. The slot frames are not touched here;
// they follow at the next StartInterface or highlight.
void GameInterfaceManager::ResetItemInHand() {
    setHand("Hand");
    setButtonSprite(buttonA, "Hand");
    CheckToResetDetailButtonToHelp();
    mButtonA = "Hand";
    SetIndexItem(0, -1, -1, -1);
}

// Inside a tutorial trigger the special icon wins and mButtonB stays as it was; elsewhere "Help"
// is both shown and remembered.
void GameInterfaceManager::CheckToResetDetailButtonToHelp() {
    if (TriggerTutorialScript::instance && TriggerTutorialScript::instance->IsInTrigger()) {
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
    // With something other than a tool or seed in hand, button B reports the room in the bag, and
    // button A becomes "Hand" along with it.
    if (!ObjectLibrary::IsToolsOrSeeds(PlayerController::inHand)) CheckToShowBasket();
    else setButtonSprite(buttonB, normalDetailSpriteName);
}

bool GameInterfaceManager::IsNormalDetailBT() { return TriggerTutorialScript::instance == nullptr; }

// Sets the remembered icons too, so that RechangeIconAction comes back to "Eat".
void GameInterfaceManager::SetButtonForFood() {
    setButtonSprite(buttonA, "Eat");
    setButtonSprite(buttonB, "GetItem");
    mButtonA = "Eat";
    mButtonB = "GetItem";
}


}  // namespace Brindle
