#include "player/VerbTable.h"

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "village/GameUnlockSystem.h"

namespace Brindle {

namespace {

using AC = ActionController;
using PC = PlayerController;
using H = ActionController::Hooks;
using M = VerbMatch;
using F = VerbFaint;
using E = VerbElse;

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }

// ---- preconditions ----
bool arrivedAtPlot(AC&) {
    // The farmer must have arrived; a press during a walk does nothing.
    if (AC::point != glm::vec3(0.0f)) return false;
    PC::PlayerStopWalking();
    return PC::tileActive != -1;
}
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
bool empty(const std::string& h) { return h == "Hand"; }
bool medicine(const std::string& h) { return has(h, "Medicine"); }
bool grain(const std::string& h) { return h == "Grain" || h == "PremiumGrain"; }
bool can(const std::string& h) { return h == "Watering" || h == "Watering2"; }
bool fish(const std::string& h) { return H::FishPondManager_IsFish(h); }
// A gift: something that is neither tool nor seed, for a met villager other than the tutorial girl.
bool gift(const std::string& h) {
    const std::string id = H::NpcControl_id(AC::npc.get());
    return id != "Tida" && !ObjectLibrary::IsToolsOrSeeds(h) && H::NpcManager_IsHaveMet(id);
}

// ---- what the verbs need ----
bool rockWhole(AC&) {
    const MineTile* t = DataManager::mine ? DataManager::mine->Tile(PC::tileActive) : nullptr;
    return t && t->status == "None";
}
// The spot's record: the last entry named after the scene and the spot.
bool spotWhole(AC&) {
    if (!DataManager::hiddenObj) return false;
    const std::string id = engine::SceneManager::GetActiveScene().name + "_" + PC::hiddenActive;
    const HiddenTile* found = nullptr;
    for (const auto& t : DataManager::hiddenObj->tiles)
        if (t.id == id) found = &t;
    return found && found->status == "None";
}
bool logChoppable(AC&) {
    engine::GameObject* log = H::SelectTileController_TargetTileObj();
    return log && H::FirewoodManager_CheckIsActive(log);
}
bool animalSick(AC&) { return H::AnimalControl_sickDay(AC::animal.get()) >= 1; }
bool trayEmpty(AC&) { return !H::StableControl_IsHaveFood(AC::stable.get()); }
bool notCasting(AC& hub) { return !hub.isFishing && !hub.isCancelFishing; }
bool pondHasRoom(AC&) { return !H::FishPondManager_IsMax(); }

// ---- the rows' own steps ----
void warehouse(AC&) {
    if (auto* h = hud()) h->ShowWarehouse();
}
void shop(AC&) {
    if (H::ActionController_IsShopOpen(AC::action)) H::ActionController_OpenShop(AC::action);
    else H::ActionController_WarningCloseShop(AC::action);
}
void warn(const std::string& textId) {
    if (auto* h = hud()) h->HideInterface();
    H::WarningDialog_ShowDialog(textId);
}
void animalShop(AC& hub) {
    if (GameUnlockSystem::GetAvailable("AnimalScene") == "true") shop(hub);
    else warn("UnlockAnimalMapFirst");
}
// An order board: while one of its orders is accepted, its order warning instead of the shop.
void board(AC& hub) {
    const bool coop = AC::action == "ShopCooperative";
    if (!H::ActionController_IsShopOpen(AC::action)) {
        H::ActionController_WarningCloseShop(AC::action);
        return;
    }
    const ProfileSlot* s = DataManager::Slot();
    if (s && (coop ? s->HaveAcceptCoopOrder : s->HaveAcceptFactoryOrder) == "true") {
        if (coop) H::OrderWarning_ShowHaveAcceptCooperativeOrder();
        else H::OrderWarning_ShowHaveAcceptFactoryOrder();
        return;
    }
    shop(hub);
}
void bed(AC&) { H::SkipDayDialog_ShowDialog(); }
void underDevelop(AC&) {
    if (auto* h = hud()) h->OpenPanel("UnderDevelop");
}
void chopFirewood(AC& hub) { H::ActionController_ChopFirewood(hub); }
void forestOther(AC&) { AC::action = "Normal"; }
void exercise(AC&) { H::ExerciseMachineManager_StartStopExercise(AC::npc.get()); }
void cupboard(AC&) { H::SeasoningCupboardManager_Open(); }
void fridge(AC&) { H::FridgeManager_Open(); }
void kitchen(AC&) { H::CookingManager_Open(AC::npc.get()); }
void trash(AC&) { H::TrashController_Trash(); }
void cookbook(AC&) { H::CookbookInterfaceManager_Open(); }
void sign(AC&) {
    const std::string name = AC::npc ? AC::npc->name : "";
    const std::string key = engine::SceneManager::GetActiveScene().name + "_" + name;
    H::NpcDialogInterfaceManager_ShowSignDialog(TextManager::GetText(key), key);
}
void mailBox(AC&) {
    if (auto* h = hud()) h->OpenPanel("MailBox");
}
void rest(AC&) {
    if (TimeManager::HourInt() < 18) H::RestInterfaceManager_ShowDialog();
    else warn("CannotRest");
}
void fishBoard(AC&) { H::FishPondUIController_Open(); }
void pond(AC&) { H::FishPondManager_AddFish(PC::inHand); }
void woodShed(AC&) { H::WoodShedController_OnClickWoodShed(); }
void warp(AC&) { H::PlayerController_WarpFromNPC(engine::GameObject::Find(AC::action)); }
// Anything else: a tool or seed does nothing; food is eaten, a special item used, any other item thrown away.
void handOnly(AC& hub) {
    const std::string& h = PC::inHand;
    if (ObjectLibrary::IsToolsOrSeeds(h)) return;
    if (ObjectLibrary::IsFood(h)) H::ActionController_EatFood(hub);
    else if (ObjectLibrary::IsSpecailItem(h)) H::ActionController_UseSpecailItem(hub);
    else H::ActionController_ThrowAwayObject(hub, false);
}

const std::vector<std::string> kShops = {"ShopTools", "ShopGifts",       "ShopSeeds",        "ShopMiniGame",
                                         "BankShop",  "ShopHouseOfLuck", "FoodShop",         "SpecialItemsShop",
                                         "Market",    "ActiveMineShop"};

}  // namespace

