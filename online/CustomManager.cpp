#include "online/CustomManager.h"

#include "engine/base/Log.h"
#include "online/Agents.h"
#include "online/Cloud.h"
#include "online/DatabaseReference.h"

namespace Brindle {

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
        result.success = true;
        return result;
    });
}

}  // namespace Brindle
