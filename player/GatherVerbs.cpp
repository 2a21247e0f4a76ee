// The verbs beyond the field: breaking ore rocks and digging dig spots with
// the pickaxe, chopping the logs with the axe, and picking or cutting the
// forests' products. Each takes the rock, spot, log or forest spot in front at
// the press and works on it to the end, even when the farmer turns to another
// during its waits.
#include "data/DataManager.h"
#include "engine/core/World.h"
#include "farm/FirewoodManager.h"
#include "farm/ForestManager.h"
#include "farm/HiddenObjectManager.h"
#include "farm/MineManager.h"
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
MineTile* rock(int tile) { return DataManager::mine ? DataManager::mine->Tile(tile) : nullptr; }
HiddenTile* spotRecord(const std::string& id) {
    if (!DataManager::hiddenObj) return nullptr;
    HiddenTile* found = nullptr;
    for (auto& t : DataManager::hiddenObj->tiles)
        if (t.id == id) found = &t;
    return found;
}
void takeIntoHand(const std::string& id) {
    PC::inHand = id;
    if (ProfileSlot* s = DataManager::Slot()) s->InHand = id;
}
void carryIcons() {
    if (auto* h = hud()) h->CheckToShowBasket();
}

// ---- rocks and dig spots ----

// The find's slot of a rock (by index) or of a dig spot (by id); nullptr when the record is gone.
std::string* findOf(bool isRock, int tile, const std::string& id) {
    if (isRock) {
        MineTile* t = rock(tile);
        return t ? &t->obj : nullptr;
    }
    HiddenTile* t = spotRecord(id);
    return t ? &t->obj : nullptr;
}

}  // namespace

// The record is looked up again after every wait (a day change may have replaced the lists).
engine::Routine ActionController::Dig(const char* verb, bool isRock, int tile, std::string id) {
    PlayerAnimation::UseTools(PC::inHand);
    PC::ShowTools();
    const std::string* slot = findOf(isRock, tile, id);
    const std::string found = slot ? *slot : "None";
    if (found != "None" && !found.empty()) {
        FreezingForAWhile(Cost(verb, "Find").freeze);
        co_await WaitForSeconds(0.8f);
        PlaySound(pickAxeSound);
        co_await WaitForSeconds(0.35f);
        // The pickaxe leaves the hand; the arms take the find.
        PC::DestroyTools();
        EmptyHand();
        PlayerAnimation::PlayIdle(true);
        PlayerAnimation::UseTools(PC::inHand);
        co_await WaitForSeconds(0.55f);
        takeIntoHand(found);
        if (std::string* left = findOf(isRock, tile, id)) *left = "None";
        PC::ShowItemOnHead();
        carryIcons();
        QuestManager::SetQuestCount("Product" + found);
    } else {
        FreezingForAWhile(Cost(verb).freeze);
        co_await WaitForSeconds(0.8f);
        PlaySound(pickAxeSound);
        co_await WaitForSeconds(0.3f);
        PC::DestroyTools();
    }
    if (isRock) {
        if (MineTile* t = rock(tile)) t->status = "Dug";
        MineManager::SetTile(tile);
    } else if (HiddenTile* t = spotRecord(id)) {
        t->status = "Dug";
        HiddenObjectManager::SetTile(*t);
    }
    UsedStamina(Cost(verb).stamina);
}

engine::Routine ActionController::ActionMine(int tile) { return Dig("ActionMine", true, tile, ""); }

engine::Routine ActionController::ActionHiddenObject(std::string spot) {
    return Dig("ActionHiddenObject", false, -1, HiddenObjectManager::IdOf(spot));
}

// ---- firewood ----

engine::Routine ActionController::ChopFirewood(engine::GameObject* firewood) {
    std::weak_ptr<engine::GameObject> log = firewood ? firewood->weak() : std::weak_ptr<engine::GameObject>();
    const VerbCost& c = Cost("ChopFirewood");
    PlayerAnimation::UseTools(PC::inHand);
    FreezingForAWhile(c.freeze);
    PC::ShowTools();
    co_await WaitForSeconds(0.8f);
    PlaySound(axeSound);
    if (auto o = log.lock(); o && o->alive())
        if (auto* script = o->GetComponent<FirewoodScript>()) script->Chop();
    currentTileSelected = nullptr;
    if (auto* farmer = PC::instance()) farmer->DeactiveInteractionTile();
    if (auto* h = hud()) h->RechangeIconAction();
    co_await WaitForSeconds(0.2f);
    PC::DestroyTools();
    UsedStamina(c.stamina);
    QuestManager::SetQuestCount("ChopFirewood");
}

// ---- forests ----

engine::Routine ActionController::PickForestProduct(int tile) {
    const VerbCost& c = Cost("PickForestProduct");
    PlayerAnimation::UseTools(PC::inHand);
    PlaySound(keepSound);
    FreezingForAWhile(c.freeze);
    co_await WaitForSeconds(0.6f);
    const std::string product = ForestManager::TakeForestProduct(tile);
    // Someone was quicker (the spot emptied during the wait): nothing to take.
    if (product.empty() || product == ForestManager::kNone) co_return;
    takeIntoHand(product);
    ForestManager::SetTile(tile);
    ForestManager::KeepProduct(tile);
    UsedStamina(StaminaId(c, product));
    carryIcons();
    PlayerAnimation::PlayIdle(true);
    PC::ShowItemOnHead();
    QuestManager::SetQuestCount("Product" + product);
    action = "Normal";
}

engine::Routine ActionController::CutForestProduct(int tile) {
    const VerbCost& c = Cost("CutForestProduct");
    PlayerAnimation::UseTools(PC::inHand);
    FreezingForAWhile(c.freeze);
    PC::ShowTools();
    co_await WaitForSeconds(0.8f);
    PlaySound(sickleSound);
    PC::DestroyTools();
    ForestManager::SetTile(tile);
    ForestManager::DestroyProduct(tile);
    UsedStamina(c.stamina);
    action = "Normal";
}

}  // namespace Brindle
