#include "online/ShareManager.h"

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
    if (instance && instance != this) {
        SetEnabled(false);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
}

void ShareManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const ShareObject* ShareManager::GetShareObject(const std::string& id) {
    const ShareConfig* config = DataManager::shareConfig;
    if (!config) return nullptr;
    for (const ShareObject& o : config->objects)
        if (o.ID == id) return &o;
    return nullptr;
}

FeedPost ShareManager::PostOf(const ShareObject& entry, const Replacements* data) {
    const ShareObject* fallback = GetShareObject("default");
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
            if (placeholder.empty()) continue;
            for (size_t at = post.description.find(placeholder); at != std::string::npos;
                 at = post.description.find(placeholder, at + value.size()))
                post.description.replace(at, placeholder.size(), value);
        }
    return post;
}

void ShareManager::Post(const std::string& id, const Replacements* data,
                        std::function<void(const FeedShareResult&)> callback) {
    const ShareObject* entry = GetShareObject(id);
    if (!entry) return;
    engine::Task<FeedShareResult> answer = Social::FeedShare(PostOf(*entry, data));
    if (!callback) return;
    // The answer arrives on the main loop.
    ThenTask<bool>(answer, [callback](FeedShareResult r) {
        callback(r);
        return true;
    });
}

void ShareManager::TwitRecommend() {
    const ShareObject* entry = GetShareObject("recommend");
    const std::string base = engine::Settings::Get(kTwitterShareSetting);
    if (!entry || base.empty()) {
        engine::Log::Warning("ShareManager.TwitRecommend: no recommendation entry or no share page setting");
        return;
    }
    engine::Application::OpenURL(base + (base.find('?') == std::string::npos ? "?" : "&") +
                                 "text=" + engine::net::Http::EscapeURL(entry->Description));
}

void ShareManager::OpenFacebookURL() {
    if (std::string url = engine::Settings::Get(kFacebookPageSetting); !url.empty()) engine::Application::OpenURL(url);
}

void ShareManager::OpenTwitterURL() {
    if (std::string url = engine::Settings::Get(kTwitterPageSetting); !url.empty()) engine::Application::OpenURL(url);
}

}  // namespace Brindle
