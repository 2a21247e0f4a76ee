/*
 * Runs the popup that offers queued achievements for posting, one at a time. The HUD's panel steps
 * for PostAchievement call Show and Hide, and the popup's own closing goes back through the HUD so
 * that both agree on what is open. Show fills the popup from the front of the profile's queue;
 * Post sends that id, and PostCallback takes it off the queue, then either pays and opens the
 * money panel or hands over to CancelThisPost. The queue lives in the player profile, so each path
 * that changes it saves the profile afterwards.
 */
#include "village/PostAchievementManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "data/TextManager.h"
#include "shell/MoneyManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "online/ShareManager.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

namespace {

std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    // The search resumes behind the inserted value, so a value that holds the mark itself can't
    // loop forever: in "You got [money]" the mark sits at 8, 1000 goes in and the search goes on
    // at 12.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

std::vector<std::string>* queue() {
    PlayerProfile* p = DataManager::Player();
    return p ? &p->queuePostAchievements : nullptr;
}

bool queueEmpty() {
    const auto* q = queue();
    // No profile counts as an empty queue, so this one check is enough before front() is taken.
    return !q || q->empty();
}

void showPopup(GameInterfaceManager& hud) {
    PostAchievementManager* popup = PostAchievementManager::Instance();
    // Nothing to offer: the HUD's own opening is undone, so the button changes nothing.
    if (!popup || queueEmpty()) {
        hud.ShowDefaultInterface();
        return;
    }
    popup->Show();
}

void hidePopup(GameInterfaceManager&) {
    if (PostAchievementManager* popup = PostAchievementManager::Instance()) popup->Hide();
}

}  // namespace

static const engine::FillHook openStep(GameInterfaceManager::Step("PostAchievement", PanelOp::Open), showPopup);
static const engine::FillHook reshowStep(GameInterfaceManager::Step("PostAchievement", PanelOp::Reshow),
                                         [](GameInterfaceManager&) {
                                             // Unlike the open step, a re-show with an empty queue
                                             // leaves the HUD as it is, because Show just returns.
                                             if (auto* popup = PostAchievementManager::Instance()) popup->Show();
                                         });
static const engine::FillHook closeStep(GameInterfaceManager::Step("PostAchievement", PanelOp::Close), hidePopup);
static const engine::FillHook moveOutStep(GameInterfaceManager::Step("PostAchievement", PanelOp::MoveOut), hidePopup);

void PostAchievementManager::Awake() {
    instance = this;
    RegisterMethod("ClosePanel", [this] { ClosePanel(); });
    RegisterMethod("Post", [this] { Post(); });
    RegisterMethod("CloseFinishedPanel", [this] { CloseFinishedPanel(); });
    RegisterMethod("CancelThisPost", [this] { CancelThisPost(); });
    RegisterMethod("CancelAll", [this] { CancelAll(); });
}

void PostAchievementManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PostAchievementManager::setY(const engine::ObjectRef& ref, float y) {
    if (auto* r = ref.Get<engine::RectTransform>(gameObject)) r->anchoredPosition.y = y;
}

void PostAchievementManager::setText(const engine::ObjectRef& ref, const std::string& text) {
    if (auto* t = ref.Get<engine::Text>(gameObject)) t->text = text;
}

bool PostAchievementManager::isShown(const engine::ObjectRef& part) const {
    auto* r = part.Get<engine::RectTransform>(gameObject);
    return r && r->anchoredPosition.y == kShown;
}

void PostAchievementManager::closeThroughHud() {
    // The HUD's close step runs Hide. Hide itself must not call this method, or the two would call
    // each other without end.
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->ClosePanel("PostAchievement");
    else Hide();
}

void PostAchievementManager::Show() {
    if (queueEmpty()) return;
    setY(panelObj, kShown);
    SetInfo();
}

void PostAchievementManager::SetInfo() {
    if (queueEmpty()) return;
    // A copy, since the id is still needed after removeCurrent has erased it from the queue.
    currentID = queue()->front();
    std::string caption;
    if (const ShareConfig* shares = DataManager::shareConfig) {
        const ShareObject* entry = shares->Find(currentID);
        const ShareObject* fallback = shares->Find("default");
        // An entry with an empty caption borrows the default's when there is one; an id without an
        // entry leaves the caption empty.
        if (entry) caption = !entry->Caption.empty() || !fallback ? entry->Caption : fallback->Caption;
    }
    setText(topicLB, TextManager::GetText("Congratulations"));
    setText(detailLB, replaced(TextManager::GetText("ShareAchievementDetail"), "[id]", caption));
}

void PostAchievementManager::Hide() {
    // The money panel is left alone: PostCallback hides the popup just before it opens that panel.
    setY(panelObj, kParked);
    setY(loadingObj, kParked);
}

void PostAchievementManager::ClosePanel() { closeThroughHud(); }

void PostAchievementManager::Post() {
    if (posting_ || currentID.empty()) return;
    // Set before the call: an answer given from inside it would clear the flag first and then
    // leave it stuck on true.
    posting_ = true;
    setY(loadingObj, kShown);
    // The lambda looks the popup up again instead of capturing this, so an answer that comes after
    // the popup is destroyed touches no dead object.
    ShareManager::PostAchievement(currentID, 100.0f, [](bool ok) {
        if (PostAchievementManager* popup = Instance()) popup->PostCallback(ok);
    });
}

void PostAchievementManager::removeCurrent() {
    // Takes out each copy of the id, so A, B, A becomes B and the same achievement is not offered
    // again.
    if (auto* q = queue()) q->erase(std::remove(q->begin(), q->end(), currentID), q->end());
}

void PostAchievementManager::PostCallback(bool successed) {
    posting_ = false;
    setY(loadingObj, kParked);
    removeCurrent();
    if (!successed) {
        CancelThisPost();
        return;
    }
    MoneyManager::AddMoney(kReward, true);
    Hide();
    OpenFinishedPanel();
    // Saved after the removal and the payment, so one save holds both.
    DataManager::SaveProfile();
}

void PostAchievementManager::OpenFinishedPanel() {
    // The base amount, also when the coin booster multiplied the payment.
    setText(finishDetailLB, replaced(TextManager::GetText("godGotMoney"), "[money]", std::to_string(kReward)));
    setY(finishedObj, kShown);
}

void PostAchievementManager::CloseFinishedPanel() {
    if (auto* source = audioSource.Get<engine::AudioSource>(gameObject))
        if (!source->isPlaying()) SoundManager::Play(source, collectSound);
    setY(finishedObj, kParked);
    if (queueEmpty()) closeThroughHud();
    else Show();
}

void PostAchievementManager::CancelThisPost() {
    if (!currentID.empty()) {
        if (PlayerProfile* p = DataManager::Player())
            if (std::find(p->achievements.begin(), p->achievements.end(), currentID) == p->achievements.end())
                p->achievements.push_back(currentID);
        removeCurrent();
    }
    DataManager::SaveProfile();
    if (queueEmpty()) {
        currentID.clear();
        closeThroughHud();
    } else {
        // The popup is still up, after a skip as after a failed post, so new texts are enough:
        // with A and B queued, A is recorded and B appears.
        SetInfo();
    }
}

void PostAchievementManager::CancelAll() {
    if (auto* q = queue()) q->clear();
    currentID.clear();
    DataManager::SaveProfile();
    closeThroughHud();
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::PostAchievementManager, "PostAchievementManager")
