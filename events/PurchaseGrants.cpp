#include "events/PurchaseGrants.h"

#include <cmath>

#include "data/DataManager.h"
#include "engine/base/Numbers.h"
#include "engine/base/Log.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"

namespace Brindle {

using engine::Json;
using engine::PlayerPrefs;
namespace store = engine::store;

namespace {
Json grantedList() {
    std::optional<Json> j = engine::ParseJson(PlayerPrefs::GetString(PurchaseGrants::kGrantedKey, "[]"));
    return j && j->is_array() ? *j : Json::array();
}
}  // namespace

void PurchaseGrants::Install() {
    store::Store::processor = Check;
    store::Store::isGranted = IsGranted;
    store::Store::grantWithoutButton = [](const store::PurchaseInfo& p) {
        Credit(p.productId, IsRemoveAd(p.productId) ? 0 : GemsOf(PackOf(p.productId), 1.0));
    };
    store::Store::FetchPending();
}

int PurchaseGrants::PackOf(const std::string& productId) {
    const std::string app = engine::Settings::Get("applicationId");
    for (int i = 1; i <= 6; ++i)
        if (productId == app + ".gem" + std::to_string(i)) return i;
    return 0;
}

bool PurchaseGrants::IsRemoveAd(const std::string& productId) {
    return productId == engine::Settings::Get("applicationId") + ".removead";
}

int PurchaseGrants::GemsOf(int pack, double multiplier) {
    const IAPItemHD* row = DataManager::iapConfig ? DataManager::iapConfig->GemPack(pack) : nullptr;
    if (!row || !std::isfinite(multiplier) || multiplier < 0) return 0;
    return engine::FloorToInt(multiplier * row->Gem + 0.001);
}

store::Verdict PurchaseGrants::Check(const store::Receipt& receipt, const store::PurchaseInfo& purchase) {
    if (!store::Store::Verify(receipt, engine::Settings::Get(kPublicKeySetting))) return store::Verdict::Invalid;
    if (!store::Store::Find(purchase.productId) || (!PackOf(purchase.productId) && !IsRemoveAd(purchase.productId)))
        return store::Verdict::Invalid;
    return IsGranted(purchase.transactionId) ? store::Verdict::Duplicate : store::Verdict::Grant;
}

bool PurchaseGrants::IsGranted(const std::string& transaction) {
    for (const auto& g : grantedList())
        if (g.is_object() && g.value("transaction", "") == transaction) return true;
    return false;
}

std::vector<PurchaseGrants::Granted> PurchaseGrants::All() {
    std::vector<Granted> out;
    for (const auto& g : grantedList())
        if (g.is_object())
            out.push_back({g.value("transaction", ""), g.value("product", ""), g.value("diamonds", 0)});
    return out;
}

bool PurchaseGrants::Credit(const std::string& productId, int diamonds) {
    ProfileSlot* slot = DataManager::Slot();
    const store::PurchaseInfo* receipt = store::Store::Current();
    if (receipt && IsGranted(receipt->transactionId)) return true;  // the shop and the fallback never both grant
    const bool removeAd = IsRemoveAd(productId);
    if (!removeAd && !slot) return false;
    const int before = slot ? slot->Diamond : 0;
    PlayerPrefs::Transaction t;
    if (removeAd) {
        PlayerPrefs::SetInt("RemoveAd", 1);
    } else {
        slot->Diamond = engine::SaturatingCast<int>(static_cast<double>(slot->Diamond) + diamonds);
    }
    if (receipt) {
        Json list = grantedList();
        list.push_back({{"transaction", receipt->transactionId}, {"product", productId}, {"diamonds", removeAd ? 0 : diamonds}});
        PlayerPrefs::SetString(kGrantedKey, engine::DumpJson(list));
    }
    DataManager::SaveProfile();
    if (!t.Commit()) {
        if (slot) slot->Diamond = before;
        engine::Log::Error("PurchaseGrants: the grant could not be saved; the purchase comes again");
        return false;
    }
    if (receipt) store::Store::Acknowledge(receipt->transactionId);
    return true;
}

}  // namespace Brindle