const std::vector<VerbRow>& VerbRows() {
    // id, match, actions, when, hand, ready, otherwise, faint, run, verb.
    static const std::vector<VerbRow> rows = {
        {"1", M::Is, {"Warehouse"}, nullptr, nullptr, nullptr, E::Nothing, F::No, warehouse},
        {"2", M::Is, kShops, nullptr, nullptr, nullptr, E::Nothing, F::No, shop},
        {"3", M::Is, {"ShopAnimal", "ShopMedicine"}, nullptr, nullptr, nullptr, E::Nothing, F::No, animalShop},
        {"4", M::Is, {"ShopCooperative"}, nullptr, nullptr, nullptr, E::Nothing, F::No, board},
        {"5", M::Is, {"ShopFactory"}, nullptr, nullptr, nullptr, E::Nothing, F::No, board},
        {"6", M::Is, {"House"}, nullptr, nullptr, nullptr, E::Nothing, F::No, bed},
        {"7", M::Has, {"Notice"}, nullptr, nullptr, nullptr, E::Nothing, F::No, nullptr,
         &H::ActionController_OpenNoticeWarpPoint},
        {"8", M::Is, {"UnderDevelopmentSign"}, nullptr, nullptr, nullptr, E::Nothing, F::No, underDevelop},
        // The field plot in front, once the farmer has arrived.
        {"9", M::Is, {"Tile"}, arrivedAtPlot, stoneOrLog, nullptr, E::Nothing, F::No, nullptr,
         &H::ActionController_PutDownObjectToTile},
        {"9a", M::Is, {"Tile"}, arrivedAtPlot, seed, nullptr, E::Nothing, F::AfterReady, nullptr,
         &H::ActionController_InseminateSeed},
        {"9b", M::Is, {"Tile"}, arrivedAtPlot, fertilizer, nullptr, E::Nothing, F::AfterReady, nullptr,
         &H::ActionController_Manure},
        {"9c", M::Is, {"Tile"}, arrivedAtPlot, food, nullptr, E::Nothing, F::No, nullptr, &H::ActionController_EatFood},
        {"9d", M::Is, {"Tile"}, arrivedAtPlot, special, nullptr, E::Nothing, F::No, nullptr,
         &H::ActionController_UseSpecailItem},
        {"9e", M::Is, {"Tile"}, arrivedAtPlot, nullptr, nullptr, E::Nothing, F::No, nullptr,
         &H::ActionController_ActionTiles},
        // Rocks, dig spots and logs: the pickaxe or the axe, else the wrong-tool sound.
        {"10", M::Is, {"Mine"}, plotFacedStanding, pickAxe, rockWhole, E::Nothing, F::AfterReady, nullptr,
         &H::ActionController_ActionMine},
        {"10w", M::Is, {"Mine"}, plotFacedStanding, nullptr, nullptr, E::WrongTool, F::No},
        {"11", M::Is, {"HiddenObject"}, spotFacedStanding, pickAxe, spotWhole, E::Nothing, F::AfterReady, nullptr,
         &H::ActionController_ActionHiddenObject},
        {"11w", M::Is, {"HiddenObject"}, spotFacedStanding, nullptr, nullptr, E::WrongTool, F::No},
        {"12", M::Is, {"firewoodAction"}, standing, axe, logChoppable, E::Nothing, F::AfterReady, chopFirewood},
        {"12w", M::Is, {"firewoodAction"}, standing, nullptr, nullptr, E::WrongTool, F::No},
        // The forest spot: no stamina collapses whatever the hand.
        {"13", M::Is, {"Forest"}, plotFaced, empty, nullptr, E::Nothing, F::BeforeReady, nullptr,
         &H::ActionController_PickForestProduct},
        {"13a", M::Is, {"Forest"}, plotFaced, sickle, nullptr, E::Nothing, F::BeforeReady, nullptr,
         &H::ActionController_CutForestProduct},
        {"13b", M::Is, {"Forest"}, plotFaced, nullptr, nullptr, E::Nothing, F::BeforeReady, forestOther},
        {"14", M::Is, {"GrainTile"}, plotFacedStanding, nullptr, nullptr, E::Nothing, F::No, nullptr,
         &H::ActionController_GrainTileAction},
        // Villagers, the chest and the house.
        {"15", M::Is, {"NPC"}, nullptr, gift, nullptr, E::Nothing, F::No, nullptr, &H::ActionController_GiveItemToNPC},
        {"15a", M::Is, {"NPC"}, nullptr, nullptr, nullptr, E::Nothing, F::No, nullptr, &H::ActionController_TalkToNPC},
        {"16", M::Is, {"CHEST"}, nullptr, nullptr, nullptr, E::Nothing, F::No, nullptr, &H::ActionController_TalkToChest},
        {"17", M::Is, {"ExerciseMachine"}, nullptr, nullptr, nullptr, E::Nothing, F::No, exercise},
        {"18", M::Is, {"SeasoningCupboard"}, nullptr, nullptr, nullptr, E::Nothing, F::No, cupboard},
        {"19", M::Is, {"Fridge"}, nullptr, nullptr, nullptr, E::Nothing, F::No, fridge},
        {"20", M::Is, {"Kitchenware"}, nullptr, nullptr, nullptr, E::Nothing, F::No, kitchen},
        {"21", M::Is, {"HomeTrash"}, nullptr, nullptr, nullptr, E::Nothing, F::No, trash},
        {"22", M::Is, {"Cookbook"}, nullptr, nullptr, nullptr, E::Nothing, F::No, cookbook},
        {"23", M::Is, {"Sign"}, nullptr, nullptr, nullptr, E::Nothing, F::No, sign},
        // Animals, their trays and products.
        {"24", M::Is, {"Animal"}, nullptr, empty, nullptr, E::Nothing, F::AfterReady, nullptr,
         &H::ActionController_AnimalTalk},
        {"24a", M::Is, {"Animal"}, nullptr, medicine, animalSick, E::Nothing, F::AfterReady, nullptr,
         &H::ActionController_AnimalMedicine},
        {"24x", M::Is, {"Animal"}},
        {"25", M::Is, {"FoodTray"}, nullptr, grain, trayEmpty, E::Nothing, F::AfterReady, nullptr,
         &H::ActionController_FeedStable},
        {"25x", M::Is, {"FoodTray"}},
        {"26", M::Is, {"AnimalProduct"}, nullptr, empty, nullptr, E::Nothing, F::AfterReady, nullptr,
         &H::ActionController_CollectAnimalProduct},
        {"26x", M::Is, {"AnimalProduct"}},
        {"27", M::Is, {"MailBox"}, nullptr, nullptr, nullptr, E::Nothing, F::No, mailBox},
        // The water and the pond.
        {"28", M::Is, {"Fishing"}, nullptr, nullptr, notCasting, E::Nothing, F::BeforeReady, nullptr,
         &H::ActionController_Fishing},
        {"29", M::Is, {"Well"}, nullptr, can, nullptr, E::Nothing, F::No, nullptr, &H::ActionController_RefuseWater},
        {"30", M::Is, {"RestArea"}, nullptr, nullptr, nullptr, E::Nothing, F::No, rest},
        {"31", M::Is, {"FishBoard"}, nullptr, nullptr, nullptr, E::Nothing, F::No, fishBoard},
        {"32", M::Is, {"FishPond"}, nullptr, fish, pondHasRoom, E::Nothing, F::No, pond},
        {"32x", M::Is, {"FishPond"}},
        {"33", M::Is, {"WoodShedShow"}, nullptr, nullptr, nullptr, E::Nothing, F::No, woodShed},
        {"34", M::Is, {"NPCWarp(MiniGameOre)"}, notBusyElsewhere, nullptr, nullptr, E::Nothing, F::No, warp},
        // Anything else ("Normal", "Well" without a can, ...): only the hand decides.
        {"35", M::Any, {}, nullptr, nullptr, nullptr, E::Nothing, F::No, handOnly},
    };
    return rows;
}

