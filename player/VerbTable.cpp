/*
 * Decides what one press of the action button does by walking an ordered table of rows. VerbToRun
 * takes the hub's action and the item in hand and puts each matching row through its precondition,
 * hand, stamina and state tests, until a row ends the press or is returned for the caller to run.
 * The small functions before the table fill its columns and read the class-wide state of
 * ActionController and PlayerController. Row order is priority: rows for special hands stand
 * before the open row of the same action, and row 35 catches what is left.
 */
#include "player/VerbTable.h"

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "data/TextManager.h"
#include "economy/Cookbook.h"
#include "economy/Cooking.h"
#include "economy/Fridge.h"
#include "economy/Gym.h"
#include "economy/TrashController.h"
#include "engine/core/Scene.h"
#include "farm/Barn.h"
#include "farm/FirewoodManager.h"
#include "farm/FishPondManager.h"
#include "farm/FishPondUIController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "shell/SelectTileController.h"
#include "shell/SkipDayDialog.h"
#include "shell/TimeManager.h"
#include "shell/WarningDialog.h"
#include "shell/WarpPoint.h"
#include "village/GameUnlockSystem.h"
#include "village/NpcControl.h"
#include "village/NpcDialogInterfaceManager.h"
#include "village/NpcManager.h"
#include "village/OrderWarning.h"

