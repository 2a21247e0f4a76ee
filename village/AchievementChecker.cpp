#include "village/AchievementChecker.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/io/Settings.h"
#include "online/ShareManager.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

namespace {

// Every villager counts; a list without villagers earns nothing.
template <class Pred>
bool everyVillager(Pred pred) {
    const NpcProfile* npcs = DataManager::npcProfile;
    return npcs && !npcs->npcData.empty() && std::all_of(npcs->npcData.begin(), npcs->npcData.end(), pred);
}

}  // namespace

std::string AchievementChecker::Id(const std::string& suffix) {
    return engine::Settings::Get(kApplicationIdSetting) + suffix;
}

void AchievementChecker::AchievementUnlock(const std::string& id, int /*percent*/) {
    PlayerProfile* player = DataManager::Player();
    if (!player || ShareManager::isAchievementUnlocked(id) || player->IsInQueuePostAchievement(id)) return;
    player->queuePostAchievements.push_back(id);
    DataManager::SaveProfile();
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->CheckQueueAchievementNotiShow();
}

void AchievementChecker::NpcFirstMeet() {
    if (everyVillager([](const NpcData& npc) { return npc.haveMet == "true"; }))
        AchievementUnlock(Id(".friendly"), 100);
}

void AchievementChecker::NpcMaxRelation() {
    if (everyVillager([](const NpcData& npc) { return npc.relationPoint > 24; }))
        AchievementUnlock(Id(".lovelyneighbor"), 100);
}

void AchievementChecker::CheckDecoration() {
    const ToolShopProfile* shop = DataManager::toolShop;
    if (!shop) return;
    // Only the farm's decorations count: the tools and upgrades (the speed
    // shoes, the second can) are no decorations, and the barn's stay hidden
    // until the barn opens, which would hold the achievements back.
    const auto left = std::count_if(shop->items.begin(), shop->items.end(),
                                    [](const ToolShop& row) { return DataManager::IsFarmDecoration(row.id); });
    if (left == 0) AchievementUnlock(Id(".fulldecorate"), 100);
    else if (left == 4) AchievementUnlock(Id(".firstdecorate"), 100);
}

}  // namespace Brindle
