#pragma once
// Telling the social networks about the game: posts of the design table's
// share entries to the player's own feed, the short-message network's share
// page with the recommendation, and the maker's pages on both networks. The
// addresses are settings: "shareTwitterUrl" (the share page; its query key is
// "text"), "shareFacebookPageUrl" (the maker's redirect page) and
// "shareTwitterPageUrl" (the maker's account page).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/ServiceConfigs.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "online/Agents.h"

namespace Brindle {

class ShareManager : public engine::Behaviour {
public:
    using Replacements = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kTwitterShareSetting = "shareTwitterUrl";
    static constexpr const char* kFacebookPageSetting = "shareFacebookPageUrl";
    static constexpr const char* kTwitterPageSetting = "shareTwitterPageUrl";

    static ShareManager* Instance() { return instance; }

    // The first entry of ShareConfig with that ID; nullptr when none.
    static const ShareObject* GetShareObject(const std::string& id);
    // The post an entry makes: its fields, each missing one from "default", and
    // every placeholder of the table replaced in the description, pair by pair.
    static FeedPost PostOf(const ShareObject& entry, const Replacements* data);
    // Posts the entry to the player's feed; without such an entry nothing
    // happens. The callback (when given) gets the network's answer.
    static void Post(const std::string& id, const Replacements* data = nullptr,
                     std::function<void(const FeedShareResult&)> callback = nullptr);
    static void PostRecommend() { Post("recommend"); }
    // Opens the share page with the escaped description of "recommend".
    static void TwitRecommend();
    static void OpenFacebookURL();
    static void OpenTwitterURL();

    void Start() override;
    void OnDestroy() override;

private:
    static inline ShareManager* instance = nullptr;
};

}  // namespace Brindle