namespace Brindle {

namespace {

using AC = ActionController;
using PC = PlayerController;
using M = VerbMatch;
using F = VerbFaint;
using E = VerbElse;

// A case-sensitive search anywhere in the string, so "Seed" is found at the start, middle or end
// of an item name.
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }

// ---- preconditions ----
bool arrivedAtPlot(AC&) {
    // The farmer must have arrived; a press during a walk does nothing.
    if (AC::point != glm::vec3(0.0f)) return false;
    // This test has a side effect: it halts the farmer before looking at the plot. VerbToRun calls
    // it again for each "Tile" row it passes, up to six times for a hand that ends at row 9e, so
    // the call must stay harmless when repeated.
    PC::PlayerStopWalking();
    return PC::tileActive != -1;
}
// Refuses a walking farmer, where arrivedAtPlot stops him. A tileActive of -1 means that no plot
// is faced.
bool plotFacedStanding(AC&) { return PC::tileActive != -1 && !PlayerAnimation::IsWalking(); }
bool plotFaced(AC&) { return PC::tileActive != -1; }
bool spotFacedStanding(AC&) { return !PC::hiddenActive.empty() && !PlayerAnimation::IsWalking(); }
bool standing(AC&) { return !PlayerAnimation::IsWalking(); }
bool notBusyElsewhere(AC&) { return !AC::isOnSocial && !GameInterfaceManager::isOnQuit; }

// ---- hands ----
bool stoneOrLog(const std::string& h) { return h == "Stone" || h == "Log"; }
bool seed(const std::string& h) { return has(h, "Seed"); }
bool fertilizer(const std::string& h) { return h == "Fertilizer"; }
bool food(const std::string& h) { return ObjectLibrary::IsFood(h); }
bool special(const std::string& h) { return ObjectLibrary::IsSpecailItem(h); }
bool pickAxe(const std::string& h) { return h == "PickAxe"; }
bool axe(const std::string& h) { return h == "Axe"; }
bool sickle(const std::string& h) { return h == "Sickle"; }
// A bare hand is the item name "Hand"; an empty string does not pass this test.
bool empty(const std::string& h) { return h == "Hand"; }
bool medicine(const std::string& h) { return has(h, "Medicine"); }
bool grain(const std::string& h) { return h == "Grain" || h == "PremiumGrain"; }
bool can(const std::string& h) { return h == "Watering" || h == "Watering2"; }
bool fish(const std::string& h) { return FishPondManager::IsFish(h); }
// A gift: something that is neither tool nor seed, for a met villager other than the tutorial girl.
bool gift(const std::string& h) {
    // Unlike the other hand tests this one also depends on the hub's current npc, so VerbFor too
    // can answer differently for the same item when the villager changes. When it fails, row 15a
    // takes the press and the player talks instead.
    const NpcControl* villager = NpcControl::Of(AC::npc.get());
    const std::string id = villager ? villager->id : std::string();
    return id != "Tida" && !ObjectLibrary::IsToolsOrSeeds(h) && NpcManager::IsHaveMet(id);
}

// ---- what the verbs need ----
bool rockWhole(AC&) {
    // Without a mine or a record for the plot the rock counts as not whole. Row 10 then ends the
    // press silently, because the pickaxe has already been accepted and row 10w is no longer
    // tried.
    const MineTile* t = DataManager::mine ? DataManager::mine->Tile(PC::tileActive) : nullptr;
    return t && t->status == "None";
}
// The spot's record: the last entry named after the scene and the spot.
bool spotWhole(AC&) {
    if (!DataManager::hiddenObj) return false;
    const std::string id = engine::SceneManager::GetActiveScene().name + "_" + PC::hiddenActive;
    // The loop runs on after a hit so that a later duplicate wins: with two records of one id,
    // "None" first and another status second, the spot is not whole. The loop variable must stay a
    // reference, since `found` keeps its address.
    const HiddenTile* found = nullptr;
    for (const auto& t : DataManager::hiddenObj->tiles)
        if (t.id == id) found = &t;
    return found && found->status == "None";
}
// The log the selection points at.
engine::GameObject* selectedLog() {
    // Read twice in one press, first by logChoppable and then by chopFirewood, so the selection
    // must not move between the state test and the verb.
    auto* select = SelectTileController::Instance();
    return select ? select->TargetTileObj() : nullptr;
}
bool logChoppable(AC&) {
    engine::GameObject* log = selectedLog();
    auto* script = log ? log->GetComponent<FirewoodScript>() : nullptr;
    return script && FirewoodManager::CheckIsActive(script->id);
}
bool animalSick(AC&) {
    // A missing animal, control or record counts as healthy, and row 24a then does nothing. One
    // sick day is enough for medicine to be accepted.
    const AnimalControl* a = AnimalControl::Of(AC::animal.get());
    const Animal* slot = a ? a->data() : nullptr;
    return slot && slot->sickDay >= 1;
}
bool trayEmpty(AC&) {
    // The negation covers the whole test: an object without a StableControl counts as an empty
    // tray.
    const StableControl* s = StableControl::Of(AC::stable.get());
    return !(s && s->IsHaveFood());
}
// Both flags must be down, so a new cast cannot begin while the last one is still being cancelled.
bool notCasting(AC& hub) { return !hub.isFishing && !hub.isCancelFishing; }
bool pondHasRoom(AC&) { return !FishPondManager::IsMax(); }

// ---- the rows' own steps ----
void warehouse(AC&) {
    if (auto* h = hud()) h->ShowWarehouse();
}
void shop(AC&) {
    // The action string doubles as the shop's name, which lets one verb serve all of row 2.
    if (AC::IsShopOpen(AC::action)) AC::OpenShop(AC::action);
    else AC::WarningCloseShop(AC::action);
}
void warn(const std::string& textId) {
    if (auto* h = hud()) h->HideInterface();
    if (WarningDialog* w = WarningDialog::Instance()) w->ShowDialog(textId);
}
void animalShop(AC& hub) {
    // The unlock is tested before the opening hours, so a player without the animal map gets the
    // unlock message even while the shop is closed.
    if (GameUnlockSystem::GetAvailable("AnimalScene") == "true") shop(hub);
    else warn("UnlockAnimalMapFirst");
}
// An order board: while one of its orders is accepted, its order warning instead of the shop.
void board(AC& hub) {
    // Rows 4 and 5 share this verb, so any action other than "ShopCooperative" is treated as the
    // factory board.
    const bool coop = AC::action == "ShopCooperative";
    if (!AC::IsShopOpen(AC::action)) {
        AC::WarningCloseShop(AC::action);
        return;
    }
    // The accepted flags are stored as text and compared with "true". Without a profile slot no
    // order counts as accepted and the shop opens.
    const ProfileSlot* s = DataManager::Slot();
    if (s && (coop ? s->HaveAcceptCoopOrder : s->HaveAcceptFactoryOrder) == "true") {
        if (OrderWarning* w = OrderWarning::Instance()) {
            if (coop) w->ShowHaveAcceptCooperativeOrder();
            else w->ShowHaveAcceptFactoryOrder();
        }
        return;
    }
    // Opening hours are tested again inside shop, which at this point has already been found open.
    shop(hub);
}
void bed(AC&) { SkipDayDialog::ShowDialog(); }
void underDevelop(AC&) {
    if (auto* h = hud()) h->OpenPanel("UnderDevelop");
}
// Row 12 reaches this after logChoppable has found a log with its script, so the routine is handed
// a real object.
void chopFirewood(AC& hub) { hub.StartCoroutine(hub.ChopFirewood(selectedLog()), "ChopFirewood"); }
// Drops the forest action for a hand that is neither bare nor a sickle. If nothing sets the action
// again, the next press falls to row 35: food in hand does nothing at the first press and is eaten
// at the second.
void forestOther(AC&) { AC::action = "Normal"; }
void exercise(AC&) {
    // The hub's npc slot holds whatever object is faced, not just villagers; here it is the
    // machine, in kitchen the cooking station and in sign the board.
    if (auto* gym = ExerciseMachineManager::Instance()) gym->StartStopExercise(AC::npc.get());
}
void cupboard(AC&) {
    if (SeasoningCupboardManager::Instance) SeasoningCupboardManager::Instance->Open();
}
void fridge(AC&) {
    if (FridgeManager::Instance) FridgeManager::Instance->Open();
}
void kitchen(AC&) {
    if (CookingManager* station = CookingManager::Of(AC::npc.get())) station->Open();
}
void trash(AC&) {
    if (TrashController::Instance) TrashController::Instance->Trash();
}
void cookbook(AC&) {
    if (CookbookInterfaceManager::Instance) CookbookInterfaceManager::Instance->Open();
}
void sign(AC&) {
    const std::string name = AC::npc ? AC::npc->name : "";
    // The text key joins scene and object name: an object "Sign1" in "AnimalScene" gives
    // "AnimalScene_Sign1". Renaming either one breaks the link to its text.
    const std::string key = engine::SceneManager::GetActiveScene().name + "_" + name;
    if (auto* d = NpcDialogInterfaceManager::Instance()) d->ShowSignDialog(TextManager::GetText(key), key);
}
void mailBox(AC&) {
    if (auto* h = hud()) h->OpenPanel("MailBox");
}
void rest(AC&) {
    // The limit is exclusive: at hour 17 the rest dialog opens, from hour 18 on the warning comes
    // instead.
    if (TimeManager::HourInt() < 18) RestInterfaceManager::ShowDialog();
    else warn("CannotRest");
}
void fishBoard(AC&) {
    if (FishPondUIController::instance) FishPondUIController::instance->Open();
}
// The fish goes into the pond's record, then flies into the water.
void pond(AC& hub) {
    // The record is made first, while inHand still names the fish. Row 32 has already checked that
    // the pond has room, so no test is repeated here.
    FishPondManager::AddFish(PC::inHand);
    hub.AnimationThrowAwayObject(true);
}
void woodShed(AC&) { WoodShedController::OnClickWoodShed(); }
void warp(AC&) {
    // The action is also the name of the scene object that carries the warp, so the string in row
    // 34 must match that object's name exactly. The routine runs on the player, not on the hub.
    engine::GameObject* o = engine::GameObject::Find(AC::action);
    auto* p = PC::instance();
    auto* gate = o ? o->GetComponent<WarpPoint>() : nullptr;
    if (p && gate) p->StartCoroutine(p->WarpFromNPC(gate), "WarpFromNPC");
}
// ---- the verbs' routines, started on the hub under their names ----
void noticeBoard(AC& hub) { hub.OpenNoticeWarpPoint(); }
void putDown(AC& hub) { hub.AnimationThrowAwayObject(false); }
// Sowing needs stamina, but that is tested by the row's `faint` column and not here. A verb
// started from elsewhere would skip that test.
void sow(AC& hub) { hub.StartCoroutine(hub.InseminateSeed(), "InseminateSeed"); }
void manure(AC& hub) { hub.StartCoroutine(hub.Manure(), "Manure"); }
void eat(AC& hub) { hub.StartCoroutine(hub.EatFood(), "EatFood"); }
void useBooster(AC&) { AC::UseSpecailItem(); }
void tiles(AC& hub) { hub.StartCoroutine(hub.ActionTiles(PC::tileActive), "ActionTiles"); }
void mine(AC& hub) { hub.StartCoroutine(hub.ActionMine(PC::tileActive), "ActionMine"); }
void dig(AC& hub) { hub.StartCoroutine(hub.ActionHiddenObject(PC::hiddenActive), "ActionHiddenObject"); }
void pick(AC& hub) { hub.StartCoroutine(hub.PickForestProduct(PC::tileActive), "PickForestProduct"); }
void cut(AC& hub) { hub.StartCoroutine(hub.CutForestProduct(PC::tileActive), "CutForestProduct"); }
void grainPlot(AC& hub) { hub.StartCoroutine(hub.GrainTileAction(), "GrainTileAction"); }
void giveGift(AC& hub) { hub.StartCoroutine(hub.GiveItemToNPC(), "GiveItemToNPC"); }
void talk(AC& hub) { hub.TalkToNPC(); }
void chest(AC& hub) { hub.TalkToChest(); }
void play(AC& hub) { hub.AnimalTalk(); }
void giveMedicine(AC& hub) { hub.StartCoroutine(hub.AnimalMedicine(), "AnimalMedicine"); }
void feed(AC& hub) { hub.StartCoroutine(hub.FeedStable(), "FeedStable"); }
void collect(AC& hub) { hub.StartCoroutine(hub.CollectAnimalProduct(), "CollectAnimalProduct"); }
void cast(AC& hub) { hub.StartCoroutine(hub.Fishing(), "Fishing"); }
void refill(AC& hub) { hub.StartCoroutine(hub.RefuseWater(), "RefuseWater"); }

// Anything else: a tool or seed does nothing; food is eaten, a special item used, any other item thrown away.
void handOnly(AC& hub) {
    // The order of the tests matters: tools and seeds leave first so they can never be thrown
    // away, and food is tried before special items, so an item that is both gets eaten.
    const std::string& h = PC::inHand;
    if (ObjectLibrary::IsToolsOrSeeds(h)) return;
    if (ObjectLibrary::IsFood(h)) eat(hub);
    else if (ObjectLibrary::IsSpecailItem(h)) AC::UseSpecailItem();
    else hub.AnimationThrowAwayObject(false);
}

// Copied into row 2 when VerbRows first runs. VerbRows must therefore not be called from the
// static initialisation of another source file, where this list may not be built yet.
const std::vector<std::string> kShops = {"ShopTools", "ShopGifts",       "ShopSeeds",        "ShopMiniGame",
                                         "BankShop",  "ShopHouseOfLuck", "FoodShop",         "SpecialItemsShop",
                                         "Market",    "ActiveMineShop"};

}  // namespace

