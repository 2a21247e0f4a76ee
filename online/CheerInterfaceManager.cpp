/*
 * Runs a popup whose mode string, set through SetMode, decides both what it shows and what its
 * buttons do. Review and Social put a fixed text into the message, while News hides the message
 * group and starts a coroutine that fetches a JSON item, fills the scene objects and leaves its
 * link in targetURL. The Click handlers close the popup; the Press handlers leave it open. Social
 * actions reach the game screen as method names sent to its components. While mode is still empty,
 * Yes merely closes the popup, because targetURL is empty too.
 */
#include "online/CheerInterfaceManager.h"

#include "data/TextManager.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "online/ServiceSettings.h"

namespace Brindle {

REGISTER_COMPONENT(CheerInterfaceManager)

namespace {
bool webAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

void CheerInterfaceManager::Awake() {
    RegisterMethod("ClickYes", [this] { ClickYes(); });
    RegisterMethod("ClickNo", [this] { ClickNo(); });
    RegisterMethod("PressYes", [this] { PressYes(); });
    RegisterMethod("PressNo", [this] { PressNo(); });
}

void CheerInterfaceManager::SetMode(const std::string& val) {
    if (auto* r = engine::RectTransform::Of(gameObject)) r->anchoredPosition.y = 0.0f;
    mode = val;
    // Cleared before the fetch starts, so that code polling the flag does not take an earlier
    // answer for this one.
    newsAnswered = false;
    if (mode != "News") {
        if (auto* g = imgGroup.Resolve(gameObject)) g->SetActive(false);
        const std::string key = "Cheer_" + mode;
        if (auto* t = msgText.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(key);
        return;
    }
    // Stays hidden until a usable item arrives, so a failed fetch never shows this group with its
    // old text.
    if (auto* g = cheerGroup.Resolve(gameObject)) g->SetActive(false);
    StartCoroutine(GetNews(), "GetNews");
}

engine::Routine CheerInterfaceManager::GetNews() {
    const std::string base = ServiceSettings::Text("news", "url");
    const std::string app = ServiceSettings::Text("news", "appId");
    if (base.empty()) {
        newsAnswered = true;
        co_return;
    }
    const engine::Task<engine::net::HttpResponse> asked = engine::net::Http::Get(
        base + (base.find('?') == std::string::npos ? "?" : "&") + "app_id=" + engine::net::Http::EscapeURL(app), 10.0f);
    engine::net::HttpResponse r = co_await asked;
    auto j = r.ok ? engine::ParseJson(r.body) : std::nullopt;
    // An object with a "code" member counts as no news. The flag is set on this path as well, or
    // whoever waits for it would wait forever.
    if (!j || !j->is_object() || j->contains("code")) {
        newsAnswered = true;
        co_return;
    }
    // A missing or non-text member gives "", so a badly typed item does not throw here.
    auto textOf = [&](const char* key) {
        auto it = j->find(key);
        return it != j->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // Switches both groups on; the branches below then hide what this item does not use.
    for (auto* child : transform().children()) child->gameObject->SetActive(true);
    targetURL = textOf("url");
    if (j->contains("image")) {
        if (auto* m = msgText.Resolve(gameObject)) m->SetActive(false);
        imageURL = textOf("image");
        if (auto* t = imageText.Get<engine::Text>(gameObject)) t->text = textOf("message");
        // Set before the picture is fetched, so the text does not wait for it. If the picture
        // fails, the item stays up with the sprite it had.
        newsAnswered = true;
        if (!webAddress(imageURL)) co_return;
        const engine::Task<engine::net::HttpResponse> picture = engine::net::Http::Get(imageURL, 10.0f);
        engine::net::HttpResponse p = co_await picture;
        if (!p.ok) co_return;
        auto texture = engine::Texture2D::FromEncoded(p.body, "NewsPicture");
        if (auto* img = image.Get<engine::Image>(gameObject); img && texture->loaded())
            img->sprite = engine::Sprite::Create(
                texture, {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                {0.0f, 0.0f});
    } else {
        if (auto* g = imgGroup.Resolve(gameObject)) g->SetActive(false);
        if (auto* t = msgText.Get<engine::Text>(gameObject)) t->text = textOf("message");
        newsAnswered = true;
    }
}

void CheerInterfaceManager::remove() { engine::World::Get().Destroy(gameObject); }

// Stops at the first component that accepts the name. A missing screen and a screen where nobody
// accepts it end in the same log line.
void CheerInterfaceManager::askGameScreen(const std::string& operation) {
    engine::GameObject* screen = engine::GameObject::Find(kGameScreen);
    if (screen)
        for (auto* b : screen->GetComponents<engine::Behaviour>())
            if (b->SendMessage(operation)) return;
    engine::Log::Info(std::string("CheerInterfaceManager: nothing here answers ") + operation);
}

void CheerInterfaceManager::ClickYes() {
    // Copied first, because remove() destroys the object that owns these members.
    const std::string m = mode, url = targetURL;
    if (m == "Review") {
        engine::PlayerPrefs::SetInt("GameReviewed", 1);
        remove();
        if (std::string page = engine::Settings::Get(kReviewPageSetting); !page.empty())
            engine::Application::OpenURL(page);
    } else if (m == "Social") {
        remove();
        askGameScreen("OpenSocial");
    } else {
        remove();
        // Only a web address leaves the game.
        if (webAddress(url)) engine::Application::OpenURL(url);
        else if (!url.empty()) engine::Log::Warning("CheerInterfaceManager: the news link is not a web address; not opened");
    }
}

void CheerInterfaceManager::ClickNo() { remove(); }

void CheerInterfaceManager::PressYes() {
    if (mode == "Social") askGameScreen("ActionButtonSocial");
}

void CheerInterfaceManager::PressNo() {
    if (mode == "Social") askGameScreen("ActionButtonSocial");
}

}  // namespace Brindle
