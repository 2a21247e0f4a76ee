#pragma once
// Achievements are the store service's; the game decides one is earned and
// queues it in PlayerProfile.queuePostAchievements, where the post popup
// (PostAchievementManager) offers it for posting. An id is the setting
// "applicationId" followed by a suffix (".firstday", ".coopman", ...), the
// same ids the store service registers.
#include <string>

namespace Brindle {

class AchievementChecker {
public:
    static constexpr const char* kApplicationIdSetting = "applicationId";

    // The setting "applicationId" followed by the suffix.
    static std::string Id(const std::string& suffix);

    // Queues the achievement unless it is already queued or posted
    // (PlayerProfile.achievements); a new one saves the records at once and
    // refreshes the HUD's badge when a HUD is on screen. percent is not used.
    static void AchievementUnlock(const std::string& id, int percent = 100);

    // ".friendly" once every villager has been met (after each talk).
    static void NpcFirstMeet();
    // ".lovelyneighbor" once every villager has more than 24 friendship points (after each gift).
    static void NpcMaxRelation();
    // ".firstdecorate" when exactly 4 of the farm's decorations are left for
    // sale in the tool shop, ".fulldecorate" when none is (after each tool-shop
    // purchase).
    static void CheckDecoration();
};

}  // namespace Brindle