// Fields left out of a row keep their defaults, so 24x, 25x, 26x and 32x have no verb. They still
// decide the press, which keeps it from reaching row 35: food held at a full or empty tray is not
// eaten. "Well" has no such row, so without a can it does fall through to row 35.
const std::vector<VerbRow>& VerbRows() {
    // id, match, actions, when, hand, ready, otherwise, faint, run.
    static const std::vector<VerbRow> rows = {
        {"1", M::Is, {"Warehouse"}, nullptr, nullptr, nullptr, E::Nothing, F::No, warehouse},
        {"2", M::Is, kShops, nullptr, nullptr, nullptr, E::Nothing, F::No, shop},
        {"3", M::Is, {"ShopAnimal", "ShopMedicine"}, nullptr, nullptr, nullptr, E::Nothing, F::No, animalShop},
        {"4", M::Is, {"ShopCooperative"}, nullptr, nullptr, nullptr, E::Nothing, F::No, board},
        {"5", M::Is, {"ShopFactory"}, nullptr, nullptr, nullptr, E::Nothing, F::No, board},
        {"6", M::Is, {"House"}, nullptr, nullptr, nullptr, E::Nothing, F::No, bed},
        {"7", M::Has, {"Notice"}, nullptr, nullptr, nullptr, E::Nothing, F::No, noticeBoard},
        {"8", M::Is, {"UnderDevelopmentSign"}, nullptr, nullptr, nullptr, E::Nothing, F::No, underDevelop},
        // The field plot in front, once the farmer has arrived.
        {"9", M::Is, {"Tile"}, arrivedAtPlot, stoneOrLog, nullptr, E::Nothing, F::No, putDown},
        {"9a", M::Is, {"Tile"}, arrivedAtPlot, seed, nullptr, E::Nothing, F::AfterReady, sow},
        {"9b", M::Is, {"Tile"}, arrivedAtPlot, fertilizer, nullptr, E::Nothing, F::AfterReady, manure},
        {"9c", M::Is, {"Tile"}, arrivedAtPlot, food, nullptr, E::Nothing, F::No, eat},
        {"9d", M::Is, {"Tile"}, arrivedAtPlot, special, nullptr, E::Nothing, F::No, useBooster},
        {"9e", M::Is, {"Tile"}, arrivedAtPlot, nullptr, nullptr, E::Nothing, F::No, tiles},
        // Rocks, dig spots and logs: the pickaxe or the axe, else the wrong-tool sound.
        {"10", M::Is, {"Mine"}, plotFacedStanding, pickAxe, rockWhole, E::Nothing, F::AfterReady, mine},
        {"10w", M::Is, {"Mine"}, plotFacedStanding, nullptr, nullptr, E::WrongTool, F::No},
        {"11", M::Is, {"HiddenObject"}, spotFacedStanding, pickAxe, spotWhole, E::Nothing, F::AfterReady, dig},
        {"11w", M::Is, {"HiddenObject"}, spotFacedStanding, nullptr, nullptr, E::WrongTool, F::No},
        {"12", M::Is, {"firewoodAction"}, standing, axe, logChoppable, E::Nothing, F::AfterReady, chopFirewood},
        {"12w", M::Is, {"firewoodAction"}, standing, nullptr, nullptr, E::WrongTool, F::No},
        // The forest spot: no stamina collapses whatever the hand.
        {"13", M::Is, {"Forest"}, plotFaced, empty, nullptr, E::Nothing, F::BeforeReady, pick},
        {"13a", M::Is, {"Forest"}, plotFaced, sickle, nullptr, E::Nothing, F::BeforeReady, cut},
        {"13b", M::Is, {"Forest"}, plotFaced, nullptr, nullptr, E::Nothing, F::BeforeReady, forestOther},
        {"14", M::Is, {"GrainTile"}, plotFacedStanding, nullptr, nullptr, E::Nothing, F::No, grainPlot},
        // Villagers, the chest and the house.
        {"15", M::Is, {"NPC"}, nullptr, gift, nullptr, E::Nothing, F::No, giveGift},
        {"15a", M::Is, {"NPC"}, nullptr, nullptr, nullptr, E::Nothing, F::No, talk},
        {"16", M::Is, {"CHEST"}, nullptr, nullptr, nullptr, E::Nothing, F::No, chest},
        {"17", M::Is, {"ExerciseMachine"}, nullptr, nullptr, nullptr, E::Nothing, F::No, exercise},
        {"18", M::Is, {"SeasoningCupboard"}, nullptr, nullptr, nullptr, E::Nothing, F::No, cupboard},
        {"19", M::Is, {"Fridge"}, nullptr, nullptr, nullptr, E::Nothing, F::No, fridge},
        {"20", M::Is, {"Kitchenware"}, nullptr, nullptr, nullptr, E::Nothing, F::No, kitchen},
        {"21", M::Is, {"HomeTrash"}, nullptr, nullptr, nullptr, E::Nothing, F::No, trash},
        {"22", M::Is, {"Cookbook"}, nullptr, nullptr, nullptr, E::Nothing, F::No, cookbook},
        {"23", M::Is, {"Sign"}, nullptr, nullptr, nullptr, E::Nothing, F::No, sign},
        // Animals, their trays and products.
        {"24", M::Is, {"Animal"}, nullptr, empty, nullptr, E::Nothing, F::AfterReady, play},
        {"24a", M::Is, {"Animal"}, nullptr, medicine, animalSick, E::Nothing, F::AfterReady, giveMedicine},
        {"24x", M::Is, {"Animal"}},
        {"25", M::Is, {"FoodTray"}, nullptr, grain, trayEmpty, E::Nothing, F::AfterReady, feed},
        {"25x", M::Is, {"FoodTray"}},
        {"26", M::Is, {"AnimalProduct"}, nullptr, empty, nullptr, E::Nothing, F::AfterReady, collect},
        {"26x", M::Is, {"AnimalProduct"}},
        {"27", M::Is, {"MailBox"}, nullptr, nullptr, nullptr, E::Nothing, F::No, mailBox},
        // The water and the pond.
        {"28", M::Is, {"Fishing"}, nullptr, nullptr, notCasting, E::Nothing, F::BeforeReady, cast},
        {"29", M::Is, {"Well"}, nullptr, can, nullptr, E::Nothing, F::No, refill},
        {"30", M::Is, {"RestArea"}, nullptr, nullptr, nullptr, E::Nothing, F::No, rest},
        {"31", M::Is, {"FishBoard"}, nullptr, nullptr, nullptr, E::Nothing, F::No, fishBoard},
        {"32", M::Is, {"FishPond"}, nullptr, fish, pondHasRoom, E::Nothing, F::No, pond},
        {"32x", M::Is, {"FishPond"}},
        {"33", M::Is, {"WoodShedShow"}, nullptr, nullptr, nullptr, E::Nothing, F::No, woodShed},
        {"34", M::Is, {"NPCWarp(MiniGameOre)"}, notBusyElsewhere, nullptr, nullptr, E::Nothing, F::No, warp},
        // Anything else ("Normal", "Well" without a can, ...): only the hand decides.
        {"35", M::Any, {}, nullptr, nullptr, nullptr, E::Nothing, F::No, handOnly},
    };
    // Built once at the first call and never changed afterwards, so the row pointers given out by
    // VerbFor and VerbToRun stay valid.
    return rows;
}

