// The grain verbs of the action hub: on a grain plot only the hoe, the two
// cans, the grain seed "Cereal", fertiliser, the empty hand and the shovel do
// anything, and the harvest goes straight into the warehouse.
#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "economy/WarehouseInterfaceManager.h"
#include "farm/GrainFarmManager.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "player/VerbTable.h"
#include "shell/GameInterfaceManager.h"
#include "village/CollectionManager.h"

namespace Brindle {

namespace {

using AC = ActionController;
using PC = PlayerController;
using G = GrainFarmManager;
using engine::WaitForSeconds;

// Null without a grain profile, so callers test the result. The seed and shovel branches look the
// plot up again after their wait instead of relying on the pointer taken at the press.
GrainTile* plot(int tile) { return DataManager::grainFarmProfile ? DataManager::grainFarmProfile->Tile(tile) : nullptr; }
void charge(const VerbCost& cost, const std::string& held) { AC::UsedStamina(StaminaId(cost, held)); }

// The plot goes back to empty; its ground (tilled or wet) stays.
void clear(GrainTile& t) {
    // All three must go back to kNone together: the seed branch tests type, while the hoe and the
    // shovel test obj. One left over would keep the plot closed to them.
    t.type = t.obj = t.objectName = G::kNone;
    t.plantingDay = 0;
    // A value left here would count as ripe for the hand (1 or more) and make the cans refuse the
    // plot (anything but 0).
    t.havestable = 0;
}

}  // namespace

// Plot index and hand are copied at the press, so the verb finishes on the same plot even if the
// farmer turns or his hand changes during a wait. Each branch makes its refusals before the
// animation and the input freeze, so a refused press costs neither time nor stamina.
engine::Routine ActionController::GrainTileAction() {
    const int tile = PC::tileActive;
    const std::string hand = PC::inHand;
    GrainTile* t = plot(tile);
    if (!t) co_return;
    const VerbCost& c = Cost("GrainTileAction", hand);
    ProfileSlot* s = DataManager::Slot();
    // True means the farmer had no strength left and his fall has already been started; the caller
    // has to leave at once.
    auto collapses = [] {
        if (CanDoAction()) return false;
        StartFallingDown();
        return true;
    };

    if (hand == "Cereal") {
        const bool packet = HasSeedPacket(hand);
        if (collapses()) co_return;
        // Seed needs tilled or wet ground with nothing planted. The status is not touched below,
        // so a wet plot stays wet under its new seed.
        if (!packet || (t->status != "Dug" && t->status != "Wet") || t->type != G::kNone) co_return WrongTool();
        PlayerAnimation::UseTools(hand);
        FreezingForAWhile(c.freeze);
        co_await WaitForSeconds(0.5f);
        // If the plot's record went away during the wait, the verb ends here, before the packet is
        // used up or stamina charged.
        if (!(t = plot(tile))) co_return;
        t->type = "Seed";
        // The harvest takes its item id from obj, so the seed's name has to be written there as
        // well.
        t->objectName = t->obj = hand;
        t->havestable = 0;
        t->plantingDay = 0;
        G::CreateObject(tile, "Plant", G::kSeedModel);
        UseSeedPacket(hand);
        PlaySound(inseminateSound);
        charge(c, hand);
    } else if (hand == "Fertilizer") {
        // The plot is looked at first: an empty plot only sounds wrong, even without stamina.
        if (t->type != "Seed") co_return WrongTool();
        if (collapses()) co_return;
        PlayerAnimation::UseTools(hand);
        FreezingForAWhile(c.freeze);
        co_await WaitForSeconds(0.5f);
        G::GetFertilizer(tile);
        UseSeedPacket(hand);
        charge(c, hand);
        PlaySound(manureSound);
        if (!manureEffect.empty())
            if (auto* fx = engine::Instantiate(manureEffect, G::GetTileActive(tile), glm::quat(1, 0, 0, 0)))
                engine::World::Get().Destroy(fx, 1.0f);
    } else if (hand == "Hoe") {
        if (collapses()) co_return;
        if (t->status != G::kNone || t->obj != G::kNone) co_return WrongTool();
        PlayerAnimation::UseTools(hand);
        FreezingForAWhile(c.freeze);
        // Tilled in the rain, the plot starts out "Wet", and the cans then refuse it because they
        // ask for "Dug". The record changes at the press, SetTile follows after the 0.8 s swing.
        t->status = s && s->Weather == "Rainy" ? "Wet" : "Dug";
        PC::ShowTools();
        co_await WaitForSeconds(0.8f);
        PlaySound(hoeSound);
        G::SetTile(tile);
        co_await WaitForSeconds(0.2f);
        PC::DestroyTools();
        charge(c, hand);
    } else if (hand == "Watering" || hand == "Watering2") {
        if (collapses()) co_return;
        if (t->status != "Dug" || t->havestable != 0) co_return WrongTool();
        const bool big = hand == "Watering2";
        // An empty can ends the verb before the animation and the freeze and takes no stamina. A
        // missing profile slot counts as empty.
        if (!s || (big ? s->Water2 : s->Water) <= 0) co_return PlaySound(waterOutSound);
        PlayerAnimation::UseTools(hand);
        FreezingForAWhile(c.freeze);
        if (!big) {
            t->status = "Wet";
            PC::ShowTools(hand);
            co_await WaitForSeconds(0.5f);
            PlaySound(wateringSound);
            co_await WaitForSeconds(1.5f);
            PC::DestroyTools();
            charge(c, hand);
            G::SetTile(tile);
            // The slot is fetched again because 2 s (0.5 + 1.5) have passed since it was last
            // read.
            if ((s = DataManager::Slot())) s->Water -= 1;
        } else {
            // The big can waters where its splash lands.
            PC::ShowTools(hand);
            co_await WaitForSeconds(0.5f);
            PlaySound(wateringSound);
            StartCoroutine(ShowWaterSplashEffect(), "ShowWaterSplashEffect");
            PC::ActiveWaterArea();
            co_await WaitForSeconds(1.0f);
            PC::DestroyTools();
            charge(c, hand);
            if ((s = DataManager::Slot())) s->Water2 -= 1;
        }
    } else if (hand == "Hand") {
        if (collapses()) co_return;
        if (t->havestable < 1) co_return WrongTool();
        if (WarehouseInterfaceManager::IsFullStock()) co_return WarehouseInterfaceManager::CallShowUnlockFeature();
        PlayerAnimation::UseTools(hand);
        PlayerAnimation::BackToIdle();
        PlaySound(keepSound);
        FreezingForAWhile(c.freeze);
        // Copied now, since clear() below overwrites obj before the verb is done. A plot holding
        // "Cereal" gives the picture name "Item_Cereal_128".
        const std::string grain = t->obj;
        // A refused store leaves the ripe grain on the plot.
        if (!WarehouseInterfaceManager::AddItemToWarehouseDirected(
                ItemInBag(grain, "Item_" + grain + "_128", 1, "true")))
            co_return;
        if (!CollectionManager::HaveCollected(grain)) CollectionManager::SetCollection(grain);
        // Storing and clearing happen with no wait between them, so a second press during the 0.6
        // s below finds nothing ripe and cannot store the same grain twice.
        clear(*t);
        co_await WaitForSeconds(0.6f);
        charge(c, hand);
        G::HavestGrain(tile);
    } else if (hand == "Shovel") {
        if (collapses()) co_return;
        // The shovel only turns hoed ground back to untilled; a plot with something growing on it
        // is refused.
        if ((t->status != "Dug" && t->status != "Wet") || t->obj != G::kNone) co_return WrongTool();
        PlayerAnimation::UseTools(hand);
        FreezingForAWhile(c.freeze);
        PC::ShowTools();
        co_await WaitForSeconds(1.0f);
        PlaySound(shovelSound);
        if ((t = plot(tile))) {
            t->status = G::kNone;
            clear(*t);
        }
        G::RemoveObject(tile);
        PC::DestroyTools();
        charge(c, hand);
        G::SetTile(tile);
    }
    // Anything else (a field seed, another tool, an item) does nothing on a grain plot.
}

}  // namespace Brindle
