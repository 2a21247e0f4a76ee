/*
 * Runs a gem shop screen: fills its pack rows, slides the shop in and out, and shows loading and
 * result panels. Panels are hidden by moving them to kParked, not by deactivating them, so
 * position is also what the queries read. Store outcomes arrive through the methods registered in
 * Awake; each sets a key and text with showResultKey, then calls ShowResult, which replaces the
 * loading panel and starts a timer. Update ends both timers and turns clip progress into the
 * shop's position.
 */
#include "events/AvatarIAPInterfaceManager.h"

#include <cmath>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "events/IAPInterfaceManager.h"
#include "events/PurchaseGrants.h"

namespace Brindle {

REGISTER_COMPONENT(AvatarIAPButtonInfoScript)
REGISTER_COMPONENT(AvatarIAPInterfaceManager)

namespace {
// Also sets x to 0, so a panel moved with this loses any horizontal offset. A reference without a
// RectTransform is skipped.
void setY(const engine::ObjectRef& ref, const engine::GameObject* owner, float y) {
    if (auto* r = engine::RectTransform::Of(ref.Resolve(owner))) r->anchoredPosition = {0.0f, y};
}
// The one unit of tolerance absorbs float error; a missing panel counts as not shown.
bool at0(const engine::ObjectRef& ref, const engine::GameObject* owner) {
    auto* r = engine::RectTransform::Of(ref.Resolve(owner));
    return r && std::abs(r->anchoredPosition.y) < 1.0f;
}
// An elastic ease: overshoots and settles.
float elastic(float t) {
    // The ends are pinned because the decaying sine never quite reaches 1. In between, t = 0.075
    // gives exactly 1, and t = 0.15 gives 2^-1.5 * 1 + 1, about 1.35, the overshoot.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * (2.0f * 3.14159265f) / 0.3f) + 1.0f;
}
constexpr float kClipLength = 0.6f;
}  // namespace

void AvatarIAPButtonInfoScript::SetData(const IAPItemHD& item) {
    data = item;
    if (auto* t = amountText.Get<engine::Text>(gameObject)) t->text = std::to_string(item.Gem);
    if (auto* t = costText.Get<engine::Text>(gameObject)) t->text = item.Price;
}

// Registered methods take no arguments, so the lambdas read the product or failure reason from
// IAPButton's statics when called, not when registered.
void AvatarIAPInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("PurchaseSucceeded", [this] { PurchaseSucceeded(engine::store::IAPButton::product); });
    RegisterMethod("PurchaseFailed", [this] { PurchaseFailed(engine::store::ReasonName(engine::store::IAPButton::reason)); });
    RegisterMethod("RestoreSucceeded", [this] { RestoreSucceeded(); });
    RegisterMethod("RestoreFailed", [this] { RestoreFailed(); });
    RegisterMethod("ShowLoadingPanel", [this] { ShowLoadingPanel(); });
    RegisterMethod("OpenWithAnimation", [this] { OpenWithAnimation(); });
    RegisterMethod("CloseWithAnimation", [this] { CloseWithAnimation(); });
}

void AvatarIAPInterfaceManager::OnDestroy() {
    // If another shop has woken since, instance points to that one and must survive this
    // destruction.
    if (instance == this) instance = nullptr;
}

void AvatarIAPInterfaceManager::Start() {
    if (auto* r = engine::RectTransform::Of(group_android.Resolve(gameObject))) r->anchoredPosition.y = kParked;
    if (auto* r = engine::RectTransform::Of(group_iOS.Resolve(gameObject))) r->anchoredPosition.y = 0.0f;
    const IAPConfigHD* packs = DataManager::iapConfig;
    // Pack numbers start at 1: row 0 shows pack 1. Without a config or a matching pack, the row
    // keeps the texts it already has.
    for (size_t i = 0; i < btList.size(); ++i)
        if (auto* row = btList[i].Get<AvatarIAPButtonInfoScript>(gameObject))
            if (const IAPItemHD* item = packs ? packs->GemPack(static_cast<int>(i) + 1) : nullptr) row->SetData(*item);
}

