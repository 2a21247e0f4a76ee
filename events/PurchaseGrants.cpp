/*
 * Checks each store receipt, decides whether its purchase may be paid out, and credits the
 * diamonds or the ad-free flag together with a record of the transaction. Install hooks Check and
 * IsGranted into the store, which calls back with receipts; Credit later does the paying and asks
 * the store for the receipt in progress. The record Credit writes is what IsGranted reads, so a
 * transaction delivered again is recognised. Older records sit in one JSON list, newer ones under
 * a key each, and both are consulted.
 */
#include "events/PurchaseGrants.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Numbers.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"

namespace Brindle {

using engine::Json;
using engine::PlayerPrefs;
namespace store = engine::store;

namespace {
// The earlier grants' list as last read, read again only when its text changed.
std::string listedText;
Json listed = Json::array();
const engine::ClassState resetListed("PurchaseGrants", listedText, listed);

// Text that does not parse, or is not an array, counts as an empty list. The reference points at
// the shared cache, so a later call that finds changed text replaces what it refers to.
const Json& earlierGrants() {
    std::string now = PlayerPrefs::GetString(PurchaseGrants::kGrantedKey, "[]");
    if (now != listedText) {
        std::optional<Json> j = engine::ParseJson(now);
        listed = j && j->is_array() ? std::move(*j) : Json::array();
        listedText = std::move(now);
    }
    return listed;
}
}  // namespace

// The hooks are set before FetchPending, so purchases it brings in already meet the checks. The
// fallback grant uses a multiplier of 1.0, the plain pack without any bonus.
void PurchaseGrants::Install() {
    store::Store::processor = Check;
    store::Store::isGranted = IsGranted;
    store::Store::grantWithoutButton = [](const store::PurchaseInfo& p) {
        Credit(p.productId, IsRemoveAd(p.productId) ? 0 : GemsOf(PackOf(p.productId), 1.0));
    };
    store::Store::FetchPending();
}

std::string PurchaseGrants::FailureText(const std::string& reasonName) {
    std::string text = TextManager::GetText("Purchasefailed");
    const std::string why = "Purchasefailed_" + reasonName;
    if (TextManager::HasKey(why)) text += "\n" + TextManager::GetText(why);
    return text;
}

// Only an exact match counts: the application id followed by ".gem3" gives 3, while ".gem7" or
// another application's id gives 0.
int PurchaseGrants::PackOf(const std::string& productId) {
    const std::string app = engine::Settings::Get("applicationId");
    for (int i = 1; i <= 6; ++i)
        if (productId == app + ".gem" + std::to_string(i)) return i;
    return 0;
}

bool PurchaseGrants::IsRemoveAd(const std::string& productId) {
    return productId == engine::Settings::Get("applicationId") + ".removead";
}

// A missing pack row, or a negative or non-finite multiplier, yields 0 diamonds. The small
// addition offsets binary rounding: 1.15 x 100 comes out just under 115 and would otherwise be cut
// to 114.
int PurchaseGrants::GemsOf(int pack, double multiplier) {
    const IAPItemHD* row = DataManager::iapConfig ? DataManager::iapConfig->GemPack(pack) : nullptr;
    if (!row || !std::isfinite(multiplier) || multiplier < 0) return 0;
    return engine::FloorToInt(multiplier * row->Gem + 0.001);
}

// The signature comes first, since the other fields mean nothing until it holds. A product must be
// both in the store's catalogue and known here as a pack or the ad-free item. Another account's
// purchase is reported as Foreign even if its transaction was already granted.
store::Verdict PurchaseGrants::Check(const store::Receipt& receipt, const store::PurchaseInfo& purchase) {
    if (!store::Store::Verify(receipt, engine::Settings::Get(kPublicKeySetting))) return store::Verdict::Invalid;
    if (!store::Store::Find(purchase.productId) || (!PackOf(purchase.productId) && !IsRemoveAd(purchase.productId)))
        return store::Verdict::Invalid;
    if (purchase.account != store::Store::Account()) return store::Verdict::Foreign;
    return IsGranted(purchase.transactionId) ? store::Verdict::Duplicate : store::Verdict::Grant;
}

// The direct key lookup comes first; the older list is walked only when that misses.
bool PurchaseGrants::IsGranted(const std::string& transaction) {
    if (PlayerPrefs::HasKey(kGrantedPrefix + transaction)) return true;
    for (const auto& g : earlierGrants())
        if (g.is_object() && g.value("transaction", "") == transaction) return true;
    return false;
}

// The older list comes first in its stored order, then the keyed grants sorted by their number.
// The prefix ends in a dot, so the counter and the old list's key do not match it.
std::vector<PurchaseGrants::Granted> PurchaseGrants::All() {
    std::vector<Granted> out;
    for (const auto& g : earlierGrants())
        if (g.is_object()) out.push_back({g.value("transaction", ""), g.value("product", ""), g.value("diamonds", 0)});
    std::vector<std::pair<int, Granted>> kept;
    const std::string prefix = kGrantedPrefix;
    for (const auto& key : PlayerPrefs::Keys()) {
        if (key.rfind(prefix, 0) != 0) continue;
        const Json g = engine::ParseJson(PlayerPrefs::GetString(key)).value_or(Json::object());
        if (!g.is_object()) continue;
        kept.push_back({g.value("n", 0), {key.substr(prefix.size()), g.value("product", ""), g.value("diamonds", 0)}});
    }
    // Preference keys carry no grant order, hence the sort; the stable form keeps entries with
    // equal numbers in the order they were read.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [n, g] : kept) out.push_back(std::move(g));
    return out;
}

bool PurchaseGrants::Credit(const std::string& productId, int diamonds) {
    ProfileSlot* slot = DataManager::Slot();
    const store::PurchaseInfo* receipt = store::Store::Current();
    // True here means the purchase is settled, not that diamonds were added by this call.
    if (receipt && IsGranted(receipt->transactionId)) return true;  // the shop and the fallback never both grant
    const bool removeAd = IsRemoveAd(productId);
    if (!removeAd && !slot) return false;
    const int before = slot ? slot->Diamond : 0;
    PlayerPrefs::Transaction t;
    if (removeAd) {
        PlayerPrefs::SetInt("RemoveAd", 1);
    } else {
        // The sum is made in double and then clamped, so a huge balance stops at the int limit
        // instead of overflowing.
        slot->Diamond = engine::SaturatingCast<int>(static_cast<double>(slot->Diamond) + diamonds);
    }
    if (receipt) {
        // Numbered, so that the list reads oldest first.
        const int n = PlayerPrefs::GetInt(kGrantedCount, 0) + 1;
        PlayerPrefs::SetInt(kGrantedCount, n);
        PlayerPrefs::SetString(kGrantedPrefix + receipt->transactionId,
                               engine::DumpJson(Json{{"product", productId}, {"diamonds", removeAd ? 0 : diamonds}, {"n", n}}));
    }
    DataManager::SaveProfile();
    // The in-memory balance is put back on failure, so the player does not hold diamonds that no
    // save records.
    if (!t.Commit()) {
        if (slot) slot->Diamond = before;
        engine::Log::Error("PurchaseGrants: the grant could not be saved; the purchase comes again");
        return false;
    }
    return true;
}

}  // namespace Brindle
