// The hand and bag verbs of the action hub: the item in hand into the bag,
// eaten, given to a villager, shown to the farm chest, and the barn's verbs
// (play, medicine, feed, collect a product). A booster's use and a diamond's
// way into the wallet start from the HUD and the farmer, below: they are in
// shell/ActionController.cpp.
#include <string>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "shell/MoneyManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "shell/SpecialItemManager.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "player/VerbTable.h"
#include "shell/GameInterfaceManager.h"
#include "economy/EatManager.h"
#include "events/ChestController.h"
#include "farm/Barn.h"
#include "shell/AchievementChecker.h"
#include "village/CollectionManager.h"
#include "village/NpcControl.h"
#include "village/QuestManager.h"

namespace Brindle {

namespace {

using AC = ActionController;
using PC = PlayerController;
using engine::WaitForSeconds;

GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }
void handToSlot(const std::string& id) {
    if (ProfileSlot* s = DataManager::Slot()) s->InHand = id;
}
// The barn's talk panel about that animal.
void animalPanel(AnimalControl* a, const std::string& kind) {
    if (auto* d = AnimalDialogInterfaceManager::Instance()) d->ShowDialog(a, kind);
}


}  // namespace

engine::Routine ActionController::TakeObjectToBag() {
    const VerbCost& c = Cost("TakeObjectToBag");
    PlayerAnimation::ReturnItemToBag();
    PlaySound(bagSound);
    FreezingForAWhile(c.freeze);
    co_await WaitForSeconds(0.3f);
    const std::string id = PC::inHand;
    if (!CollectionManager::HaveCollected(id)) CollectionManager::SetCollection(id);
    ItemInBag entry = ObjectLibrary::GetItemInBagData(id);
    entry.amount = 1;
    if (BagsProfile* bag = DataManager::bagsProfile; bag && !entry.id.empty()) bag->items.push_back(entry);
    handToSlot("Hand");
    PC::HideItemOnHead();
    EmptyHand();
    PlayerAnimation::PlayIdle(false);
}

engine::Routine ActionController::EatFood() {
    const VerbCost& c = Cost("EatFood");
    const std::string id = PC::inHand;
    const int fromBag = PC::bagIndex;
    EatManager::Eat(id);
    PlaySound(eatSound);
    PC::MoveFromHeadToEat();
    PlayerAnimation::Eating();
    PC::ChangeEatItemRotation();
    FreezingForAWhile(c.freeze);
    co_await WaitForSeconds(0.2f);
    co_await WaitForSeconds(0.3f);
    PC::HideItemOnHead();
    if (fromBag != -1) {
        if (BagsProfile* bag = DataManager::bagsProfile) RemoveHeldEntry(bag->items, fromBag, id);
    } else {
        handToSlot("Hand");
    }
    EmptyHand();
}

engine::Routine ActionController::GiveItemToNPC() {
    const VerbCost& c = Cost("GiveItemToNPC");
    PlayerAnimation::ThrowItemIgnoreTimeScale();
    FreezingForAWhile(c.freeze);
    PlaySound(giveItemNpcSound);
    co_await WaitForSeconds(0.5f);
    const ProfileSlot* s = DataManager::Slot();
    const std::string given = s ? s->InHand : PC::inHand;
    const int fromBar = PC::itemIndex;
    handToSlot("Hand");
    PC::HideItemOnHead();
    EmptyHand();
    if (GameInterfaceManager* h = hud()) h->ChangeIconActionDontRemember("Talk");
    // A villager who got a gift today still takes the item. One taken from the
    // item bar leaves it (a bag entry left the bag when it came into the hand).
    if (NpcControl* v = NpcControl::Of(npc.get())) {
        if (fromBar != -1) UseHeldItem(fromBar, given);
        v->ShowThankDialog(given);
    }
    AchievementChecker::NpcMaxRelation();
}

void ActionController::TalkToNPC() {
    engine::GameObject* villager = npc.get();
    NpcControl* v = NpcControl::Of(villager);
    if (v) v->ShowDialog();
    if (!v || v->id != "Tida") AchievementChecker::NpcFirstMeet();
}

void ActionController::TalkToChest() {
    if (ChestController* c = ChestController::Of(npc.get())) c->ShowDialog();
}

void ActionController::AnimalTalk() {
    AnimalControl* a = AnimalControl::Of(animal.get());
    if (a) a->Talk();
    animalPanel(a, "talk");
    UsedStamina(Cost("AnimalTalk").stamina);
}

engine::Routine ActionController::AnimalMedicine() {
    const VerbCost& c = Cost("AnimalMedicine");
    const std::string id = PC::inHand;
    const int index = PC::itemIndex;
    AnimalControl* a = AnimalControl::Of(animal.get());
    // A medicine that is in no item entry does nothing (nothing could be taken off).
    if (!DataManager::itemsProfile || HeldEntry(DataManager::itemsProfile->items, index, id) < 0) co_return;
    // The animal's own medicine only; any other does nothing and costs nothing.
    if (!a || !a->TakeMedicine(id)) co_return;
    PlayerAnimation::UseTools("Medicine");
    PC::ShowTools(id);
    FreezingForAWhile(c.freeze);
    co_await WaitForSeconds(0.9f);
    UseHeldItem(index, id);
    EmptyHand();
    PC::DestroyTools();
    animalPanel(AnimalControl::Of(animal.get()), "medicine");
    UsedStamina(c.stamina);
}

engine::Routine ActionController::FeedStable() {
    const VerbCost& c = Cost("FeedStable");
    const std::string feed = PC::inHand;
    const int fromBar = PC::itemIndex;
    PlayerAnimation::ThrowItem();
    FreezingForAWhile(c.freeze);
    PlaySound(throwSound);
    co_await WaitForSeconds(0.5f);
    UsedStamina(c.stamina);
    if (StableControl* s = StableControl::Of(stable.get())) {
        s->SetFoodTray(feed);
        if (fromBar != -1) UseHeldItem(fromBar, feed);
    }
    PC::HideItemOnHead();
    EmptyHand();
}

engine::Routine ActionController::CollectAnimalProduct() {
    const VerbCost& c = Cost("CollectAnimalProduct");
    engine::GameObject* product = animalProduct.get();
    if (!product) co_return;
    std::weak_ptr<engine::GameObject> weak = product->weak();
    PlayerAnimation::UseTools("Hand");
    PlaySound(keepSound);
    FreezingForAWhile(c.freeze);
    co_await WaitForSeconds(0.7f);
    UsedStamina(c.stamina);
    auto still = weak.lock();
    engine::GameObject* p = still && still->alive() ? still.get() : nullptr;
    AnimalProductControl* picked = AnimalProductControl::Of(p);
    const std::string name = picked ? picked->productName : std::string();
    if (name.empty()) co_return;
    PC::inHand = name;
    handToSlot(name);
    picked->GetProduct();
    PlayerAnimation::PlayIdle(true);
    PC::ShowItemOnHead();
    QuestManager::SetQuestCount("Product" + name);
    if (GameInterfaceManager* h = hud()) h->CheckToShowBasket();
    if (p) engine::World::Get().Destroy(p);
}

}  // namespace Brindle
