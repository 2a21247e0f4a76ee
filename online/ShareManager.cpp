#include "online/ShareManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/base/Log.h"

namespace Brindle {

bool ShareManager::isAchievementUnlocked(const std::string& id) {
    const PlayerProfile* player = DataManager::Player();
    return player && std::find(player->achievements.begin(), player->achievements.end(), id) !=
                         player->achievements.end();
}

void ShareManager::UnlockAchievement(const std::string& id) {
    PlayerProfile* player = DataManager::Player();
    if (!player || isAchievementUnlocked(id)) return;
    player->achievements.push_back(id);
    DataManager::SaveProfile();
}

void ShareManager::PostAchievement(const std::string& id, float /*percent*/, std::function<void(bool)> callback) {
    postAchievementCallback = std::move(callback);
    UnlockAchievement(id);
    // Without an entry nothing would be posted and no answer would come: the popup would wait for ever.
    if (!DataManager::shareConfig || !DataManager::shareConfig->Find(id)) {
        engine::Log::Warning("ShareManager: no share entry for " + id + "; the post fails");
        PostAchievementCallback({"no share entry", ""});
        return;
    }
    if (!Hooks::ShareManager_Post.Filled()) {
        PostAchievementCallback({"not available", ""});
        return;
    }
    Hooks::ShareManager_Post(id, nullptr, [](const ShareResult& result) { PostAchievementCallback(result); });
}

void ShareManager::PostAchievementCallback(const ShareResult& result) {
    const bool succeeded = result.error.empty() && result.rawResult.find("cancelled") == std::string::npos;
    // A verdict may start the next post, which keeps a callback of its own.
    auto callback = std::move(postAchievementCallback);
    postAchievementCallback = nullptr;
    if (callback) callback(succeeded);
}

}  // namespace Brindle
