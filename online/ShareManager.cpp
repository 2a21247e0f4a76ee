/*
 * Builds feed posts from the share table, sends them through Social, and records achievements in
 * the player's profile. Post looks up an entry, PostOf fills its gaps and placeholders, and the
 * callback receives the network's result. PostAchievement adds a stored callback to that path,
 * which PostAchievementCallback takes out and calls with a plain true or false. The share page and
 * the two network pages skip the feed and open an address from the settings.
 */
#include "online/ShareManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "online/Social.h"

namespace Brindle {

REGISTER_COMPONENT(ShareManager)

void ShareManager::Start() {
    // The first component to start keeps the role; a later one, for instance from a reloaded
    // scene, switches itself off.
    if (instance && instance != this) {
        SetEnabled(false);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
}

void ShareManager::OnDestroy() {
    // A switched-off duplicate that is destroyed must not clear the pointer to the one in charge.
    if (instance == this) instance = nullptr;
}

const ShareObject* ShareManager::GetShareObject(const std::string& id) {
    return DataManager::shareConfig ? DataManager::shareConfig->Find(id) : nullptr;
}

FeedPost ShareManager::PostOf(const ShareObject& entry, const ShareReplacements* data) {
    const ShareObject* fallback = GetShareObject("default");
    // An entry with an empty Link takes the Link of "default"; if that is empty or missing too,
    // the field stays empty.
    auto field = [&](const std::string ShareObject::*member) {
        const std::string& own = entry.*member;
        return own.empty() && fallback ? fallback->*member : own;
    };
    FeedPost post;
    post.description = field(&ShareObject::Description);
    post.link = field(&ShareObject::Link);
    post.linkName = field(&ShareObject::Name);
    post.picture = field(&ShareObject::Picture);
    post.caption = field(&ShareObject::Caption);
    if (data)
        for (const auto& [placeholder, value] : *data) {
            // An empty placeholder matches at every position, so the loop below would not end.
            if (placeholder.empty()) continue;
            // The search resumes behind the inserted value, so a value that contains its own
            // placeholder is not replaced again. Later pairs do see text that earlier pairs put
            // in.
            for (size_t at = post.description.find(placeholder); at != std::string::npos;
                 at = post.description.find(placeholder, at + value.size()))
                post.description.replace(at, placeholder.size(), value);
        }
    return post;
}

void ShareManager::Post(const std::string& id, const ShareReplacements* data, ShareCallback callback) {
    const ShareObject* entry = GetShareObject(id);
    // The callback is not called on this path, which is why PostAchievement checks for the entry
    // itself.
    if (!entry) return;
    engine::Task<ShareResult> answer = Social::FeedShare(PostOf(*entry, data));
    if (!callback) return;
    // The answer arrives on the main loop.
    ThenTask<bool>(answer, [callback](ShareResult r) {
        callback(r);
        return true;
    });
}

void ShareManager::PostScore(int score) {
    const ShareReplacements table{{"[score]", std::to_string(score)}};
    // The local table has to live only for this call, since PostOf writes its values into the post
    // before Post returns.
    Post("score", &table);
}

void ShareManager::ReportScore(int /*score*/) {}

void ShareManager::TwitRecommend() {
    const ShareObject* entry = GetShareObject("recommend");
    const std::string base = engine::Settings::Get(kTwitterShareSetting);
    if (!entry || base.empty()) {
        engine::Log::Warning("ShareManager.TwitRecommend: no recommendation entry or no share page setting");
        return;
    }
    // A base that already has a query, such as "page?via=x", is continued with "&text="; a plain
    // "page" gets "?text=".
    engine::Application::OpenURL(base + (base.find('?') == std::string::npos ? "?" : "&") +
                                 "text=" + engine::net::Http::EscapeURL(entry->Description));
}

void ShareManager::OpenFacebookURL() {
    if (std::string url = engine::Settings::Get(kFacebookPageSetting); !url.empty()) engine::Application::OpenURL(url);
}

void ShareManager::OpenTwitterURL() {
    if (std::string url = engine::Settings::Get(kTwitterPageSetting); !url.empty()) engine::Application::OpenURL(url);
}

// ---- achievements ----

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
    // Stored before the entry check, because the failing path below also answers through
    // PostAchievementCallback. The achievement is recorded whatever becomes of the post.
    postAchievementCallback = std::move(callback);
    UnlockAchievement(id);
    // Without an entry nothing would be posted and no answer would come: the popup would wait for ever.
    if (!DataManager::shareConfig || !DataManager::shareConfig->Find(id)) {
        engine::Log::Warning("ShareManager: no share entry for " + id + "; the post fails");
        PostAchievementCallback({"no share entry", ""});
        return;
    }
    Post(id, nullptr, [](const ShareResult& result) { PostAchievementCallback(result); });
}

void ShareManager::PostAchievementCallback(const ShareResult& result) {
    // A cancelled post can arrive with an empty error, so the raw result is searched as well:
    // {"cancelled": true} gives false.
    const bool succeeded = result.error.empty() && result.rawResult.find("cancelled") == std::string::npos;
    // A verdict may start the next post, which keeps a callback of its own.
    auto callback = std::move(postAchievementCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    postAchievementCallback = nullptr;
    if (callback) callback(succeeded);
}

}  // namespace Brindle
