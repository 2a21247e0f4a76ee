// The field verbs of the action hub: tilling, watering with the two cans,
// clearing, cutting, breaking, chopping, harvesting and picking up by hand, the
// scarecrow and the dog house, sowing, fertilising, refilling the cans at the
// well, throwing the item in hand away or putting a stone or log down. Each
// changes the plot's record and asks the field to show it.
#include <algorithm>
#include <initializer_list>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "farm/FarmManager.h"
#include "farm/HomeManager.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "player/VerbTable.h"
#include "shell/GameInterfaceManager.h"
#include "village/QuestManager.h"

namespace Brindle {

namespace {

using AC = ActionController;
using PC = PlayerController;
using engine::WaitForSeconds;

GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }
// Null when no farm is loaded. Verbs that touch the plot again after a wait look it up anew
// instead of keeping the old pointer.
FarmTile* plot(int tile) { return DataManager::farm ? DataManager::farm->Tile(tile) : nullptr; }
bool oneOf(const std::string& s, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* x) { return s == x; });
}
bool stoneOrLog(const std::string& id) { return id == "Stone" || id == "Log"; }
bool rainy() { return DataManager::Slot() && DataManager::Slot()->Weather == "Rainy"; }
void quest(const std::string& key) { QuestManager::SetQuestCount(key); }
void charge(const VerbCost& cost, const std::string& held) { AC::UsedStamina(StaminaId(cost, held)); }

// Button A "Hand", B the basket's room.
void carryIcons() {
    if (auto* h = hud()) h->CheckToShowBasket();
}

// A plot that takes water from a can: tilled, and neither ripe nor dead.
bool waterable(const FarmTile& t) { return t.status == "Dug" && t.objectName != "PlantDead" && t.havestable == 0; }

// Searches from the start after each removal, so a match formed by joining the remains is removed
// too. `part` must not be empty, or the loop would never end. "CornSeed" without "Seed" gives
// "Corn".
std::string removeAll(std::string s, const std::string& part) {
    for (size_t at; (at = s.find(part)) != std::string::npos;) s.erase(at, part.size());
    return s;
}

}  // namespace

// ---- shared steps ----

void ActionController::ResetTile(int tile) { FarmManager::ResetTile(tile); }

// Fills the hand and the saved profile first, then clears the plot's record and its object, and
// last shows the item on the head and updates the icons.
void ActionController::TakeObjectToHand(const std::string& obj, int tile) {
    PC::inHand = obj;
    if (auto* s = DataManager::Slot()) s->InHand = obj;
    ResetTile(tile);
    FarmManager::RemoveObjectInTile(tile);
    PC::ShowItemOnHead();
    carryIcons();
}

// Moves a tool from the plot to the tool list and saves an empty hand. `toolID` is still read
// after the plot is reset, so it must not refer to the plot's own field; ActionTiles passes a
// local copy.
void ActionController::TakeTools(const std::string& toolID, int tile) {
    ResetTile(tile);
    FarmManager::RemoveObjectInTile(tile);
    if (DataManager::toolsProfile) DataManager::toolsProfile->tools.push_back(ObjectLibrary::GetItemInBagData(toolID));
    if (auto* s = DataManager::Slot()) s->InHand = "Hand";
    if (toolID == "DogsHouse") FarmManager::HideDogInFarm();
}

// The reverse of TakeTools: the plot takes the tool's id, the entry leaves the tool list and the
// hand is emptied last.
void ActionController::PutToolsOnFarm(const std::string& toolID, int tile) {
    if (FarmTile* t = plot(tile)) {
        t->obj = toolID;
        FarmManager::CreateObject(tile, "Tools", toolID);
        t->type = "Tools";
    }
    if (DataManager::toolsProfile) RemoveHeldEntry(DataManager::toolsProfile->tools, PC::toolIndex, toolID);
    EmptyHand();
}

void ActionController::PutDownObjectToTile(const std::string& obj, int tile) {
    FarmTile* t = plot(tile);
    if (!t) return;
    t->objectName = obj;
    t->type = "Environment";
    t->obj = obj;
    FarmManager::CreateObject(tile, "Environment", obj);
}

