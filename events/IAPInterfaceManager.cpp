/*
 * Runs the gem shop's purchases and its timed panels. Awake exposes the operations by name; Start
 * writes the plain prices and gem amounts and begins the remote fetch, whose completion may
 * rewrite the labels with the event multipliers kept in gemEvents. A purchase goes from
 * PurchaseSucceeded to ProcessOrder, which credits it through PurchaseGrants and ends, as failures
 * and restores do, in ShowResult. Panels are shown and hidden by their anchored y, and Update
 * parks them again by the unscaled clock.
 */
#include "events/IAPInterfaceManager.h"

#include <algorithm>
#include <cstdio>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/store/Store.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "events/PurchaseGrants.h"
#include "online/RemoteConfig.h"

namespace Brindle {

REGISTER_COMPONENT(IAPInterfaceManager)

using engine::Json;

namespace {
// The anchored y of a hidden panel; a shown one sits at 0. The objects stay active, so hiding
// touches nothing but the position.
constexpr float kParked = 10000.0f;

void setY(const engine::ObjectRef& ref, const engine::GameObject* owner, float y) {
    if (auto* r = engine::RectTransform::Of(ref.Resolve(owner))) r->anchoredPosition.y = y;
}
bool shownAt0(const engine::ObjectRef& ref, const engine::GameObject* owner) {
    auto* r = engine::RectTransform::Of(ref.Resolve(owner));
    return r && r->anchoredPosition.y < 1.0f;
}
void setText(const engine::ObjectRef& ref, const engine::GameObject* owner, const std::string& text) {
    if (auto* t = ref.Get<engine::Text>(owner)) t->text = text;
}
// Null past the end, so a layout list shorter than labelPrice, whose length drives the loops, is
// tolerated.
engine::GameObject* at(const std::vector<engine::ObjectRef>& list, size_t i, const engine::GameObject* owner) {
    return i < list.size() ? list[i].Resolve(owner) : nullptr;
}
}  // namespace

// %.7g drops trailing zeros: 150 * 1.5 reads "225" and 15 * 1.5 reads "22.5". From 10000000 up it
// changes to exponent form, "1e+07".
std::string IAPInterfaceManager::General(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

// The result is the key into nameToSprDict, so it has to match a name in multiplySpriteList. A
// whole multiplier has no dot to lose: 2 gives "2x".
std::string IAPInterfaceManager::BadgeName(float multiplier) {
    std::string name = General(multiplier) + "x";
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    return name;
}

// Turns a product id into a zero-based pack index: the application id followed by ".gem3" gives 2.
// An unknown id gives 0 as well, so callers must rule those out first.
int IAPInterfaceManager::GetItemIndex(const std::string& id) {
    const std::string app = engine::Settings::Get("applicationId");
    for (int i = 1; i <= 6; ++i)
        if (id == app + ".gem" + std::to_string(i)) return i - 1;
    return 0;
}

// The store events pass no arguments, so the purchase handlers read the product and the reason
// from IAPButton's static members at the moment they run.
void IAPInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("PurchaseSucceeded", [this] { PurchaseSucceeded(engine::store::IAPButton::product); });
    RegisterMethod("PurchaseFailed", [this] {
        engine::Log::Info("IAPInterfaceManager: purchase failed: " +
                          engine::store::ReasonName(engine::store::IAPButton::reason));
        PurchaseFailed(engine::store::ReasonName(engine::store::IAPButton::reason));
    });
    RegisterMethod("RestoreSucceeded", [this] { RestoreSucceeded(); });
    RegisterMethod("RestoreFailed", [this] { RestoreFailed(); });
    RegisterMethod("ShowLoadingPanel", [this] { ShowLoadingPanel(); });
    RegisterMethod("CloseLoadingPanel", [this] { CloseLoadingPanel(); });
}

void IAPInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void IAPInterfaceManager::Start() {
    instance = this;
    // Filled before FetchData runs, because FetchComplete looks the badge sprites up in this map.
    for (const auto& name : multiplySpriteList) nameToSprDict[name] = engine::Sprites::Get(name);
    const IAPConfigHD* packs = DataManager::iapConfig;
    for (size_t i = 0; i < labelPrice.size(); ++i) {
        // Pack rows are numbered from 1, the label lists from 0. A pack without a row keeps the
        // texts the layout gave it.
        const IAPItemHD* row = packs ? packs->GemPack(static_cast<int>(i) + 1) : nullptr;
        if (!row) continue;
        setText(labelPrice[i], gameObject, row->Price);
        if (i < labelGem.size()) setText(labelGem[i], gameObject, std::to_string(row->Gem));
    }
    setY(group_iOS, gameObject, 0.0f);
    Json defaults = {{"inapp_event", false}, {"inapp_event_text", ""}};
    for (int i = 1; i <= 6; ++i) defaults["gem" + std::to_string(i)] = 1;
    RemoteConfig::SetDefaults(defaults);
    FetchData();
}

void IAPInterfaceManager::FetchData() { StartCoroutine(fetch(), "FetchData"); }

// The task stays in a local so that its result can still be read after the wait.
engine::Routine IAPInterfaceManager::fetch() {
    engine::Task<bool> task = RemoteConfig::Fetch(0.0);
    co_await task;
    FetchComplete(task.get());
}

void IAPInterfaceManager::FetchComplete(bool succeeded) {
    // Set before the early returns, so it turns true even when the fetch failed or no event is on.
    fetchDone = true;
    if (!succeeded || !RemoteConfig::LastFetchSucceeded()) return;
    RemoteConfig::Activate();
    inappEvent = RemoteConfig::GetBool("inapp_event");
    if (!inappEvent) return;
    // Multipliers are pushed in pack order and read by index, so leftovers of an earlier fetch
    // would go on answering for their packs.
    gemEvents.clear();
    const IAPConfigHD* packs = DataManager::iapConfig;
    for (size_t i = 0; i < labelPrice.size(); ++i) {
        const float multiplier = static_cast<float>(RemoteConfig::GetDouble("gem" + std::to_string(i + 1)));
        // Pushed before the row check, so that gemEvents[i] still belongs to pack i + 1 when a row
        // is missing.
        gemEvents.push_back(multiplier);
        const IAPItemHD* row = packs ? packs->GemPack(static_cast<int>(i) + 1) : nullptr;
        if (!row) continue;
        setText(labelPrice[i], gameObject, row->Price);
        engine::GameObject* old = at(inAppOldValueTextList, i, gameObject);
        engine::GameObject* badge = at(inAppMultiplyImgList, i, gameObject);
        if (old)
            if (auto* t = old->GetComponent<engine::Text>()) t->text = std::to_string(row->Gem);
        // A multiplier of 1 or less hides the old amount and the badge, though the amount below is
        // still written.
        const bool raised = multiplier > 1.0f;
        if (old) old->SetActive(raised);
        if (badge) {
            badge->SetActive(raised);
            if (raised) {
                auto it = nameToSprDict.find(BadgeName(multiplier));
                if (it != nameToSprDict.end())
                    if (auto* img = badge->GetComponent<engine::Image>()) img->sprite = it->second;
            }
        }
        // Not rounded: 25 gems at 1.5 read "37.5". The gems credited are computed apart from this
        // label, by GemsOf, as a whole number.
        if (i < labelGem.size()) setText(labelGem[i], gameObject, General(multiplier * static_cast<float>(row->Gem)));
        setY(group_iOS, gameObject, 0.0f);
    }
    setText(inAppCountDownText, gameObject, RemoteConfig::GetString("inapp_event_text"));
    if (auto* banner = panelInAppEvent.Resolve(gameObject)) banner->SetActive(true);
}

void IAPInterfaceManager::PurchaseSucceeded(const std::string& productId) {
    if (!productId.empty()) ProcessOrder(productId);
}

// The success text is set once Credit has returned true. A refused order returns through
// PurchaseFailed, which shows its own result, so one order leads to one ShowResult.
void IAPInterfaceManager::ProcessOrder(const std::string& id) {
    if (PurchaseGrants::IsRemoveAd(id)) {
        if (!PurchaseGrants::Credit(id, 0)) return PurchaseFailed("the grant could not be saved");
        showResultKey("PurchaseRemoveAd", TextManager::GetText("PurchaseRemoveAd"));
    } else {
        // Must come before GetItemIndex, whose 0 for an unknown id would otherwise pay out the
        // first pack.
        if (!PurchaseGrants::PackOf(id)) return PurchaseFailed("not a product of this game: " + id);
        const int i = GetItemIndex(id);
        // The size check covers a pack that got no multiplier; it pays its plain amount. With
        // gemEvents {1, 1.5}, index 1 takes 1.5 and GemsOf is asked for pack 2.
        const double multiplier = inappEvent && static_cast<size_t>(i) < gemEvents.size() ? gemEvents[i] : 1.0;
        const int gems = PurchaseGrants::GemsOf(i + 1, multiplier);
        if (!PurchaseGrants::Credit(id, gems)) return PurchaseFailed("the grant could not be saved");
        showResultKey("PurchaseGem", TextManager::Replace(TextManager::GetText("PurchaseGem"), "[Gem]", std::to_string(gems)));
    }
    ShowResult();
}

// The raw reason goes to the log, while the player sees the wording FailureText makes of it.
void IAPInterfaceManager::PurchaseFailed(const std::string& error) {
    engine::Log::Info("IAPInterfaceManager.PurchaseFailed: " + error);
    showResultKey("Purchasefailed", PurchaseGrants::FailureText(error));
    ShowResult();
}

void IAPInterfaceManager::RestoreSucceeded() {
    showResultKey("RestoreSucceeded", TextManager::GetText("RestoreSucceeded"));
    ShowResult();
}

void IAPInterfaceManager::RestoreFailed() {
    showResultKey("RestoreFailed", TextManager::GetText("RestoreFailed"));
    ShowResult();
}

void IAPInterfaceManager::showResultKey(const std::string& key, const std::string& text) {
    resultKey = key;
    setText(purchaseResult, gameObject, text);
}

// A result that arrives while another is up replaces it and gets a full period of its own. The
// loading timer is stopped as well, since the answer has come.
void IAPInterfaceManager::ShowResult() {
    ++resultCount;
    setY(panelLoading, gameObject, kParked);
    setY(panelIconLoading, gameObject, kParked);
    startLoadingYield = false;
    setY(panelResult, gameObject, 0.0f);
    yieldTime = static_cast<float>(engine::Time::unscaledTime);
    startYield = true;
}

void IAPInterfaceManager::CloseLoadingPanel() {
    setY(panelLoading, gameObject, kParked);
    setY(panelIconLoading, gameObject, kParked);
    startLoadingYield = false;
}

void IAPInterfaceManager::ShowLoadingPanel() {
    setY(panelLoading, gameObject, 0.0f);
    setY(panelIconLoading, gameObject, 0.0f);
    yieldLoadingTime = static_cast<float>(engine::Time::unscaledTime);
    // A second press while the panels are up restarts their time limit.
    startLoadingYield = true;
}

void IAPInterfaceManager::Update() {
    // Unscaled, because a scaled clock stands still with the game's time and the panels would then
    // not time out.
    const float now = static_cast<float>(engine::Time::unscaledTime);
    if (startYield && now - yieldTime > kResultSeconds) {
        setY(panelResult, gameObject, kParked);
        startYield = false;
    }
    // Only the panels go: a late answer is still granted.
    if (startLoadingYield && now - yieldLoadingTime > kLoadingLimitSeconds) CloseLoadingPanel();
}

bool IAPInterfaceManager::LoadingShown() const { return shownAt0(panelLoading, gameObject); }
bool IAPInterfaceManager::ResultShown() const { return shownAt0(panelResult, gameObject); }

}  // namespace Brindle