bool VerbMatches(const VerbRow& row, const std::string& action) {
    switch (row.match) {
        case M::Is:
            for (const auto& a : row.actions)
                if (a == action) return true;
            return false;
        // Looks at the first entry alone; further names in a `Has` row would be ignored, and an
        // empty list matches nothing.
        case M::Has: return !row.actions.empty() && has(action, row.actions[0].c_str());
        case M::Any: return true;
    }
    return false;
}

const VerbRow* VerbFor(const std::string& action, const std::string& inHand) {
    // Tests action and hand but skips precondition, state and stamina, so it names the deciding
    // row even where a real press would end early. "FoodTray" with "Axe" fails the grain test of
    // row 25 and gives 25x.
    for (const auto& row : VerbRows())
        if (VerbMatches(row, action) && (!row.hand || row.hand(inHand))) return &row;
    return nullptr;
}

// Traced for "Mine" with "Axe", standing at a plot: row 10 passes its precondition but refuses the
// hand, then 10w takes any hand and plays the wrong-tool sound. With "PickAxe" on a broken rock,
// row 10 accepts the hand, rockWhole fails and the press ends without a sound.
const VerbRow* VerbToRun(ActionController& hub) {
    const std::string& hand = PlayerController::inHand;
    for (const VerbRow& row : VerbRows()) {
        if (!VerbMatches(row, ActionController::action)) continue;
        // Ends the press instead of trying the next row. A walking farmer with food at a "Tile"
        // action therefore does not slip down to row 35 and eat. Because this comes before the
        // hand test, rows of one action need the same precondition.
        if (row.when && !row.when(hub)) return nullptr;
        if (row.hand && !row.hand(hand)) continue;
        // Here exhaustion outranks the state test: a player without stamina collapses at the
        // fishing water even while a cast is running.
        if (row.faint == VerbFaint::BeforeReady && !ActionController::CanDoAction()) {
            ActionController::StartFallingDown();
            return nullptr;
        }
        if (row.ready && !row.ready(hub)) {
            if (row.otherwise == VerbElse::WrongTool) hub.WrongTool();
            return nullptr;
        }
        // Covers the rows 10w, 11w and 12w, which have no state test to fail; reaching one of them
        // already means the wrong tool.
        if (row.otherwise == VerbElse::WrongTool && !row.ready) {
            hub.WrongTool();
            return nullptr;
        }
        // Comes after the state test, so an exhausted player who strikes an already broken rock
        // does not collapse.
        if (row.faint == VerbFaint::AfterReady && !ActionController::CanDoAction()) {
            ActionController::StartFallingDown();
            return nullptr;
        }
        // The row may have no verb, so the caller must check `run` before calling it.
        return &row;
    }
    return nullptr;
}

}  // namespace Brindle