bool ActionController::HasSeedPacket(const std::string& id) {
    return DataManager::seedsProfile && HeldEntry(DataManager::seedsProfile->seedItems, PC::seedIndex, id) >= 0;
}

// Takes one use from the held packet. With an amount of 2 it drops to 1 and the packet stays in
// hand; with 1 it reaches 0, the entry is erased and the hand is emptied.
void ActionController::UseSeedPacket(const std::string& id) {
    if (!DataManager::seedsProfile) return;
    auto& packets = DataManager::seedsProfile->seedItems;
    const int at = HeldEntry(packets, PC::seedIndex, id);
    if (at < 0) return;
    if (--packets[static_cast<size_t>(at)].amount > 0) return;
    packets.erase(packets.begin() + at);
    EmptyHand();
}

// ---- the plot verb ----

engine::Routine ActionController::ActionTiles(int tile) {
    // A copy, because the held item can change during the waits while the branch, the cost and the
    // charge must stay with the one the action began with.
    const std::string hand = PC::inHand;
    // An item that is neither tool nor seed leaves the hand.
    if (!ObjectLibrary::IsToolsOrSeeds(hand)) {
        StartCoroutine(ThrowAwayObject(false), "ThrowAwayObject");
        co_return;
    }
    // A tool without a verb here (the pickaxe, the rod) does nothing.
    if (!oneOf(hand, {"Hoe", "Watering", "Watering2", "Shovel", "Sickle", "Hammer", "Axe", "Hand", "Scarecrow",
                      "DogsHouse"}))
        co_return;
    // Checked after the throw-away branch, so dropping an item does not depend on it, and before
    // any change to the plot.
    if (!CanDoAction()) {
        StartFallingDown();
        co_return;
    }
    FarmTile* t = plot(tile);
    if (!t) co_return;
    ProfileSlot* s = DataManager::Slot();

    if (hand == "Hoe") {
        // Only an untilled plot with nothing on it can be dug.
        if (t->status != "None" || t->obj != "None") co_return WrongTool();
        const VerbCost& c = Cost("ActionTiles", hand);
        PlayerAnimation::UseTools(hand);
        FreezingForAWhile(c.freeze);
        // The record changes at once but the field shows it 0.8 seconds later, with the stroke. In
        // rain the plot skips "Dug" and is "Wet" straight away.
        t->status = rainy() ? "Wet" : "Dug";
        PC::ShowTools();
        co_await WaitForSeconds(0.8f);
        PlaySound(hoeSound);
        if ((t = plot(tile))) FarmManager::SetTile(tile, t->status);
        co_await WaitForSeconds(0.2f);
        PC::DestroyTools();
        charge(c, hand);
        quest("Dug");
    } else if (hand == "Watering" || hand == "Watering2") {
        // A plot that is already "Wet" fails this test as well, so no water is spent on it twice.
        if (!waterable(*t)) co_return WrongTool();
        const bool big = hand == "Watering2";
        // Each can has its own count in the profile. An empty can, or no profile at all, ends here
        // with a sound, before anything is charged.
        if (!s || (big ? s->Water2 : s->Water) <= 0) co_return PlaySound(waterOutSound);
        const VerbCost& c = Cost("ActionTiles", hand);
        PlayerAnimation::UseTools(hand);
        FreezingForAWhile(c.freeze);
        if (!big) {
            // Marked before the waits, so a second use during these two seconds finds the plot no
            // longer waterable. The field shows the wet tile only at the end.
            t->status = "Wet";
            PC::ShowTools(hand);
            co_await WaitForSeconds(0.5f);
            PlaySound(wateringSound);
            co_await WaitForSeconds(1.5f);
            PC::DestroyTools();
            charge(c, hand);
            FarmManager::SetTile(tile, "Wet");
            // The slot is fetched again because the earlier pointer was taken before the waits.
            if ((s = DataManager::Slot())) s->Water -= 1;
        } else {
            // The big can waters where its splash lands, not the plot itself.
            PC::ShowTools(hand);
            co_await WaitForSeconds(0.5f);
            StartCoroutine(ShowWaterSplashEffect(), "ShowWaterSplashEffect");
            PC::ActiveWaterArea();
            PlaySound(wateringSound);
            co_await WaitForSeconds(1.0f);
            PC::DestroyTools();
            charge(c, hand);
            // One unit is spent per splash, however many plots it reaches.
            if ((s = DataManager::Slot())) s->Water2 -= 1;
        }
    } else if (hand == "Shovel") {
        // The counterpart of the hoe: a tilled plot, wet or dry, with nothing on it goes back to
        // "None".
        if ((t->status != "Dug" && t->status != "Wet") || t->obj != "None") co_return WrongTool();
        const VerbCost& c = Cost("ActionTiles", hand);
        PlayerAnimation::UseTools(hand);
        FreezingForAWhile(c.freeze);
        PC::ShowTools();
        co_await WaitForSeconds(0.5f);
        PlaySound(shovelSound);
        ResetTile(tile);
        if ((t = plot(tile))) t->status = "None";
        co_await WaitForSeconds(0.5f);
        PC::DestroyTools();
        charge(c, hand);
        FarmManager::SetTile(tile, "None");
    } else if (hand == "Sickle") {
        // Weeds, and growing, ripe or dead crops alike.
        if (t->obj != "Grass" && t->type != "Plant") co_return WrongTool();
        const VerbCost& c = Cost("ActionTiles", hand);
        PlayerAnimation::UseTools(hand);
        FreezingForAWhile(c.freeze);
        // Has to come before ResetTile, since it reads what stood on the plot from the record
        // about to be reset.
        if (t->obj == "Grass") quest("DestroyGrass");
        ResetTile(tile);
        PC::ShowTools();
        co_await WaitForSeconds(0.8f);
        PlaySound(sickleSound);
        PC::DestroyTools();
        charge(c, hand);
        FarmManager::DestroyObjectInTile(tile);
    } else if (hand == "Hammer") {
        if (t->obj != "Stone") co_return WrongTool();
        const VerbCost& c = Cost("ActionTiles", hand);
        PlayerAnimation::UseTools(hand);
        FreezingForAWhile(c.freeze);
        ResetTile(tile);
        PC::ShowTools();
        co_await WaitForSeconds(0.8f);
        PlaySound(hammerSound);
        FarmManager::DestroyObjectInTile(tile);
        co_await WaitForSeconds(0.2f);
        PC::DestroyTools();
        charge(c, hand);
        quest("DestroyStone");
    } else if (hand == "Axe") {
        if (t->obj != "Log") co_return WrongTool();
        // DestroyLog does its own charging and quest count, so nothing is charged here.
        StartCoroutine(DestroyLog(tile), "DestroyLog");
    } else if (hand == "Hand") {
        if (t->obj == "None" || t->type == "Seed") co_return WrongTool();
        if (t->type == "Plant") {
            // Growing and dead crops cannot be taken by hand; the sickle clears those.
            if (t->objectName == "PlantDead" || t->havestable == 0) co_return WrongTool();
            // The harvest: the crop comes into the hand, whether the bag has room or not.
            const std::string crop = t->obj;
            const VerbCost& c = Cost("ActionTiles", "Harvest");
            PlaySound(keepSound);
            PlayerAnimation::UseTools(hand);
            FreezingForAWhile(c.freeze);
            co_await WaitForSeconds(0.6f);
            TakeObjectToHand(crop, tile);
            // The quest key is built from the crop's id: "Corn" counts under "ProductCorn".
            quest("Product" + crop);
            charge(c, crop);
            carryIcons();
            PlayerAnimation::PlayIdle(true);
        } else {
            // A weed, a put-down item, the scarecrow or the dog house.
            const std::string obj = t->obj;
            const bool tool = obj == "Scarecrow" || obj == "DogsHouse";
            // Picking up a tool and picking up anything else have separate entries in the cost
            // table.
            const VerbCost& c = Cost("ActionTiles", tool ? "PickUpTool" : "PickUp");
            PlaySound(keepSound);
            PlayerAnimation::UseTools(hand);
            FreezingForAWhile(c.freeze);
            co_await WaitForSeconds(0.6f);
            if (tool) {
                // Picks the profile flag that belongs to the tool. The flags are the strings
                // "true" and "false", not booleans; setting the tool up again writes "true".
                if ((s = DataManager::Slot())) (obj == "Scarecrow" ? s->HaveScarecrow : s->HaveDogsHouse) = "false";
                TakeTools(obj, tile);
            } else {
                TakeObjectToHand(obj, tile);
            }
            // After TakeObjectToHand this is the item just picked up, not the "Hand" the action
            // began with.
            charge(c, PC::inHand);
            if (tool) {
                if (auto* h = hud()) h->ChangeIconAction("Hand");
            } else {
                carryIcons();
            }
            // The argument is true only when the held item is neither tool nor seed, as with a
            // weed just picked up.
            PlayerAnimation::PlayIdle(!ObjectLibrary::IsToolsOrSeeds(PC::inHand));
        }
    } else {
        // The scarecrow or the dog house set up on a free plot.
        if (t->obj != "None") co_return;
        const VerbCost& c = Cost("ActionTiles", "SetUpTool");
        PlayerAnimation::ThrowItem();
        FreezingForAWhile(c.freeze);
        co_await WaitForSeconds(0.5f);
        PutToolsOnFarm(hand, tile);
        if ((s = DataManager::Slot())) (hand == "Scarecrow" ? s->HaveScarecrow : s->HaveDogsHouse) = "true";
        charge(c, hand);
    }
}

