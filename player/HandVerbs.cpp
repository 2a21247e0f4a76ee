// The hand and bag verbs of the action hub: the item in hand into the bag,
// eaten, used (a booster), given to a villager, a diamond into the wallet,
// and the barn's verbs (play, medicine, feed, collect a product). The
// features they reach that have not landed are hooks of ActionController.
#include <string>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "economy/MoneyManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "events/SpecialItemManager.h"
#include "player/ActionController.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerController.h"
#include "player/VerbTable.h"
#include "shell/GameInterfaceManager.h"
#include "village/AchievementChecker.h"
#include "village/CollectionManager.h"
#include "village/QuestManager.h"

namespace Brindle {

namespace {

using AC = ActionController;
using PC = PlayerController;
using H = ActionController::Hooks;
using engine::WaitForSeconds;

GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }
void handToSlot(const std::string& id) {
    if (ProfileSlot* s = DataManager::Slot()) s->InHand = id;
}

const engine::FillHook fillBag(H::ActionController_TakeObjectToBag,
                               [](AC& hub) { hub.StartCoroutine(hub.TakeObjectToBag(), "TakeObjectToBag"); });
const engine::FillHook fillEat(H::ActionController_EatFood,
                               [](AC& hub) { hub.StartCoroutine(hub.EatFood(), "EatFood"); });
const engine::FillHook fillSpecial(H::ActionController_UseSpecailItem, [](AC&) { AC::UseSpecailItem(); });
const engine::FillHook fillGift(H::ActionController_GiveItemToNPC,
                                [](AC& hub) { hub.StartCoroutine(hub.GiveItemToNPC(), "GiveItemToNPC"); });
const engine::FillHook fillTalk(H::ActionController_TalkToNPC, [](AC& hub) { hub.TalkToNPC(); });
const engine::FillHook fillChest(H::ActionController_TalkToChest, [](AC& hub) { hub.TalkToChest(); });
const engine::FillHook fillDiamond(H::ActionController_ManageDiamondInHand, [](AC&) { AC::ManageDiamondInHand(); });
const engine::FillHook fillPlay(H::ActionController_AnimalTalk, [](AC& hub) { hub.AnimalTalk(); });
const engine::FillHook fillMedicine(H::ActionController_AnimalMedicine,
                                    [](AC& hub) { hub.StartCoroutine(hub.AnimalMedicine(), "AnimalMedicine"); });
const engine::FillHook fillFeed(H::ActionController_FeedStable,
                                [](AC& hub) { hub.StartCoroutine(hub.FeedStable(), "FeedStable"); });
const engine::FillHook fillProduct(H::ActionController_CollectAnimalProduct, [](AC& hub) {
    hub.StartCoroutine(hub.CollectAnimalProduct(), "CollectAnimalProduct");
});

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
    H::EatManager_Eat(id);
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

void ActionController::UseSpecailItem() {
    if (ActionController* hub = Instance()) hub->StartCoroutine(hub->ActionUseSpecailItem(), "ActionUseSpecailItem");
}

engine::Routine ActionController::ActionUseSpecailItem() {
    const VerbCost& c = Cost("UseSpecailItem");
    const std::string id = PC::inHand;
    SpecialItemManager::UseItem(id);
    if (PC::bagIndex != -1) RemoveItemFromBag();
    else handToSlot("Hand");
    PC::HideItemOnHead();
    EmptyHand();
    if (GameInterfaceManager* h = hud()) h->ShowUpgraded();
    FreezingForAWhile(c.freeze);
    co_await WaitForSeconds(c.freeze);
    co_await engine::WaitUntil([] { return engine::Time::time >= frozenUntil; });
    if (SpecialItemManager::TimeMachineTime() > 0)
        if (GameInterfaceManager* h = hud()) h->GetSpecialItemTimeMachineFadeScreen();
}

engine::Routine ActionController::GiveItemToNPC() {
    const VerbCost& c = Cost("GiveItemToNPC");
    PlayerAnimation::ThrowItemIgnoreTimeScale();
    FreezingForAWhile(c.freeze);
    PlaySound(giveItemNpcSound);
    co_await WaitForSeconds(0.5f);
    const ProfileSlot* s = DataManager::Slot();
    const std::string given = s ? s->InHand : PC::inHand;
    handToSlot("Hand");
    PC::HideItemOnHead();
    EmptyHand();
    if (GameInterfaceManager* h = hud()) h->ChangeIconActionDontRemember("Talk");
    // A villager who got a gift today still takes the item.
    H::NpcControl_ShowThankDialog(npc.get(), given);
    AchievementChecker::NpcMaxRelation();
}

void ActionController::TalkToNPC() {
    engine::GameObject* villager = npc.get();
    H::NpcControl_ShowDialog(villager);
    if (H::NpcControl_id(villager) != "Tida") AchievementChecker::NpcFirstMeet();
}

void ActionController::TalkToChest() { H::ChestController_ShowDialog(npc.get()); }

void ActionController::ManageDiamondInHand() {
    if (ActionController* hub = Instance()) hub->StartCoroutine(hub->ManageDiamondInClass(), "ManageDiamondInClass");
}

engine::Routine ActionController::ManageDiamondInClass() {
    FreezingForAWhile(Cost("ManageDiamondInHand").freeze);
    co_await WaitForSeconds(1.0f);
    PlayerAnimation::ReturnItemToBag();
    PlaySound(bagSound);
    FreezingForAWhile(Cost("ManageDiamondInHand", "Bag").freeze);
    co_await WaitForSeconds(0.3f);
    handToSlot("Hand");
    PC::HideItemOnHead();
    EmptyHand();
    PlayerAnimation::PlayIdle(false);
    MoneyManager::AddDiamond(1);
}

void ActionController::AnimalTalk() {
    engine::GameObject* a = animal.get();
    H::AnimalControl_Talk(a);
    H::AnimalDialogInterfaceManager_ShowDialog(a, "talk");
    UsedStamina(Cost("AnimalTalk").stamina);
}

engine::Routine ActionController::AnimalMedicine() {
    const VerbCost& c = Cost("AnimalMedicine");
    const std::string id = PC::inHand;
    const int index = PC::itemIndex;
    engine::GameObject* a = animal.get();
    // A medicine that is in no item entry does nothing (nothing could be taken off).
    if (!DataManager::itemsProfile || HeldEntry(DataManager::itemsProfile->items, index, id) < 0) co_return;
    // The animal's own medicine only; any other does nothing and costs nothing.
    if (!H::AnimalControl_TakeMedicine(a, id)) co_return;
    PlayerAnimation::UseTools("Medicine");
    PC::ShowTools(id);
    FreezingForAWhile(c.freeze);
    co_await WaitForSeconds(0.9f);
    if (ItemsProfile* items = DataManager::itemsProfile) {
        const int at = HeldEntry(items->items, index, id);
        if (at >= 0) {
            ItemInBag& stack = items->items[static_cast<size_t>(at)];
            stack.amount -= 1;
            if (stack.amount <= 0) items->items.erase(items->items.begin() + at);
        }
    }
    EmptyHand();
    PC::DestroyTools();
    H::AnimalDialogInterfaceManager_ShowDialog(animal.get(), "medicine");
    UsedStamina(c.stamina);
}

engine::Routine ActionController::FeedStable() {
    const VerbCost& c = Cost("FeedStable");
    const std::string feed = PC::inHand;
    PlayerAnimation::ThrowItem();
    FreezingForAWhile(c.freeze);
    PlaySound(throwSound);
    co_await WaitForSeconds(0.5f);
    UsedStamina(c.stamina);
    H::StableControl_SetFoodTray(stable.get(), feed);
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
    const std::string name = H::AnimalProductControl_productName(p);
    if (name.empty()) co_return;
    PC::inHand = name;
    handToSlot(name);
    H::AnimalProductControl_GetProduct(p);
    PlayerAnimation::PlayIdle(true);
    PC::ShowItemOnHead();
    QuestManager::SetQuestCount("Product" + name);
    if (GameInterfaceManager* h = hud()) h->CheckToShowBasket();
    if (p) engine::World::Get().Destroy(p);
}

}  // namespace Brindle
