/*
 * Holds the ordered rows that say what the farmer can face, with the small functions some rows
 * point to, and two questions asked of them: does a row match an object, and does an action end
 * when he turns away. The hand and icon functions only read what he holds or faces; the functions
 * in the last column change state, such as the kept animal, the stable or the icon. Both questions
 * read the same rows, so an edited row changes sensing and giving back together.
 */
#include "shell/FrontTable.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "engine/base/Log.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"

namespace Brindle {

namespace {

using AC = ActionController;
using PC = PlayerController;
using T = FrontTest;
using Gate = FrontGate;
using Keep = FrontKeep;

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// False when there is no food config, so the trash then offers "TrashFood" for "WasteFood" alone.
bool isCookbookDish(const std::string& id) {
    auto* f = DataManager::foodConfig;
    return f && std::any_of(f->cookbook.begin(), f->cookbook.end(), [&](const Menu& m) { return m.id == id; });
}

// For the Well row, which leaves handDecides false: with another hand the row does not match, and
// the rows below it still get their turn.
bool watering(const std::string& hand) { return hand == "Watering" || hand == "Watering2"; }
bool rod(const std::string& hand) { return hand == "Fishing"; }
// For the Animal row, which sets handDecides: with anything else in hand the animal still ends the
// search, but its action is not set.
bool emptyOrMedicine(const std::string& hand) { return hand == "Hand" || contains(hand, "Medicine"); }

// A gift is offered for whatever is in hand unless it is a tool or seeds; NPC_Tida gets "Talk"
// whatever he holds.
std::string npcIcon(engine::GameObject* hit) {
    return hit->name == "NPC_Tida" || ObjectLibrary::IsToolsOrSeeds(PC::inHand) ? "Talk" : "SendGift";
}
std::string trashIcon(engine::GameObject*) {
    return PC::inHand == "WasteFood" || isCookbookDish(PC::inHand) ? "TrashFood" : "Hand";
}

void logHand(PC&, engine::GameObject*, bool) { engine::Log::Info("current inHand: " + PC::inHand); }
void logWoodShed(PC&, engine::GameObject*, bool) { engine::Log::Info("Set WoodShed"); }
void keepAnimal(PC&, engine::GameObject* hit, bool) { AC::animal = hit; }
// Unlike keepAnimal, which stores the object on each call, this stores it only when the action has
// just been set.
void keepProduct(PC&, engine::GameObject* hit, bool changed) {
    if (changed) AC::animalProduct = hit;
}
// The stable, the tray's parent, is stored only when the action is new. The icon and the tray's
// interaction are worked out on each call, so they follow a change of hand or a stop in front of
// the same tray.
void foodTray(PC& farmer, engine::GameObject* hit, bool changed) {
    if (changed) AC::stable = hit->transform.parent() ? hit->transform.parent()->gameObject : nullptr;
    if (PC::inHand == "Grain" || PC::inHand == "PremiumGrain")
        if (auto* hud = GameInterfaceManager::Instance()) hud->ChangeIconAction("Food");
    if (PlayerAnimation::IsWalking()) farmer.DeactiveInteractionFoodTray();
    else farmer.ActiveInteractionFoodTray(hit->transform.position(), hit->transform.rotation());
}
// The hand picks the icon: a fish gives "Water", or "FullWater" when the pond is at its maximum;
// the rod gives "FishingCancel"; anything else puts the icon back. The row's own icon is nullptr
// so that this choice stands.
void fishPond(PC&, engine::GameObject*, bool) {
    auto* hud = GameInterfaceManager::Instance();
    if (!hud) return;
    if (PC::Hooks::FishPondManager_IsFish(PC::inHand))
        hud->ChangeIconAction(PC::Hooks::FishPondManager_IsMax() ? "FullWater" : "Water");
    else if (PC::inHand == "Fishing") hud->ChangeIconAction("FishingCancel");
    else hud->RechangeIconAction();
}

}  // namespace

// The order is the priority, since the first match wins: an object named "House" is settled by its
// name before its tag is looked at, and one tagged "Wall" never reaches the notice boards below.
// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid.
const std::vector<FrontRow>& FrontRows() {
    // test, key, gate, action ("" the name), icon, sticky, then the optional columns.
    static const std::vector<FrontRow> rows = {
        // Buildings and shops: entered only from "Normal".
        {T::Name, "Warehouse", Gate::FromNormal, "", "Enter", false},
        {T::Name, "House", Gate::FromNormal, "", "Sleep", false},
        {T::Name, "ShopTools", Gate::FromNormal, "", "Enter", false},
        {T::Name, "ShopGifts", Gate::FromNormal, "", "Enter", false},
        {T::Name, "ShopCooperative", Gate::FromNormal, "", "Enter", false},
        {T::Name, "ShopFactory", Gate::FromNormal, "", "Enter", false},
        {T::Name, "ShopSeeds", Gate::FromNormal, "", "Enter", false},
        {T::Name, "ShopMedicine", Gate::FromNormal, "", "Enter", false},
        {T::Name, "ShopAnimal", Gate::FromNormal, "", "Enter", false},
        {T::Name, "ShopMiniGame", Gate::FromNormal, "", "Enter", false},
        {T::Name, "ShopHouseOfLuck", Gate::FromNormal, "", "Enter", false},
        {T::Name, "BankShop", Gate::FromNormal, "", "Enter", false},
        {T::Name, "FoodShop", Gate::FromNormal, "", "Enter", false},
        {T::Name, "Market", Gate::FromNormal, "", "Enter", false},
        {T::Name, "SpecialItemsShop", Gate::FromNormal, "", "Talk", false},
        {T::Name, "ActiveMineShop", Gate::FromNormal, "", "Talk", false},
        {T::Name, "MailBox", Gate::FromNormal, "", "Letter", false},
        {T::Name, "Well", Gate::FromNormal, "", "RefuseWater", false, Keep::None, watering},
        // Villagers, the chest and the house's stations: the object is kept for the action button.
        {T::Tag, "NPC", Gate::Once, "NPC", nullptr, false, Keep::NpcAlways, nullptr, false, npcIcon},
        {T::Tag, "CHEST", Gate::Once, "CHEST", "Talk", false, Keep::NpcAlways},
        {T::Tag, "ExerciseMachine", Gate::Once, "ExerciseMachine", GameInterfaceManager::EXERCISEBUTTON, true,
         Keep::NpcAlways},
        {T::Tag, "SeasoningCupboard", Gate::Once, "SeasoningCupboard", "Hand", true, Keep::NpcAlways},
        {T::Tag, "Fridge", Gate::Once, "Fridge", "Hand", true, Keep::NpcAlways},
        {T::Tag, "Kitchenware", Gate::Once, "Kitchenware", "Hand", true, Keep::NpcAlways},
        {T::Tag, "HomeTrash", Gate::Once, "HomeTrash", nullptr, true, Keep::NpcAlways, nullptr, false, trashIcon,
         logHand},
        {T::Tag, "Cookbook", Gate::Once, "Cookbook", "Hand", true, Keep::NpcAlways, nullptr, false, nullptr, logHand},
        {T::Tag, "Sign", Gate::Once, "Sign", "Talk", true, Keep::NpcOnAct},
        // Fishing water, animals and their trays: the walk target goes whatever the action.
        {T::Tag, "FishingArea", Gate::Changes, "Fishing", "Fishing", true, Keep::None, rod, true},
        {T::Tag, "Animal", Gate::Changes, "Animal", "Talk", false, Keep::None, emptyOrMedicine, true, nullptr,
         keepAnimal},
        {T::Tag, "FoodTray", Gate::Changes, "FoodTray", nullptr, false, Keep::None, nullptr, false, nullptr, foodTray},
        {T::Tag, "AnimalProduct", Gate::Changes, "AnimalProduct", nullptr, false, Keep::None, nullptr, false, nullptr,
         keepProduct},
        {T::Tag, "Wall", Gate::Changes, nullptr, nullptr, true},
        // Notice boards, signs and warps.
        {T::NameHas, "Notice", Gate::Once, "", "Talk", false},
        {T::Name, "UnderDevelopmentSign", Gate::Once, "", "Talk", false},
        {T::Name, "RestArea", Gate::Once, "", "Talk", false},
        {T::Name, "FishBoard", Gate::Once, "", "Talk", true},
        {T::Name, "FishPond", Gate::Once, "", nullptr, true, Keep::None, nullptr, false, nullptr, fishPond},
        {T::Name, "WoodShedShow", Gate::Once, "", "Talk", true, Keep::None, nullptr, false, nullptr, logWoodShed},
        {T::NameHas, "NPCWarp", Gate::Once, "", "Talk", true},
        // Set by the barn's stable; faced through no row of its own.
        {T::Action, "Stable", Gate::Once, "Stable", nullptr, false},
    };
    return rows;
}

// Looks at the name or the tag only; the row's hand and gate are left to the caller.
bool FrontMatches(const FrontRow& row, const engine::GameObject& hit) {
    switch (row.test) {
        case T::Name: return hit.name == row.key;
        case T::NameHas: return contains(hit.name, row.key);
        case T::Tag: return hit.tag == row.key;
        case T::Action: return false;
    }
    return false;
}

bool FrontRestores(const std::string& action) {
    for (const auto& row : FrontRows()) {
        // Rows without an action must be skipped here, because the compare below would otherwise
        // build on a null pointer.
        if (row.sticky || !row.action) continue;
        const bool byName = row.action && !*row.action;  // the action is the object's name
        // An empty action stands for the object's name, so the key is compared instead.
        // "Warehouse" equals its key and is given back; "NoticeFarm" only contains "Notice", which
        // is enough for a NameHas row; "Cookbook" is found in a sticky row alone and stays.
        // "Normal" fits no row and gives false.
        if (row.test == T::NameHas && byName ? contains(action, row.key) : action == (byName ? row.key : row.action))
            return true;
    }
    return false;
}

}  // namespace Brindle