// The axe's part of ActionTiles, which has already checked that a log is there. The record is
// reset at the start, the log disappears and the wood is added at 0.8 seconds, and the stamina and
// the quest follow once the tool is gone.
engine::Routine ActionController::DestroyLog(int tile) {
    const VerbCost& c = Cost("DestroyLog");
    PlayerAnimation::UseTools("Axe");
    FreezingForAWhile(c.freeze);
    ResetTile(tile);
    PC::ShowTools();
    co_await WaitForSeconds(0.8f);
    PlaySound(axeSound);
    FarmManager::DestroyObjectInTile(tile);
    HomeManager::AddWoodForNormalLog();
    co_await WaitForSeconds(0.2f);
    PC::DestroyTools();
    charge(c, "Axe");
    quest("DestroyLog");
}

// ---- sowing and fertilising ----

engine::Routine ActionController::InseminateSeed() {
    // Plot and seed are noted before the wait, so the check after it can tell whether the farmer
    // has turned to another plot.
    const int tile = PC::tileActive;
    const std::string seed = PC::inHand;
    FarmTile* t = plot(tile);
    if (!t || !HasSeedPacket(seed) || t->obj != "None" || (t->status != "Dug" && t->status != "Wet"))
        co_return WrongTool();
    const VerbCost& c = Cost("InseminateSeed");
    PlayerAnimation::UseTools(seed);
    FreezingForAWhile(c.freeze);
    co_await WaitForSeconds(0.5f);
    // Only while he still faces that plot.
    if (action != "Tile" || PC::tileActive != tile || !(t = plot(tile))) co_return;
    t->type = "Seed";
    t->objectName = seed;
    // Keeps the crop's id without the suffix, "Corn" for "CornSeed"; the harvest later puts `obj`
    // into the hand.
    t->obj = removeAll(seed, "Seed");
    // The counters start from zero so that nothing carries over from an earlier crop. With
    // `havestable` at 0 the plot can be watered but not harvested.
    t->havestable = 0;
    t->unwatering = 0;
    t->plantingDay = 0;
    FarmManager::CreateObject(tile, "Plant", "Seed");
    // Packet and stamina are spent only past the facing check, so turning away in that half second
    // costs neither.
    UseSeedPacket(seed);
    PlaySound(inseminateSound);
    charge(c, seed);
}

