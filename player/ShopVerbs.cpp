// The verbs in front of a shop's keeper and a map notice: the keeper's
// greeting, whose close opens the shop (the bank's other text below fame 100),
// the order boards' first visits, and the unlock panel of a notice.
#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/AchievementChecker.h"
#include "village/NoticeWarpPoint.h"
#include "village/NpcDialogInterfaceManager.h"
#include "village/UnlockMapInterfaceManager.h"

namespace Brindle {

namespace {
constexpr int kBankFame = 100;
}  // namespace

void ActionController::OpenShop(const std::string& shopID) {
    const ProfileSlot* s = DataManager::Slot();
    const bool bankClosed = shopID == "BankShop" && (!s || s->Fame < kBankFame);
    const std::string text = TextManager::GetText(shopID + (bankClosed ? "_CannotUseDialog" : "_Dialog"));
    if (NpcDialogInterfaceManager* talk = NpcDialogInterfaceManager::Instance()) talk->ShowDialog(text, shopID);
    else engine::Log::Warning("OpenShop: this scene has no talk panel for " + shopID);
    // The boards' first visit counts only with a network: offline, the next online visit counts.
    auto firstOpen = [](const char* key, const char* suffix) {
        if (engine::PlayerPrefs::HasKey(key) || !engine::Device::IsReachable()) return;
        engine::PlayerPrefs::SetInt(key, 1);
        AchievementChecker::AchievementUnlock(AchievementChecker::Id(suffix));
    };
    if (shopID == "ShopCooperative") firstOpen("FirstOpenCoop", ".firstcoop");
    else if (shopID == "ShopFactory") firstOpen("FirstOpenFact", ".firstfactory");
}

void ActionController::OpenNoticeWarpPoint() {
    engine::GameObject* notice = engine::GameObject::Find(action);
    auto* point = notice ? notice->GetComponent<NoticeWarpPoint>() : nullptr;
    UnlockMapInterfaceManager* panel = UnlockMapInterfaceManager::Instance;
    if (!point || !panel) return;
    std::string id = action;
    const std::string mark = "NoticeUnlock";
    if (size_t at = id.find(mark); at != std::string::npos) id.erase(at, mark.size());
    const Features2Config* f2 = DataManager::features2Config;
    if (f2 && f2->HaveFeatures2ID(id)) panel->StartInterface(action, notice, point->effect);
    else panel->StartInterface(action, notice, point->effect, point->levelRequire);
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->OpenPanel("UnlockMap");
}

}  // namespace Brindle