// Creates the component and its two clips on first use, keeping any clip already there. Until then
// anim_ is null and Update leaves the shop's position alone.
engine::Animation* AvatarIAPInterfaceManager::anim() {
    if (!anim_) {
        anim_ = gameObject->GetComponent<engine::Animation>();
        if (!anim_) anim_ = gameObject->AddComponent<engine::Animation>();
        if (!anim_->GetState(moveInId)) anim_->AddClip(moveInId, kClipLength);
        if (!anim_->GetState(moveOutId)) anim_->AddClip(moveOutId, kClipLength);
    }
    return anim_;
}

void AvatarIAPInterfaceManager::OpenWithAnimation() {
    if (auto* s = anim()->GetState(moveInId)) s->speed = kClipSpeed;
    anim()->Play(moveInId);
}

void AvatarIAPInterfaceManager::CloseWithAnimation() {
    if (auto* s = anim()->GetState(moveOutId)) s->speed = kClipSpeed;
    anim()->Play(moveOutId);
}

// The shop's own place under its canvas.
static float& placeY(engine::GameObject* o) { return engine::RectTransform::Of(o)->anchoredPosition.y; }

// Open and Close jump straight to the end position, with no clip. They need a RectTransform on
// this object, as placeY dereferences it unchecked.
void AvatarIAPInterfaceManager::Open() { placeY(gameObject) = 0.0f; }
void AvatarIAPInterfaceManager::Close() { placeY(gameObject) = kParked; }

// Success is shown only after Credit returns true. Every failure returns through PurchaseFailed,
// which shows its own result, so one purchase raises resultCount once.
void AvatarIAPInterfaceManager::PurchaseSucceeded(const std::string& id) {
    if (PurchaseGrants::IsRemoveAd(id)) {
        if (!PurchaseGrants::Credit(id, 0)) return PurchaseFailed("the grant could not be saved");
        showResultKey("PurchaseRemoveAd", TextManager::GetText("PurchaseRemoveAd"));
    } else {
        // Checked before the index lookup, so an unknown id never reaches the gem calculation.
        // GetItemIndex counts from 0 and GemsOf takes the number from 1, hence the + 1.
        if (!PurchaseGrants::PackOf(id)) return PurchaseFailed("not a product of this game: " + id);
        const int gems = PurchaseGrants::GemsOf(IAPInterfaceManager::GetItemIndex(id) + 1, 1.0);
        if (!PurchaseGrants::Credit(id, gems)) return PurchaseFailed("the grant could not be saved");
        showResultKey("PurchaseGem", TextManager::Replace(TextManager::GetText("PurchaseGem"), "[Gem]", std::to_string(gems)));
    }
    ShowResult();
}

void AvatarIAPInterfaceManager::PurchaseFailed(const std::string& error) {
    // The log keeps the raw error; the player sees the wording FailureText makes of it.
    engine::Log::Info("AvatarIAPInterfaceManager.PurchaseFailed: " + error);
    showResultKey("Purchasefailed", PurchaseGrants::FailureText(error));
    ShowResult();
}

// Only reports the outcome; nothing is credited here.
void AvatarIAPInterfaceManager::RestoreSucceeded() {
    showResultKey("RestoreSucceeded", TextManager::GetText("RestoreSucceeded"));
    ShowResult();
}

void AvatarIAPInterfaceManager::RestoreFailed() {
    showResultKey("RestoreFailed", TextManager::GetText("RestoreFailed"));
    ShowResult();
}

// The key is kept beside the text so that Describe can name the message whatever its wording.
void AvatarIAPInterfaceManager::showResultKey(const std::string& key, const std::string& text) {
    resultKey = key;
    if (auto* t = resultText.Get<engine::Text>(gameObject)) t->text = text;
}

void AvatarIAPInterfaceManager::ShowResult() {
    ++resultCount;
    setY(loadingPanelRectTrf, gameObject, kParked);
    // Cancels the loading time limit along with the panel. A second result while one is showing
    // restarts yieldTime, so it gets its full display time.
    startLoadingYield = false;
    setY(resultPanelRectTrf, gameObject, 0.0f);
    yieldTime = static_cast<float>(engine::Time::unscaledTime);
    startYield = true;
}