// Fertiliser packets are looked up and used up through the same list as the seeds, hence the seed
// packet helpers here.
engine::Routine ActionController::Manure() {
    const int tile = PC::tileActive;
    const std::string packet = PC::inHand;
    const FarmTile* t = plot(tile);
    // A plot without a growing crop, or one on its last growth day: nothing, not even a sound.
    if (!t || (t->type != "Seed" && t->type != "Plant") || !FarmManager::CanPutFetilizer(tile) || !HasSeedPacket(packet))
        co_return;
    const VerbCost& c = Cost("Manure");
    PlayerAnimation::UseTools(packet);
    FreezingForAWhile(c.freeze);
    co_await WaitForSeconds(0.5f);
    FarmManager::GetFertilizer(tile);
    UseSeedPacket(packet);
    // Charged by the local copy, because using up the last packet empties the hand.
    charge(c, packet);
    PlaySound(manureSound);
    if (!manureEffect.empty())
        if (auto* fx = engine::Instantiate(manureEffect, FarmManager::GetTilePosition(tile), glm::quat(1, 0, 0, 0)))
            engine::World::Get().Destroy(fx, 1.0f);
}

// ---- the well ----

engine::Routine ActionController::RefuseWater() {
    const std::string can = PC::inHand;
    const VerbCost& c = Cost("RefuseWater");
    PlayerAnimation::RefuseWater();
    PC::ShowTools();
    FreezingForAWhile(c.freeze);
    co_await WaitForSeconds(0.5f);
    PlaySound(wateringSound);
    co_await WaitForSeconds(0.65f);
    PC::DestroyTools();
    PlayerAnimation::PlayIdle(false);
    if (ProfileSlot* s = DataManager::Slot()) {
        // The count is set, not added to: a can with 4 left ends at 10 as well.
        if (can == "Watering") s->Water = 10;
        else if (can == "Watering2") s->Water2 = 30;
    }
}

