#pragma once
// Sharing to the player's social feed, and the achievements the player
// already holds (PlayerProfile.achievements). This file holds the achievement
// operations: recording an achievement and posting its share entry
// (ShareConfig) with a verdict for the post popup (PostAchievementManager).
// The feed post of an entry, ShareManager.Post, is reached through its hook.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/Hook.h"

namespace Brindle {

// The social network's answer to a feed share: an error text ("" when none)
// and the raw result text (which holds "cancelled" when the player closed the
// network's dialog).
struct ShareResult {
    std::string error;
    std::string rawResult;
};
using ShareCallback = std::function<void(const ShareResult&)>;
// Placeholder and value pairs replaced in an entry's description ("[score]").
using ShareReplacements = std::vector<std::pair<std::string, std::string>>;

class ShareManager {
public:
    // ---- calls into features that have not landed (engine/core/Hook.h) ----
    struct Hooks {
        // Posts the share entry id to the player's feed (data: replacements or
        // none) and hands the network's answer to callback.
        static inline engine::Hook<void(const std::string& id, const ShareReplacements* data, ShareCallback callback)>
            ShareManager_Post{"ShareManager.Post"};
    };

    // The verdict awaited by the achievement post in progress (the latest post's).
    static inline std::function<void(bool)> postAchievementCallback;

    // Records the achievement (UnlockAchievement) and posts its share entry;
    // callback gets true for a post that went through, false for a failed or
    // cancelled one. Every post answers: an achievement without a share entry,
    // or a build without a feed post, answers false at once. percent is not used.
    static void PostAchievement(const std::string& id, float percent, std::function<void(bool)> callback);
    // The network's answer turned into the verdict: false with an error or
    // with "cancelled" in the raw result.
    static void PostAchievementCallback(const ShareResult& result);
    // Whether the id is in PlayerProfile.achievements.
    static bool isAchievementUnlocked(const std::string& id);
    // Adds the id to PlayerProfile.achievements once and saves; nothing (and no
    // save) when it is there already.
    static void UnlockAchievement(const std::string& id);

private:
    static inline const engine::ClassState resetState{"ShareManager", postAchievementCallback};
};

}  // namespace Brindle