bool VerbMatches(const VerbRow& row, const std::string& action) {
    switch (row.match) {
        case M::Is:
            for (const auto& a : row.actions)
                if (a == action) return true;
            return false;
        case M::Has: return !row.actions.empty() && has(action, row.actions[0].c_str());
        case M::Any: return true;
    }
    return false;
}

const VerbRow* VerbFor(const std::string& action, const std::string& inHand) {
    for (const auto& row : VerbRows())
        if (VerbMatches(row, action) && (!row.hand || row.hand(inHand))) return &row;
    return nullptr;
}

const std::vector<VerbCost>& VerbCosts() {
    // verb, hand, freeze seconds, stamina id.
    static const std::vector<VerbCost> rows = {
        // Field plots.
        {"ActionTiles", "Hoe", 1.1f, "Hoe"},
        {"ActionTiles", "Watering", 2.1f, "Hand"},
        {"ActionTiles", "Watering2", 1.5f, "Hand"},
        {"ActionTiles", "Shovel", 1.1f, "Shovel"},
        {"ActionTiles", "Sickle", 0.9f, "Sickle"},
        {"ActionTiles", "Hammer", 1.1f, "Hammer"},
        {"DestroyLog", "", 1.1f, "Axe"},
        {"ActionTiles", "Harvest", 0.7f, kHeldId},
        {"ActionTiles", "PickUp", 0.7f, kHeldId},
        {"ActionTiles", "PickUpTool", 0.7f, "Hand"},
        {"ActionTiles", "SetUpTool", 0.6f, "Hand"},
        {"InseminateSeed", "", 1.0f, "Inseminate"},
        {"Manure", "", 1.0f, "Inseminate"},
        {"RefuseWater", "", 1.15f, ""},
        {"ThrowAwayObject", "", 0.6f, ""},
        {"PutDownObjectToTile", "", 0.6f, ""},
        // Grain plots.
        {"GrainTileAction", "Hoe", 1.1f, "Hoe"},
        {"GrainTileAction", "Shovel", 1.1f, "Shovel"},
        {"GrainTileAction", "Watering", 2.1f, "Hand"},
        {"GrainTileAction", "Watering2", 1.5f, "Hand"},
        {"GrainTileAction", "Cereal", 1.0f, "Inseminate"},
        {"GrainTileAction", "Fertilizer", 1.0f, "Inseminate"},
        {"GrainTileAction", "Hand", 0.7f, "Hand"},
        // Rocks, dig spots, firewood, forests.
        {"ActionMine", "Find", 1.8f, "Hoe"},
        {"ActionMine", "", 1.1f, "Hoe"},
        {"ActionHiddenObject", "Find", 1.8f, "Hoe"},
        {"ActionHiddenObject", "", 1.1f, "Hoe"},
        {"ChopFirewood", "", 1.1f, "Axe"},
        {"PickForestProduct", "", 0.7f, kHeldId},
        {"CutForestProduct", "", 0.9f, "Sickle"},
        // Hand and bag.
        {"TakeObjectToBag", "", 0.3f, ""},
        {"EatFood", "", 0.6f, ""},
        {"UseSpecailItem", "", 0.6f, ""},
        {"GiveItemToNPC", "", 0.5f, ""},
        {"AnimalTalk", "", 0.0f, "AnimalTalk"},
        {"AnimalMedicine", "", 1.0f, "AnimalMedicine"},
        {"FeedStable", "", 0.6f, "FeedPet"},
        {"CollectAnimalProduct", "", 0.7f, "Hand"},
        {"ManageDiamondInHand", "", 1.0f, ""},
        {"ManageDiamondInHand", "Bag", 0.3f, ""},
        // Fishing: control is taken until the catch or the cancel, and 1.1 s after either.
        {"Fishing", "", 1.1f, ""},
        // The stamina reactions.
        {"Tired", "", 2.1f, ""},
        {"TiredFalling", "", 3.0f, ""},
        {"FallingDown", "", 3.0f, ""},
        {"FallingDown", "Faint", 3.5f, ""},
    };
    return rows;
}

const VerbCost& Cost(const std::string& verb, const std::string& hand) {
    static const VerbCost none{"", "", 0.0f, ""};
    const VerbCost* any = nullptr;
    for (const auto& row : VerbCosts()) {
        if (verb != row.verb) continue;
        if (hand == row.hand) return row;
        if (!*row.hand && !any) any = &row;
    }
    return any ? *any : none;
}

std::string StaminaId(const VerbCost& cost, const std::string& held) {
    return std::string(cost.stamina) == kHeldId ? held : cost.stamina;
}

}  // namespace Brindle