// ---- throwing away and putting down ----

engine::Routine ActionController::ThrowAwayObject(bool toWater) {
    // Item, plot and origin are noted before the wait, so the later steps act on what was held
    // when the throw began. A bag index of -1 means the item did not come from the bag.
    const std::string item = PC::inHand;
    const int tile = PC::tileActive;
    const bool fromBag = PC::bagIndex != -1;
    const bool putDown = stoneOrLog(item);
    if (putDown) {
        // A stone or a log goes only onto a free plot; anywhere else it stays in the hand.
        const FarmTile* t = plot(tile);
        if (action != "Tile" || tile == -1 || !t || t->obj != "None") co_return;
    }
    PlaySound(toWater ? fishingStartSound : throwSound);
    PlayerAnimation::ThrowItem();
    FreezingForAWhile(Cost(putDown ? "PutDownObjectToTile" : "ThrowAwayObject").freeze);
    co_await WaitForSeconds(0.5f);
    if (putDown) PutDownObjectToTile(item, tile);
    // An item from the bag is removed there; one carried only in the hand has no bag entry, so
    // just the saved hand is cleared.
    if (fromBag) RemoveItemFromBag();
    else if (ProfileSlot* s = DataManager::Slot()) s->InHand = "Hand";
    PC::HideItemOnHead();
    EmptyHand();
}

void ActionController::AnimationThrowAwayObject(bool toWater) {
    StartCoroutine(ThrowAwayObject(toWater), "ThrowAwayObject");
}

engine::Routine ActionController::ShowWaterSplashEffect() {
    auto* farmer = PC::instance();
    if (!farmer || waterSplashEffect.empty()) co_return;
    engine::GameObject* fx = engine::Instantiate(waterSplashEffect, farmer->transform().position(),
                                                 farmer->transform().rotation());
    if (!fx) co_return;
    // The splash clip runs backwards from its end.
    if (auto* anim = fx->GetComponent<engine::Animation>())
        if (engine::AnimationState* clip = anim->GetState("WaterSplashFX")) {
            clip->speed = -1.0f;
            clip->setNormalizedTime(1.0f);
            anim->Play("WaterSplashFX");
        }
    // A weak handle, because the effect may be destroyed during the wait, in which case there is
    // nothing left to remove.
    auto alive = fx->weak();
    co_await WaitForSeconds(1.0f);
    if (auto o = alive.lock(); o && o->alive()) engine::World::Get().Destroy(o.get());
}

}  // namespace Brindle