void AvatarIAPInterfaceManager::CloseLoadingPanel() {
    setY(loadingPanelRectTrf, gameObject, kParked);
    startLoadingYield = false;
}

// The time limet set here closes the panel if no result comes; a later result is still shown.
void AvatarIAPInterfaceManager::ShowLoadingPanel() {
    setY(loadingPanelRectTrf, gameObject, 0.0f);
    yieldLoadingTime = static_cast<float>(engine::Time::unscaledTime);
    startLoadingYield = true;
}

void AvatarIAPInterfaceManager::GetPointSucceeded(int point) {
    if (auto* t = labelPointText.Get<engine::Text>(gameObject)) t->text = std::to_string(point);
}

void AvatarIAPInterfaceManager::Update() {
    const float now = static_cast<float>(engine::Time::unscaledTime);
    if (startYield && now - yieldTime > IAPInterfaceManager::kResultSeconds) {
        setY(resultPanelRectTrf, gameObject, kParked);
        startYield = false;
    }
    if (startLoadingYield && now - yieldLoadingTime > IAPInterfaceManager::kLoadingLimitSeconds) CloseLoadingPanel();
    // The clips carry no poses: the shop's place follows how far they have got.
    if (!anim_) return;
    // Move-in runs from kParked to 0 and move-out from 0 to kParked. At an eased value of 1.35,
    // move-in stands at -0.35 * kParked, past its resting place. If both states have progress,
    // move-out is written last and wins.
    for (const auto& [id, in] : {std::pair{moveInId, true}, std::pair{moveOutId, false}}) {
        engine::AnimationState* s = anim_->GetState(id);
        // Skips a clip that has not played or has already been settled, which leaves the position
        // free for Open and Close.
        if (!s || (!s->enabled && s->time <= 0.0f)) continue;
        const float t = elastic(s->normalizedTime());
        placeY(gameObject) = in ? kParked * (1.0f - t) : kParked * t;
        // The final position was written just above; zeroing the time makes the next frame skip
        // this clip.
        if (!s->enabled) s->time = 0.0f;  // ended: settled for good
    }
}

bool AvatarIAPInterfaceManager::IsOpen() const {
    return gameObject->activeInHierarchy() && std::abs(placeY(gameObject)) < 1.0f;
}
bool AvatarIAPInterfaceManager::ResultShown() const { return at0(resultPanelRectTrf, gameObject); }
std::string AvatarIAPInterfaceManager::ResultText() const {
    auto* t = resultText.Get<engine::Text>(gameObject);
    return t ? t->text : "";
}

// Reports what is on screen, reading prices and amounts from the labels rather than the config. A
// label or button that is missing gives an empty string.
engine::Json AvatarIAPInterfaceManager::Describe() const {
    engine::Json packs = engine::Json::array();
    for (const auto& ref : btList)
        if (auto* row = ref.Get<AvatarIAPButtonInfoScript>(gameObject)) {
            auto* cost = row->costText.Get<engine::Text>(row->gameObject);
            auto* amount = row->amountText.Get<engine::Text>(row->gameObject);
            auto* button = row->gameObject->GetComponent<engine::store::IAPButton>();
            packs.push_back({{"product", button ? button->ProductId() : ""},
                             {"price", cost ? cost->text : ""},
                             {"gem", amount ? amount->text : ""},
                             {"old", nullptr},
                             {"badge", nullptr}});
        }
    return {{"event", false},
            {"eventText", nullptr},
            {"packs", packs},
            {"loading", at0(loadingPanelRectTrf, gameObject)},
            {"result", ResultShown() && !resultKey.empty() ? engine::Json{{"key", resultKey}, {"text", ResultText()}}
                                                           : engine::Json()}};
}

bool AvatarIAPInterfaceManager::OpenShop() {
    if (!instance) {
        engine::GameObject* shop = engine::Instantiate(kTemplate);
        // The new shop sets instance in its Awake, so a null here means there is nothing to open.
        // Later calls reuse the same shop.
        if (!shop || !instance) return false;
    }
    instance->OpenWithAnimation();
    return true;
}

}  // namespace Brindle
