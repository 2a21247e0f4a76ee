/*
 * Answers two cross-promotion questions from a shared list of app ids, and reads another user's
 * player record from the cloud. GetAllowedApp fills the list, GetAppScopedId searches it, and both
 * reward checks rest on that search, so they come out negative until a usable answer has arrived.
 * The wizard check then asks the partner's service in a background routine and reports through a
 * callback. LoadOtherProfile shares none of this state.
 */
#include "online/CustomManager.h"

#include "engine/base/Log.h"
#include "engine/core/BackgroundRoutines.h"
#include "engine/io/JsonText.h"
#include "engine/net/Http.h"
#include "online/ServiceSettings.h"
#include "online/SocialNetClient.h"
#include "online/Agents.h"
#include "online/Cloud.h"
#include "online/DatabaseReference.h"

namespace Brindle {

void CustomManager::GetAllowedApp() {
    SocialNetClient::Installed()->API("/me/ids_for_business", "GET", engine::Json::object(), [](const NetResult& r) {
        if (!r.error.empty() || r.cancelled) {
            engine::Log::Info("CustomManager.GetAllowedApp: the network did not answer; the list stays");
            return;
        }
        auto j = engine::ParseJson(r.rawResult);
        if (!j || !j->is_object() || !j->contains("data") || !(*j)["data"].is_array()) return;
        allowedApps = (*j)["data"];
    });
}

std::optional<std::string> CustomManager::GetAppScopedId(const std::string& appId) {
    if (!allowedApps || !allowedApps->is_array()) return std::nullopt;
    for (const engine::Json& entry : *allowedApps) {
        if (!entry.is_object() || !entry.contains("app") || !entry["app"].is_object()) continue;
        const engine::Json& app = entry["app"];
        // An id may come as text or as a number: dump() turns 123 into "123", so both forms
        // compare with appId alike.
        const std::string id = !app.contains("id") ? ""
                               : app["id"].is_string() ? app["id"].get<std::string>()
                                                       : app["id"].dump();
        // The second test keeps an app without an id, read as "" above, from matching an empty
        // appId.
        if (id != appId || !app.contains("id")) continue;
        // The first entry for the app settles the search; later ones are not tried.
        if (!entry.contains("id")) return std::nullopt;
        return entry["id"].is_string() ? entry["id"].get<std::string>() : entry["id"].dump();
    }
    return std::nullopt;
}

bool CustomManager::ShouldUpgradeFactory() {
    const std::string second = ServiceSettings::Text("partner", "secondAppId");
    return !second.empty() && GetAppScopedId(second).has_value();
}

void CustomManager::ShouldUnlockWizard(WizardUnlockHadle callback) {
    const std::string partner = ServiceSettings::Text("partner", "appId");
    std::optional<std::string> id = partner.empty() ? std::nullopt : GetAppScopedId(partner);
    if (!id) {
        // This answer comes before the method returns, so a caller must be ready for the callback
        // at once.
        if (callback) callback(false);
        return;
    }
    engine::BackgroundRoutines::Start(CheckBlazewardData(*id, std::move(callback)), "CustomManager.CheckBlazewardData");
}

bool CustomManager::PartnerSaysYes(const std::string& body) {
    auto j = engine::ParseJson(body);
    // {"result":"yes"} passes; a result of "Yes" or true, or an added "code" member, does not.
    if (!j || !j->is_object() || j->contains("code")) return false;
    auto result = j->find("result");
    return result != j->end() && result->is_string() && result->get<std::string>() == "yes";
}

engine::Routine CustomManager::CheckBlazewardData(std::string id, WizardUnlockHadle callback) {
    // Called back once, also when the routine is stopped before the answer.
    struct Once {
        WizardUnlockHadle cb;
        void operator()(bool v) {
            // A moved-from std::function may still hold its target, so cb is cleared by hand, and
            // before c runs: a nested call or the destructor then finds nothing to call.
            if (auto c = std::move(cb)) {
                cb = nullptr;
                c(v);
            }
        }
        ~Once() { (*this)(false); }
    } once{std::move(callback)};
    std::string base = ServiceSettings::Text("partner", "url");
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Leaving here still answers: the destructor of once calls back with false.
    if (base.empty()) co_return;
    const engine::Task<engine::net::HttpResponse> asked =
        engine::net::Http::Get(base + "/unlockwizard/?uid=" + engine::net::Http::EscapeURL(id), 10.0f);
    engine::net::HttpResponse r = co_await asked;
    once(r.ok && PartnerSaysYes(r.body));
}

engine::Task<OtherProfileResult> CustomManager::LoadOtherProfile(const std::string& cloudId, int index) {
    OtherProfileResult none;
    none.index = index;
    none.cloudId = cloudId;
    if (cloudId.empty()) return ReadyTask(none);
    std::shared_ptr<DatabaseReference> db = Cloud::Db();
    if (!db) {
        engine::Log::Info("CustomManager.LoadOtherProfile: no cloud database; nothing was read");
        return ReadyTask(none);
    }
    // GetValue splits its path at "/", so without this test the id "a/b" would reach the node b
    // under a instead of failing.
    if (!IsDatabaseKey(cloudId)) {
        engine::Log::Warning("CustomManager.LoadOtherProfile: the cloud id is not a database key; nothing was read");
        return ReadyTask(none);
    }
    return ThenTask<OtherProfileResult>(db->GetValue("Save/" + cloudId), [none](const DataSnapshot& read) {
        OtherProfileResult result = none;
        if (!read.ok) {
            engine::Log::Info("CustomManager.LoadOtherProfile: the cloud save could not be read: " + read.error);
            return result;
        }
        if (read.HasChildren()) {
            auto player = std::make_shared<PlayerProfile>();
            const auto member = read.value.find("PlayerProfile");
            // The save may hold the record as JSON text or as an object; both become text for
            // TryInit.
            const std::string text = member == read.value.end()  ? ""
                                     : member->is_string()       ? member->get<std::string>()
                                                                 : member->dump();
            std::string error;
            if (!player->TryInit(text, TextForm::JsonOnly, &error)) {
                engine::Log::Info("CustomManager.LoadOtherProfile: the cloud player record is unreadable: " + error);
                return result;
            }
            result.player = std::move(player);
        }
        // A node without children also ends here: success with a null player means no save, while
        // a failed read leaves success false.
        result.success = true;
        return result;
    });
}

}  // namespace Brindle
