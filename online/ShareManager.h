#pragma once
// Telling the social networks about the game, and the achievements the player
// already holds (PlayerProfile.achievements): posts of the design table's
// share entries (ShareConfig) to the player's own feed, the short-message
// network's share page with the recommendation, the maker's pages on both
// networks, and the achievement operations with a verdict for the post popup
// (PostAchievementManager).
//
// The addresses are settings: "shareTwitterUrl" (the share page; its query key
// is "text"), "shareFacebookPageUrl" (the maker's redirect page) and
// "shareTwitterPageUrl" (the maker's account page). The object lives for the
// whole run (the boot scene holds it); every operation is class-wide.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/ServiceConfigs.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "online/Agents.h"

namespace Brindle {

using ShareCallback = std::function<void(const ShareResult&)>;
// Placeholder and value pairs replaced in an entry's description ("[score]").
using ShareReplacements = std::vector<std::pair<std::string, std::string>>;

class ShareManager : public engine::Behaviour {
public:
    static constexpr const char* kTwitterShareSetting = "shareTwitterUrl";
    static constexpr const char* kFacebookPageSetting = "shareFacebookPageUrl";
    static constexpr const char* kTwitterPageSetting = "shareTwitterPageUrl";

    static ShareManager* Instance() { return instance; }

    // ---- links and feed posts ----
    // The first entry of ShareConfig with that ID; nullptr when none.
    static const ShareObject* GetShareObject(const std::string& id);
    // The post an entry makes: its fields, each missing one from "default", and
    // every placeholder of the table replaced in the description, pair by pair.
    static FeedPost PostOf(const ShareObject& entry, const ShareReplacements* data);
    // Posts the entry to the player's feed; without such an entry nothing
    // happens. The callback (when given) gets the network's answer.
    static void Post(const std::string& id, const ShareReplacements* data = nullptr, ShareCallback callback = nullptr);
    static void PostRecommend() { Post("recommend"); }
    // Posts the entry "score" with "[score]" of its description replaced by the score.
    static void PostScore(int score);
    // Where a score report would go; there is none, so it does nothing.
    static void ReportScore(int score);
    // Opens the share page with the escaped description of "recommend".
    static void TwitRecommend();
    static void OpenFacebookURL();
    static void OpenTwitterURL();

    // ---- achievements ----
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

    void Start() override;
    void OnDestroy() override;

private:
    static inline ShareManager* instance = nullptr;
    static inline const engine::ClassState resetState{"ShareManager", postAchievementCallback};
};

}  // namespace Brindle
