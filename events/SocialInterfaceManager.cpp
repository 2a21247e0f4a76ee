/*
 * Runs the social screen: sign-in, paged friend and inbox lists, gifts, letters, and saving or
 * loading the profile through the cloud. Calls run as coroutines that await an answer and act on
 * it; for sign-in, gifts and the cloud profile, a named timer frees the screen if the answer is
 * slow. Three pieces of state tie the parts together: isLoading turns away new gifts and Back
 * while something is under way, page names what is open so that Back can undo it, and slides_
 * counts running transitions. Sign-in must finish before the side buttons and the friend list
 * appear.
 */
#include "events/SocialInterfaceManager.h"

#include <algorithm>
#include <cstdio>

#include "data/DataManager.h"
#include "data/Local.h"
#include "data/ObjectLibrary.h"
#include "data/TextManager.h"
#include "shell/MoneyManager.h"
#include "economy/ShopNameManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "events/LetterManager.h"
#include "online/Cloud.h"
#include "online/CustomManager.h"
#include "events/InboxInfoScript.h"
#include "events/SendGiftInfoScript.h"
#include "online/ShareManager.h"
#include "online/Social.h"
#include "shell/AchievementChecker.h"
#include "village/GameUnlockSystem.h"

namespace Brindle {

REGISTER_COMPONENT(SocialInterfaceManager)

using engine::Routine;
using engine::Task;

namespace {
// Counts a call out while the routine holding it runs.
struct CallOut {
    // Shared, so the count is still there for the destructor if the routine's frame outlives the
    // component. Living in that frame, the object gives its count back on each way out, early
    // co_return included.
    std::shared_ptr<int> n;
    explicit CallOut(std::shared_ptr<int> c) : n(std::move(c)) { ++*n; }
    ~CallOut() { --*n; }
};

// Accepts one or two digits whose value lies within 1 to kMaxGiftAmount: "", "0", "-1", "3x" and
// "100" are refused, and "07" reads as 7. The length and digit tests come first, so stoi gets
// nothing that could throw or overflow. A range refusal has already written out, so callers must
// go by the result.
bool wholeAmount(const std::string& s, int& out) {
    if (s.empty() || s.size() > 2 || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    out = std::stoi(s);
    return out >= 1 && out <= SocialInterfaceManager::kMaxGiftAmount;
}
}  // namespace

// ---------------- set-up ----------------

void SocialInterfaceManager::Awake() {
    instance = this;
    // Pairs each button name with its handler. The names are lookup keys, so a spelling such as
    // HideConfimCloudButton has to stay as it is wherever it is referred to.
    const std::pair<const char*, void (SocialInterfaceManager::*)()> buttons[] = {
        {"LoginFacebook", &SocialInterfaceManager::LoginFacebook},
        {"CancelLogin", &SocialInterfaceManager::CancelLogin},
        {"CheckInternetConnect", &SocialInterfaceManager::CheckInternetConnect},
        {"TabSendGift", &SocialInterfaceManager::TabSendGift},
        {"TabInvite", &SocialInterfaceManager::TabInvite},
        {"NextPageSendGift", &SocialInterfaceManager::NextPageSendGift},
        {"PreviousPageSendGift", &SocialInterfaceManager::PreviousPageSendGift},
        {"NextPageInbox", &SocialInterfaceManager::NextPageInbox},
        {"PreviousPageInbox", &SocialInterfaceManager::PreviousPageInbox},
        {"OpenInboxButton", &SocialInterfaceManager::OpenInboxButton},
        {"GetGift", &SocialInterfaceManager::GetGift},
        {"BackButtonButton", &SocialInterfaceManager::BackButtonButton},
        {"OpenShareButton", &SocialInterfaceManager::OpenShareButton},
        {"OpenWizardInboxButton", &SocialInterfaceManager::OpenWizardInboxButton},
        {"OpenPeteInboxButton", &SocialInterfaceManager::OpenPeteInboxButton},
        {"ShowLoadCloudButton", &SocialInterfaceManager::ShowLoadCloudButton},
        {"ShowSaveCloudButton", &SocialInterfaceManager::ShowSaveCloudButton},
        {"ConfirmCloud", &SocialInterfaceManager::ConfirmCloud},
        {"HideConfimCloudButton", &SocialInterfaceManager::HideConfimCloudButton},
        {"LikeFacebookPage", &SocialInterfaceManager::LikeFacebookPage},
        {"ShareFacebook", &SocialInterfaceManager::ShareFacebook},
        {"FollowTwitter", &SocialInterfaceManager::FollowTwitter},
        {"TweetMessage", &SocialInterfaceManager::TweetMessage},
    };
    // The init-capture copies the member pointer into the lambda, because the table is gone once
    // Awake returns.
    for (const auto& [name, op] : buttons) RegisterMethod(name, [this, op = op] { (this->*op)(); });
}

void SocialInterfaceManager::OnDestroy() {
    // Cleared only while it still points here, so an older screen destroyed late does not wipe out
    // the one that replaced it.
    if (instance == this) instance = nullptr;
}

void SocialInterfaceManager::Start() {
    // The clock of play stands still here; the screen's own waits run.
    engine::Time::timeScale = 1.0f;
    // Nine crops of the catalogue and the gem, each drawn one time in ten.
    giftID = {"Corn", "Bean", "Pumpkin", "Cabbage", "Onion", "Eggplant", "Watermelon", "Tomato", "Carrot", "Diamond"};
    isConnectedInternet = engine::Device::IsReachable();
    collectRows();
    // A player who signed in before is signed in again without a tap, given a connection; offline,
    // neither panel is moved. Anyone else, also when there is no slot, gets the login button with
    // the gift panel parked out of view.
    const ProfileSlot* slot = DataManager::Slot();
    if (slot && slot->HaveLogin == "true") {
        if (isConnectedInternet) LoginFacebook();
    } else {
        setY(loginBT, 0);
        setY(sendGiftPanel, 10000);
    }
}

void SocialInterfaceManager::OnApplicationPause(bool paused) {
    // Lets a screen that started offline become usable after the player comes back to the app; the
    // flag is not turned off here.
    if (!paused && engine::Device::IsReachable()) isConnectedInternet = true;
}

void SocialInterfaceManager::CheckInternetConnect() {
    if (engine::Device::IsReachable()) isConnectedInternet = true;
}

// Gathers the row components in child order, so a row's index in the vector is its place on the
// page. Each vector is filled only while it is empty, so the page setters can call this on every
// redraw.
void SocialInterfaceManager::collectRows() {
    if (friendInfoList.empty())
        if (engine::GameObject* list = sendGiftScrollRect.Resolve(gameObject))
            for (auto* child : list->transform.children())
                if (auto* row = child->gameObject->GetComponent<SendGiftInfoScript>()) friendInfoList.push_back(row);
    if (inboxInfoList.empty())
        if (engine::GameObject* list = inboxScrollRect.Resolve(gameObject))
            for (auto* child : list->transform.children())
                if (auto* row = child->gameObject->GetComponent<InboxInfoScript>()) inboxInfoList.push_back(row);
}

// Panels are shown and hidden through their position: 0 brings one into view and 10000 moves it
// far off, while the object stays active. A reference that yields no RectTransform is skipped.
void SocialInterfaceManager::setY(const engine::ObjectRef& ref, float y) {
    if (auto* r = ref.Get<engine::RectTransform>(gameObject)) r->anchoredPosition.y = y;
}
void SocialInterfaceManager::setX(const engine::ObjectRef& ref, float x) {
    if (auto* r = ref.Get<engine::RectTransform>(gameObject)) r->anchoredPosition.x = x;
}
void SocialInterfaceManager::setActive(const engine::ObjectRef& ref, bool on) {
    if (auto* o = ref.Resolve(gameObject)) o->SetActive(on);
}
void SocialInterfaceManager::trigger(const engine::ObjectRef& ref, const char* name) {
    if (auto* a = ref.Get<engine::Animator>(gameObject)) a->SetTrigger(name);
}

// ---------------- sign-in ----------------

void SocialInterfaceManager::LoginFacebook() {
    if (!isConnectedInternet) return;
    // Clears the mark left by an earlier cancel or time-out; with it still set, LoginHandler would
    // drop this sign-in's answer.
    isCancelInvoke = false;
    isLoading = true;
    setY(loadingPanel, 0);
    setY(cancelPanel, 0);
    CancelInvoke("TimeOutLogin");
    Invoke("TimeOutLogin", kLoginTimeout, [this] { TimeOutLogin(); });
    StartCoroutine(loginRoutine(), "Login");
}

Routine SocialInterfaceManager::loginRoutine() {
    CallOut out(calls_);
    // The number taken here is this sign-in's ticket. A time-out, a cancel or a later sign-in
    // raises loginAttempt_, so ticket 1 no longer matches once the counter reads 2.
    const int attempt = ++loginAttempt_;
    const Task<bool> login = Social::Login();
    const bool ok = co_await login;
    // An abandoned sign-in's answer, or one overtaken by a later sign-in, is ignored.
    if (attempt != loginAttempt_) co_return;
    LoginHandler(ok);
}

void SocialInterfaceManager::LoginHandler(bool success) {
    if (isCancelInvoke) return;
    if (!success) {
        isLoading = false;
        CancelInvoke("TimeOutLogin");
        setY(loadingPanel, 10000);
        setY(cancelPanel, 10000);
        PopUpLogIn("FailedConnected");
        return;
    }
    // The login timer is left running on success: it goes on to cover the friend fetch, and
    // afterSignIn cancels it.
    engine::PlayerPrefs::SetInt("FacebookConnected", 1);
    if (ProfileSlot* slot = DataManager::Slot()) slot->HaveLogin = "true";
    AchievementChecker::AchievementUnlock(AchievementChecker::Id(".connected"), 100);
    DataManager::SaveProfile();
    CustomManager::GetAllowedApp();
    StartCoroutine(topFriendRoutine(), "TopFriends");
}

Routine SocialInterfaceManager::topFriendRoutine() {
    CallOut out(calls_);
    // Read without being raised, since the fetch belongs to the same sign-in and has to lapse with
    // it.
    const int attempt = loginAttempt_;
    const Task<bool> friends = Social::GetTopFriends(100);
    const bool ok = co_await friends;
    if (attempt != loginAttempt_ || isCancelInvoke) co_return;
    // A failed fetch goes on with an empty list rather than waiting for the time-out.
    if (!ok) Social::Info.topFriends.clear();
    TopFriendHandler();
}

void SocialInterfaceManager::TopFriendHandler() {
    // The inbox is fetched alongside, and the screen opens without waiting for its answer.
    StartCoroutine(inboxRoutine(), "Inbox");
    afterSignIn();
}

Routine SocialInterfaceManager::inboxRoutine() {
    CallOut out(calls_);
    const Task<bool> gifts = Social::GetGift();
    co_await gifts;
    // The page is redrawn only if the inbox is open by now; otherwise openInbox fills it on
    // opening.
    if (page == "inbox") SetInboxPage();
}

void SocialInterfaceManager::afterSignIn() {
    SetSendGiftPage();
    // Switched on first: a panel that is off takes no slide.
    for (const auto* ref : {&cloudPanel, &inboxBTPanel, &wizardBTPanel, &peteBTPanel, &shareBTObj}) setActive(*ref, true);
    MoveSideButtonIn();
    setY(loadingPanel, 10000);
    setY(cancelPanel, 10000);
    setY(loginBT, 10000);
    setY(sendGiftPanel, 0);
    isLoading = false;
    // Given no name, this also ends the login timer, which would otherwise still be pending.
    CancelInvoke();
    // The letters.
    if (GameUnlockSystem::GetAvailable("WizardUnlocked") == "true") currentWizardLetterId = "Wizard_Unlocked";
    else WizardUnlockHandle(false);
    if (GameUnlockSystem::GetAvailable("FactoryUnlocked") == "true") {
        currentPeteLetterId = "Pete_Unlocked";
    } else if (CustomManager::ShouldUpgradeFactory()) {
        // The first time the factory qualifies, the unlock is stored and saved, so later sign-ins
        // take the branch above and do not ask again.
        currentPeteLetterId = "Pete_Unlocked";
        GameUnlockSystem::SetAvailable("FactoryUnlocked", "true");
        DataManager::SaveProfile();
    } else {
        currentPeteLetterId = "Pete_Locked";
    }
    setActive(peteBTPanel, true);
}

// On success records the unlock and makes sure the wizard has an entry in npcData; on failure it
// only picks the locked letter. Both paths end by opening the screen as a finished sign-in does,
// so it works alone as well as from afterSignIn, where those steps are already done.
void SocialInterfaceManager::WizardUnlockHandle(bool succees) {
    if (succees) {
        GameUnlockSystem::SetAvailable("WizardUnlocked", "true");
        currentWizardLetterId = "Wizard_Unlocked";
        if (NpcProfile* npcs = DataManager::npcProfile) {
            const bool known = std::any_of(npcs->npcData.begin(), npcs->npcData.end(),
                                           [](const NpcData& n) { return n.id == WIZARDID; });
            // An existing entry is kept, so unlocking twice neither duplicates the wizard nor
            // resets his stored state.
            if (!known) npcs->npcData.emplace_back(WIZARDID, "false", "false", 0, "false", "");
        }
        DataManager::SaveProfile();
    } else {
        currentWizardLetterId = "Wizard_Locked";
    }
    isLoading = false;
    setY(loadingPanel, 10000);
    setY(cancelPanel, 10000);
    setY(loginBT, 10000);
    setY(sendGiftPanel, 0);
    for (const auto* ref : {&cloudPanel, &inboxBTPanel, &wizardBTPanel, &peteBTPanel, &shareBTObj}) setActive(*ref, true);
    CancelInvoke();
}

void SocialInterfaceManager::TimeOutLogin() {
    // Nothing to report once loading has ended.
    if (!isLoading) return;
    isCancelInvoke = true;
    // The flag shuts out an answer until the next sign-in clears it; the raised number goes on
    // shutting out the old answer after that.
    ++loginAttempt_;
    isLoading = false;
    setY(loadingPanel, 10000);
    setY(cancelPanel, 10000);
    PopUpLogIn("TimeOut");
}

void SocialInterfaceManager::CancelLogin() {
    CancelInvoke();
    isCancelInvoke = true;
    ++loginAttempt_;
    isLoading = false;
    setY(loadingPanel, 10000);
    setY(cancelPanel, 10000);
    PopUpLogIn("CancelLogin");
}

void SocialInterfaceManager::PopUpLogIn(const std::string& id) { StartCoroutine(popupRoutine(id), "Popup"); }

void SocialInterfaceManager::PopUpResultCloud(const std::string& id) { PopUpLogIn(id); }

Routine SocialInterfaceManager::popupRoutine(std::string id) {
    // Remembers which message is up, for the check after the wait. The id is a copy because the
    // routine outlives the caller's string.
    popupKey = id;
    if (auto* t = popUpLabel.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(id);
    setY(popupPanel, 0);
    co_await engine::WaitForSeconds(3.0f);
    // A later popup keeps its own three seconds.
    if (popupKey != id) co_return;
    setY(popupPanel, 10000);
    popupKey.clear();
}

// ---------------- lists ----------------

std::string SocialInterfaceManager::GetName(const std::string& aName, int length) {
    // Counted in characters, not bytes: Thai names are several bytes a letter.
    std::vector<size_t> starts;
    // In UTF-8 a byte that continues a character has the top bits 10, and any other byte starts
    // one, so starts ends up holding the offset of each character.
    for (size_t i = 0; i < aName.size(); ++i)
        if ((static_cast<unsigned char>(aName[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (static_cast<int>(starts.size()) <= length) return aName;
    // Two places are kept for the dots: with length 10, a name of 12 characters is cut to 8 plus
    // "..", while one of 10 is returned whole. With length 2 or less, a longer name leaves only
    // the dots.
    const int keep = std::max(0, length - 2);
    return aName.substr(0, static_cast<size_t>(keep) < starts.size() ? starts[keep] : aName.size()) + "..";
}

// Takes seconds: 125 gives "Wait 02:05". Hours are not split off, so 3725 gives "Wait 62:05".
std::string SocialInterfaceManager::WaitText(int delay) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Wait %02d:%02d", delay / 60, delay % 60);
    return buf;
}

// Zero-based index of the last page. Twice kRows entries give 2 - 1 = 1, one entry more gives 2,
// and an empty list gives 0 - 1 = -1, which is why the page setters clamp with max(0, ...) and
// placePaging tests for last <= 0.
int SocialInterfaceManager::LastPage(int size) { return size / kRows - (size % kRows == 0 ? 1 : 0); }

int SocialInterfaceManager::GetMaxPageSendGift() const { return LastPage(static_cast<int>(Social::Info.topFriends.size())); }
int SocialInterfaceManager::GetMaxPageInbox() const { return LastPage(static_cast<int>(Social::Info.gifts.size())); }

// Draws one page into the fixed rows, entry i going to row i % kRows. The page must already be
// clamped to the list, as both callers do.
template <class Row, class Entry>
static void fillPage(SocialInterfaceManager& s, const std::vector<Entry>& list, int page, std::vector<Row*>& rows,
                     engine::RectTransform* empty) {
    const int size = static_cast<int>(list.size());
    const int end = std::min(page * SocialInterfaceManager::kRows + SocialInterfaceManager::kRows, size);
    // Rows are blanked when the page is not full, so none keeps an entry from the page before; a
    // full page overwrites them. The size test also catches the empty list, where end is 0 and the
    // remainder alone would blank nothing.
    if (end % SocialInterfaceManager::kRows != 0 || size <= 9)
        for (Row* r : rows) r->InActive();
    if (size == 0) {
        if (empty) empty->anchoredPosition.y = -30;
    } else {
        if (empty) empty->anchoredPosition.y = 10000;
        for (int i = page * SocialInterfaceManager::kRows; i < end; ++i) {
            const size_t r = static_cast<size_t>(i % SocialInterfaceManager::kRows);
            // Entries beyond the rows found in the scene are skipped rather than written out of
            // bounds.
            if (r < rows.size()) rows[r]->SetData(list[static_cast<size_t>(i)]);
        }
    }
    (void)s;
}

void SocialInterfaceManager::SetSendGiftPage() {
    collectRows();
    // The list may have become shorter since the page was chosen, so the index is pulled back into
    // range before drawing.
    sendGiftPage = std::clamp(sendGiftPage, 0, std::max(0, GetMaxPageSendGift()));
    fillPage(*this, Social::Info.topFriends, sendGiftPage, friendInfoList, emptyFriend.Get<engine::RectTransform>(gameObject));
    if (auto* sr = sendGiftScrollRect.Get<engine::ScrollRect>(gameObject)) sr->SetVerticalNormalizedPosition(1.0f);
    SetNextAndPreviousSendGift();
}

void SocialInterfaceManager::SetInboxPage() {
    collectRows();
    inboxPage = std::clamp(inboxPage, 0, std::max(0, GetMaxPageInbox()));
    fillPage(*this, Social::Info.gifts, inboxPage, inboxInfoList, emptyInbox.Get<engine::RectTransform>(gameObject));
    if (auto* sr = inboxScrollRect.Get<engine::ScrollRect>(gameObject)) sr->SetVerticalNormalizedPosition(1.0f);
    SetNextAndPreviousInbox();
}

// Places the two arrows: -45 is in view, 10000 is out. With last = 2, page 0 shows next only, page
// 1 shows both and page 2 previous only; a single page or an empty list shows neither.
static void placePaging(engine::RectTransform* next, engine::RectTransform* previous, int page, int last) {
    auto y = [](engine::RectTransform* r, float v) {
        if (r) r->anchoredPosition.y = v;
    };
    if (last <= 0) {
        y(next, 10000);
        y(previous, 10000);
    } else if (page == 0) {
        y(next, -45);
        y(previous, 10000);
    } else {
        y(previous, -45);
        y(next, page < last ? -45 : 10000);
    }
}

void SocialInterfaceManager::SetNextAndPreviousSendGift() {
    placePaging(nextPageSendGift.Get<engine::RectTransform>(gameObject),
                previousPageSendGift.Get<engine::RectTransform>(gameObject), sendGiftPage, GetMaxPageSendGift());
}

void SocialInterfaceManager::SetNextAndPreviousInbox() {
    placePaging(nextPageInbox.Get<engine::RectTransform>(gameObject),
                previousPageInbox.Get<engine::RectTransform>(gameObject), inboxPage, GetMaxPageInbox());
}

void SocialInterfaceManager::NextPageSendGift() {
    if (sendGiftPage < GetMaxPageSendGift()) ++sendGiftPage;
    SetSendGiftPage();
}
void SocialInterfaceManager::PreviousPageSendGift() {
    if (sendGiftPage > 0) --sendGiftPage;
    SetSendGiftPage();
}
void SocialInterfaceManager::NextPageInbox() {
    if (inboxPage < GetMaxPageInbox()) ++inboxPage;
    SetInboxPage();
}
void SocialInterfaceManager::PreviousPageInbox() {
    if (inboxPage > 0) --inboxPage;
    SetInboxPage();
}

// ---------------- invitations ----------------

void SocialInterfaceManager::TabSendGift() {
    SetSendGiftPage();
    setY(sendGiftPanel, 0);
}

void SocialInterfaceManager::TabInvite() {
    setY(sendGiftPanel, 10000);
    StartCoroutine(inviteRoutine(), "Invite");
}

Routine SocialInterfaceManager::inviteRoutine() {
    CallOut out(calls_);
    const Task<bool> invite = Social::Invite();
    // The outcome is not examined: the friend list, moved away by TabInvite, comes back either
    // way.
    co_await invite;
    SetSendGiftPage();
    setY(sendGiftPanel, 0);
}

// ---------------- sending ----------------

void SocialInterfaceManager::SendGift(SendGiftInfoScript* row) {
    if (isLoading || !isConnectedInternet || !row) return;
    isLoading = true;
    isTimeoutSendGift = false;
    setY(loadingPanel, 0);
    auto it = std::find(friendInfoList.begin(), friendInfoList.end(), row);
    // -1 marks a row outside the list; the gift is still sent, and SendGiftHandler then has no row
    // to label.
    indexSendGift = it == friendInfoList.end() ? -1 : static_cast<int>(it - friendInfoList.begin());
    CancelInvoke("TimeoutSendGift");
    Invoke("TimeoutSendGift", kGiftTimeout, [this] { TimeoutSendGift(); });
    StartCoroutine(sendRoutine(row->Info().socialId), "SendGift");
}

Routine SocialInterfaceManager::sendRoutine(std::string receiver) {
    CallOut out(calls_);
    // Kept in the routine because, after a time-out, the player may send to another row and so
    // overwrite indexSendGift. It is put back just before the handler reads it.
    const int row = indexSendGift;
    const Task<AgentResponse> sent = Social::SendGift(receiver, "");
    AgentResponse r = co_await sent;
    int delay = 0;
    // The answer may carry the remaining wait in seconds, as a number or as text. Text must be a
    // number to its last character: "90" gives 90, "90s" is used up to 2 of its 3 characters and
    // gives 0, and text on which stoi throws gives 0 too.
    if (const int* i = std::any_cast<int>(&r.payload)) delay = *i;
    else if (const std::string* s = std::any_cast<std::string>(&r.payload)) {
        try {
            size_t used = 0;
            delay = std::stoi(*s, &used);
            if (used != s->size()) delay = 0;
        } catch (...) {
            delay = 0;
        }
    }
    CancelInvoke("TimeoutSendGift");
    indexSendGift = row;
    SendGiftHandler(r.succeeded, delay);
}

void SocialInterfaceManager::TimeoutSendGift() {
    // Frees the screen without stopping the call: an answer that comes later still reaches
    // SendGiftHandler and labels its row.
    isTimeoutSendGift = true;
    isLoading = false;
    setY(loadingPanel, 10000);
}

void SocialInterfaceManager::SendGiftHandler(bool succeeded, int delay) {
    isLoading = false;
    setY(loadingPanel, 10000);
    if (indexSendGift < 0 || indexSendGift >= static_cast<int>(friendInfoList.size())) return;
    SendGiftInfoScript* row = friendInfoList[static_cast<size_t>(indexSendGift)];
    // A refusal that names no wait leaves the row as it was, with its button.
    if (succeeded) row->SetDelay("Sent");
    else if (delay > 0) row->SetDelay(WaitText(delay));
}

// ---------------- the inbox ----------------

void SocialInterfaceManager::OpenInboxButton() { StartCoroutine(openInbox(), "OpenInbox"); }

Routine SocialInterfaceManager::openInbox() {
    ++slides_;
    isLoading = true;
    // Filled before the slide, so the rows are ready when the panel arrives. The half second below
    // lets the main panel move out first.
    SetInboxPage();
    page = "inbox";
    SlideOut();
    co_await engine::WaitForSeconds(0.5f);
    trigger(inboxPanel, "movecenterin");
    isLoading = false;
    --slides_;
}

void SocialInterfaceManager::AcceptGift(InboxInfoScript* row) {
    if (isLoading || !isConnectedInternet || !row) return;
    isLoading = true;
    isTimeoutAcceptGift = false;
    setY(loadingPanel, 0);
    CancelInvoke("TimeoutAcceptGift");
    Invoke("TimeoutAcceptGift", kGiftTimeout, [this] { TimeoutAcceptGift(); });
    // The id and contents are copied into the routine, because a redraw may give the row another
    // gift before the cloud answers.
    StartCoroutine(acceptRoutine(row->Info().requestId, row->Info().payload), "AcceptGift");
}

Routine SocialInterfaceManager::acceptRoutine(std::string requestId, std::string payload) {
    CallOut out(calls_);
    const Task<bool> accepted = Social::AcceptGift(requestId);
    const bool ok = co_await accepted;
    CancelInvoke("TimeoutAcceptGift");
    // After a time-out the screen has already been freed and may be busy with another call, so a
    // late answer leaves isLoading and the loading panel alone.
    const bool late = isTimeoutAcceptGift;
    isTimeoutAcceptGift = false;
    if (!late) {
        isLoading = false;
        setY(loadingPanel, 10000);
    }
    inboxPage = 0;
    // Only the cloud's yes grants, and a gift once, also when the yes came late.
    if (ok && granted_.insert(requestId).second) {
        // The id enters granted_ only after a yes, so a refused gift stays open to another try,
        // while a second yes for the same id finds it there and gets no further.
        AcceptGiftHandler(requestId, payload);
    } else if (!ok) {
        engine::Log::Info("SocialInterfaceManager: the cloud did not accept the gift; nothing is granted");
    }
    // Fetched again after a refusal as well, so the rows are redrawn from the list as it stands
    // now.
    const Task<bool> refreshed = Social::GetGift();
    co_await refreshed;
    SetInboxPage();
}

void SocialInterfaceManager::TimeoutAcceptGift() {
    isTimeoutAcceptGift = true;
    isLoading = false;
    inboxPage = 0;
    setY(loadingPanel, 10000);
}

// Grants the contents of one gift, saves, and shows the popup; false means that nothing was
// granted or saved. Contents are written id=amount, so "Corn=3" is three Corn, and empty contents
// mean one random gift. The request id is not checked here: passing each gift in only once is the
// caller's duty.
bool SocialInterfaceManager::AcceptGiftHandler(const std::string& /*requestId*/, const std::string& detail) {
    std::string id;
    int amount = 1;
    if (detail.empty()) {
        // The remainder is an index into the ten ids: a draw of 57 gives 7, Tomato, and 39 gives
        // 9, Diamond. Start fills giftID and must have run before this.
        id = giftID[static_cast<size_t>(engine::Random::Range(0, 100) % 10)];
    } else {
        const size_t eq = detail.find('=');
        // The split is at the first '='. "Corn" has none, and "Corn=" and "Corn=2=3" leave no
        // whole number behind it, so all three are refused.
        if (eq == std::string::npos || !wholeAmount(detail.substr(eq + 1), amount)) {
            engine::Log::Warning("SocialInterfaceManager: a gift whose contents are not an id and an amount; nothing is granted");
            return false;
        }
        id = detail.substr(0, eq);
    }
    ProfileSlot* slot = DataManager::Slot();
    const ItemsConfig* items = DataManager::itemsConfig;
    if (!slot || !items) return false;
    std::string sprite = "Item_" + id + "_128";
    // Diamond is settled without the catalogue; for other ids the type found there decides where
    // the gift goes.
    const std::string type = id == "Diamond" ? "Diamond" : items->GetTypeOfItem(id);
    if (type == "Diamond") {
        MoneyManager::AddDiamond(amount);
    } else if (type == "Item") {
        auto& stock = DataManager::warehouseProfile->items;
        auto it = std::find_if(stock.begin(), stock.end(), [&](const ItemInBag& s) { return s.id == id; });
        // Added to the stack already in store, so the id does not gain a second entry.
        if (it != stock.end()) it->amount += amount;
        else stock.emplace_back(id, sprite, amount, "true");
    } else if (type == "Tools") {
        ToolsProfile* tools = DataManager::toolsProfile;
        ToolShopProfile* shop = DataManager::toolShop;
        // A tool received as a gift leaves the shop, so it is no longer on sale to a player who
        // has it.
        auto removeOffer = [&] {
            shop->items.erase(std::remove_if(shop->items.begin(), shop->items.end(),
                                             [&](const ToolShop& t) { return t.id == id; }),
                              shop->items.end());
        };
        // A tool already held is not added again; its own image serves for the popup.
        if (const ItemInBag* held = tools->GetItemByID(id)) {
            sprite = held->image;
        } else if (shop->Contains(id) && id == "Basket") {
            // The basket raises the bag level instead of joining the tool list: 2 becomes 3, while
            // 4 stays 4.
            slot->BagLevel = std::min(4, slot->BagLevel + 1);
            removeOffer();
        } else if (shop->Contains(id)) {
            ItemInBag stack = ObjectLibrary::GetItemInBagData(id);
            sprite = stack.image;
            tools->tools.push_back(stack);
            removeOffer();
        }
    } else if (type == "Shop") {
        ToolShopProfile* shop = DataManager::toolShop;
        shop->items.erase(std::remove_if(shop->items.begin(), shop->items.end(), [&](const ToolShop& t) { return t.id == id; }),
                          shop->items.end());
        // The catalogue's picture replaces the sprite name built from the id; if the id has no
        // row, the built name stays.
        if (const Item* row = items->GetItemById(id)) sprite = row->image;
    } else {
        engine::Log::Warning("SocialInterfaceManager: a gift of '" + id + "', which is nothing to grant");
        return false;
    }
    if (auto* icon = giftIcon.Get<engine::Image>(gameObject)) icon->sprite = engine::Sprites::Get(sprite);
    if (auto* t = giftDetail.Get<engine::Text>(gameObject))
        t->text = "+" + std::to_string(amount) + " " + TextManager::GetText(id + "Name");
    DataManager::SaveProfile();
    ShowGiftAccept();
    return true;
}

void SocialInterfaceManager::ShowGiftAccept() { setY(giftAcceptPanel, 0); }
// Only closes the popup; the goods were handed over before it opened.
void SocialInterfaceManager::GetGift() { setY(giftAcceptPanel, 10000); }

// ---------------- pages ----------------

void SocialInterfaceManager::SlideOut() {
    // SlideIn undoes this with the opposite triggers, so a routine that slides out has to lead to
    // a later slide in.
    trigger(socialPanel, "movecenterout");
    trigger(inboxBTPanel, "moveleftout");
    for (const auto* ref : {&cloudPanel, &wizardBTPanel, &peteBTPanel}) trigger(*ref, "moverightout");
}

void SocialInterfaceManager::SlideIn() {
    trigger(socialPanel, "movecenterin");
    MoveSideButtonIn();
}

void SocialInterfaceManager::MoveSideButtonIn() {
    trigger(inboxBTPanel, "moveleftin");
    for (const auto* ref : {&cloudPanel, &wizardBTPanel, &peteBTPanel}) trigger(*ref, "moverightin");
}

// A count rather than a flag, because slide routines can overlap; the screen is at rest only when
// the last one has finished.
bool SocialInterfaceManager::Sliding() const { return slides_ > 0; }

void SocialInterfaceManager::OpenShareButton() { StartCoroutine(opener("share", "share", "", ""), "Open"); }
void SocialInterfaceManager::OpenWizardInboxButton() {
    StartCoroutine(opener("letter", "wizardInbox", currentWizardLetterId, WIZARDID), "Open");
}
void SocialInterfaceManager::OpenPeteInboxButton() {
    // Both letter buttons share one panel and one page name, so Back closes either in the same
    // way.
    StartCoroutine(opener("letter", "wizardInbox", currentPeteLetterId, ShopNameManager::factoryShop), "Open");
}
void SocialInterfaceManager::ShowSaveCloudButton() {
    cloudAction = "save";
    if (auto* t = confirmCloudLabel.Get<engine::Text>(gameObject)) t->text = TextManager::GetText("SaveCloud");
    // Passes the current page back in, so page does not change under the save dialog; the load
    // dialog sets "cloud" instead.
    StartCoroutine(opener("cloud", page, "", ""), "Open");
}

Routine SocialInterfaceManager::opener(std::string panel, std::string pageAfter, std::string letter,
                                       std::string sender) {
    // The shared way into the share, letter and save panels: content first, then the slide out,
    // then the new panel. isLoading keeps Back out until the panel is in, and the strings are
    // copies because the routine goes on after its caller returns.
    ++slides_;
    isLoading = true;
    if (!letter.empty())
        if (LetterManager* reader = LetterManager::Instance()) reader->ReadLetterInSocial(letter, sender);
    page = pageAfter;
    SlideOut();
    co_await engine::WaitForSeconds(0.5f);
    if (panel == "share") trigger(sharePanel, "movecenterin");
    else if (panel == "letter") trigger(wizardInboxPanel, "movecenterin");
    else if (panel == "cloud") {
        trigger(confirmCloudPanel, "movecenterin");
        cloudDialogShown = true;
    }
    isLoading = false;
    --slides_;
}

void SocialInterfaceManager::BackButtonButton() { StartCoroutine(backRoutine(), "Back"); }

Routine SocialInterfaceManager::backRoutine() {
    if (isLoading) co_return;
    if (page == "social") {
        // Also with the save dialog open over this page: Back leaves the screen.
        setActive(fadeout, true);
        // Left on through the fade, so a second Back is turned away by the test at the top.
        isLoading = true;
        co_await engine::WaitForSeconds(1.0f);
        const ProfileSlot* slot = DataManager::Slot();
        // FarmScene is the fallback when there is no slot or no scene was stored.
        const std::string scene = slot && !slot->LastScene.empty() ? slot->LastScene : "FarmScene";
        engine::SceneManager::LoadScene(scene);
        co_return;
    }
    if (page == "cloud") {
        page = "social";
        // This does the whole return, slide in included, so the branch needs no sliding of its
        // own.
        HideConfimCloudButton();
        co_return;
    }
    ++slides_;
    // The open panel is picked by page, so page may be reset only after this.
    if (page == "inbox") trigger(inboxPanel, "movecenterout");
    else if (page == "share") trigger(sharePanel, "movecenterout");
    else if (page == "wizardInbox") trigger(wizardInboxPanel, "movecenterout");
    page = "social";
    co_await engine::WaitForSeconds(0.5f);
    SlideIn();
    --slides_;
}

// ---------------- the cloud dialog ----------------

void SocialInterfaceManager::ShowLoadCloudButton() { StartCoroutine(showLoadCloud(), "LoadCloud"); }

Routine SocialInterfaceManager::showLoadCloud() {
    CallOut out(calls_);
    page = "cloud";
    cloudAction = "load";
    if (auto* t = confirmCloudLabel.Get<engine::Text>(gameObject)) t->text = TextManager::GetText("LoadCloud");
    isLoading = true;
    setY(loadingPanel, 0);
    SlideOut();
    // Stays false until a profile has been read; confirmCloud goes by it to decide whether there
    // is anything to load.
    isDataAvailable = false;
    CancelInvoke("CloudTimeout");
    // The timer doubles as the mark that the answer is still wanted: cloudFailed ends it, and an
    // answer that finds no timer pending is dropped.
    Invoke("CloudTimeout", kCloudTimeout, [this] { cloudFailed(); });
    const std::string uid = Cloud::UserId();
    const Task<OtherProfileResult> read = CustomManager::LoadOtherProfile(uid, 0);
    OtherProfileResult r = co_await read;
    if (!IsInvoking("CloudTimeout")) co_return;  // the time-out has answered already
    CancelInvoke("CloudTimeout");
    // A failed read is an error only for a user with an id. Without one the dialog still opens,
    // and a null player there reads as no data.
    if (!r.success && !uid.empty()) {
        cloudFailed();
        co_return;
    }
    // r keeps hold of the player, so the raw pointer is good for the length of this call.
    FinishLoadOtherProfile(uid, r.index, r.player.get());
}

void SocialInterfaceManager::FinishLoadOtherProfile(const std::string&, int, const PlayerProfile* player) {
    isLoading = false;
    setY(loadingPanel, 10000);
    auto* label = confirmCloudLabel.Get<engine::Text>(gameObject);
    // With data, the buttons sit at -100 and 100. Without it, one stands alone at 0 and the other
    // is moved out of view; confirming then only leads back to the social page, because
    // isDataAvailable is still false.
    if (player && !player->profile.empty()) {
        const ProfileSlot& s = player->profile[0];
        std::string t = TextManager::GetText("HaveDataOnVelmoraCloud");
        // Fills the markers in the stored text: at level 12, "[lv]" becomes "12".
        t = TextManager::Replace(t, "[lv]", std::to_string(s.Level));
        t = TextManager::Replace(t, "[money]", std::to_string(s.Money));
        t = TextManager::Replace(t, "[gem]", std::to_string(s.Diamond));
        if (label) label->text = t;
        setX(confirmCloudYesBT, -100);
        setX(confirmCloudNoBT, 100);
        isDataAvailable = true;
    } else {
        if (label) label->text = TextManager::GetText("NoDataOnVelmoraCloud");
        setX(confirmCloudYesBT, 0);
        setX(confirmCloudNoBT, 10000);
    }
    StartCoroutine(moveConfirmIn(), "MoveConfirmIn");
}

Routine SocialInterfaceManager::moveConfirmIn() {
    ++slides_;
    // Time for the panels sent off by SlideOut to clear the centre.
    co_await engine::WaitForSeconds(0.5f);
    trigger(confirmCloudPanel, "movecenterin");
    cloudDialogShown = true;
    isLoading = false;
    --slides_;
}

void SocialInterfaceManager::HideConfirmCloud() {
    // Turned on and left on: each caller has to go on to a step that clears it, such as
    // showSocialPanel.
    isLoading = true;
    trigger(confirmCloudPanel, "movecenterout");
    cloudDialogShown = false;
}

void SocialInterfaceManager::HideConfimCloudButton() {
    HideConfirmCloud();
    StartCoroutine(showSocialPanel(), "ShowSocial");
}

Routine SocialInterfaceManager::showSocialPanel() {
    // The common way back from the cloud dialog, after success, failure or Back. It resets page
    // and clears isLoading once the half-second wait is over, so the screen takes input again from
    // there.
    ++slides_;
    co_await engine::WaitForSeconds(0.5f);
    page = "social";
    SlideIn();
    isLoading = false;
    setY(loadingPanel, 10000);
    --slides_;
}

void SocialInterfaceManager::ConfirmCloud() { StartCoroutine(confirmCloud(), "ConfirmCloud"); }

Routine SocialInterfaceManager::confirmCloud() {
    CallOut out(calls_);
    HideConfirmCloud();
    const bool load = cloudAction == "load";
    // The dialog said there was nothing to load, so this is only an acknowledgement and no call
    // goes out.
    if (load && !isDataAvailable) {
        StartCoroutine(showSocialPanel(), "ShowSocial");
        co_return;
    }
    setY(loadingPanel, 0);
    isLoading = true;
    CancelInvoke("CloudTimeout");
    Invoke("CloudTimeout", kCloudTimeout, [this] { cloudFailed(); });
    // The conditional evaluates only the chosen side, so a load never starts a save as well.
    const Task<bool> done = load ? Cloud::LoadProfile() : Cloud::SaveProfile();
    const bool ok = co_await done;
    // No timer pending means cloudFailed has already reported and restored the screen; a second
    // result would contradict it.
    if (!IsInvoking("CloudTimeout")) co_return;
    CancelInvoke("CloudTimeout");
    if (load) FinishLoadCloud(ok);
    else FinishSaveCloud(ok);
}

void SocialInterfaceManager::FinishLoadCloud(bool succeed) {
    // The local save is written only after a successful load; a failed one writes nothing here.
    if (succeed) Local::SaveProfile();
    setY(loadingPanel, 10000);
    isLoading = false;
    PopUpResultCloud(succeed ? "FinishLoadCloud" : "FailedConnected");
    StartCoroutine(showSocialPanel(), "ShowSocial");
}

void SocialInterfaceManager::FinishSaveCloud(bool isSucceed) {
    setY(loadingPanel, 10000);
    isLoading = false;
    PopUpResultCloud(isSucceed ? "FinishSaveCloud" : "FailedConnected");
    StartCoroutine(showSocialPanel(), "ShowSocial");
}

// A cloud call that failed or never answered: the screen is usable again.
void SocialInterfaceManager::cloudFailed() {
    // A failed read calls this directly with the timer still pending; ending it keeps the same
    // failure from being reported twice.
    CancelInvoke("CloudTimeout");
    isLoading = false;
    setY(loadingPanel, 10000);
    // After a confirmed action the dialog has already slid out and must not be sent off again.
    if (cloudDialogShown) HideConfirmCloud();
    // Needed a second time because HideConfirmCloud turns isLoading on.
    isLoading = false;
    PopUpResultCloud("FailedConnected");
    StartCoroutine(showSocialPanel(), "ShowSocial");
}

// ---------------- shares ----------------

void SocialInterfaceManager::LikeFacebookPage() { ShareManager::OpenFacebookURL(); }
void SocialInterfaceManager::ShareFacebook() { ShareManager::PostRecommend(); }
void SocialInterfaceManager::FollowTwitter() { ShareManager::OpenTwitterURL(); }
void SocialInterfaceManager::TweetMessage() { ShareManager::TwitRecommend(); }

}  // namespace Brindle
