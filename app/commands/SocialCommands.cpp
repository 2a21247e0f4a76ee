// Harness commands over the social network: the agent and its calls (social),
// the network's own screens and the stand-in's test side (social-net, setting
// services.social.adminUrl), the social screen (social-screen), the cheer
// popup (cheer) and what the analytics agents sent (analytics). While a call
// to a service is out, waiting commands step frames at real-time pace.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/Commands.h"
#include "engine/base/Application.h"
#include "engine/core/ClassState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "shell/EventManager.h"
#include "online/AnalyticLog.h"
#include "online/Cloud.h"
#include "online/CheerInterfaceManager.h"
#include "events/InboxInfoScript.h"
#include "events/SendGiftInfoScript.h"
#include "online/Social.h"
#include "events/SocialInterfaceManager.h"
#include "online/SocialNetScreen.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FirebaseCloud.h"
#include "online/agents/PrivateSocial.h"

namespace app {

using engine::Json;
using engine::harness::Context;
using engine::harness::Result;
using namespace Brindle;

namespace {
// Starts calls to the social network, answers the network's own screens, presses buttons on the
// social screen and reports the state of it all as JSON. A call started by social is kept in
// lastCall, and the shared waiting functions step the game until its answer is there or a network
// screen needs the player. So a sign-in takes two commands: "social call login" returns while the
// network's screen is up, and "social-net login" fills it in and waits for the rest. The status
// functions build whole objects, from which a single word picks one member.
bool parseInt(const std::string& s, int& out) {
    char* end = nullptr;
    // strtol sets errno when a number does not fit a long but does not clear it, so an old value
    // would be taken for an overflow.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    // Refuses empty text, leftovers as in "12x", and numbers beyond 32 bits. The limits are tested
    // on their own because long can be wider than int: 3000000000 may fit a long without an errno
    // and is still refused. out is written on success only.
    if (s.empty() || !end || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Seconds that a social call or the social screen gets to come to rest.
constexpr double kCallWait = 35.0;
// Seconds to wait after a press on one of the network's screens.
constexpr double kNetWait = 10.0;
constexpr const char* kAdminSetting = "services.social.adminUrl";
// The root of the social screen, put in front of the paths that buttonPath builds.
constexpr const char* kScreen = "/Canvas/Social";

// The last call a script started, and its answer once it came.
struct Call {
    // Empty as long as no call was made, which callJson answers as null.
    std::string op;
    // Stays here while the call is out, so a later command can still pick up its answer.
    std::optional<engine::Task<bool>> task;
};
// A new call replaces the one before, whether or not that one has been answered.
Call lastCall;
// Hands over a function that empties lastCall, so that no old call is left after a reset.
const engine::ClassState resetCall("SocialCommands.lastCall", [] { lastCall = Call(); });

Json callJson() {
    if (lastCall.op.empty()) return nullptr;
    // The task is read once it is ready. That gives three states: no call is null as a whole, a
    // call still out has a null result, and an answered one has true or false.
    Json result = lastCall.task && lastCall.task->ready() ? Json(lastCall.task->get()) : Json(nullptr);
    return Json{{"op", lastCall.op}, {"result", result}};
}

// Lists are shortened for scripts: friends come as ids, topFriends as [id, score] and gifts as
// [requestId, senderId, payload]. The members of this object are also the words that "social NAME"
// accepts.
Json status() {
    const auto& i = Social::Info;
    Json friends = Json::array(), top = Json::array(), gifts = Json::array();
    for (const auto& f : i.friends) friends.push_back(f.socialId);
    for (const auto& f : i.topFriends) top.push_back(Json::array({f.socialId, f.score}));
    for (const auto& g : i.gifts) gifts.push_back(Json::array({g.requestId, g.senderId, g.payload}));
    return Json{{"loggedIn", i.loggedIn}, {"network", i.network}, {"userId", i.userId}, {"firstName", i.firstName},
                {"lastName", i.lastName}, {"email", i.email}, {"friends", friends}, {"topFriends", top},
                {"gifts", gifts}, {"call", callJson()}};
}

// No social screen counts as idle. An open one must have stopped loading and sliding and have no
// calls of its own out.
bool screenIdle() {
    SocialInterfaceManager* s = SocialInterfaceManager::Instance();
    return !s || (!s->isLoading && !s->Sliding() && s->CallsOut() == 0);
}

// Nothing more will happen by itself: a network screen waits for the player,
// or every answer the game is waiting for has come.
bool settled() {
    // This test has to come first: a call that waits for the player's answer does not get ready by
    // itself, and the wait would run into its time limit.
    if (SocialNetScreen::Shown()) return true;
    if (lastCall.task && !lastCall.task->ready()) return false;
    return screenIdle() && engine::net::Http::Pending() == 0;
}

Result waitSettled(double seconds, const std::string& what) {
    // Two frames pass before the first test, so that work started just now can begin. Otherwise
    // the idle state from before could end the wait at once.
    engine::harness::StepFrames(2);
    if (!engine::harness::AwaitRealTime(settled, seconds))
        return Result::Fail(what + ": still waiting after " + std::to_string(static_cast<int>(seconds)) + " s");
    return Result::Ok();
}

std::optional<Json> admin(const std::string& method, const std::string& path, const std::string& body,
                          std::string& error) {
    std::string base = engine::Settings::Get(kAdminSetting);
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) {
        error = std::string("the setting ") + kAdminSetting + " is empty (start farm-social with --admin)";
        return std::nullopt;
    }
    engine::net::HttpRequest r;
    r.method = method;
    r.url = base + path;
    r.body = body;
    r.timeoutSeconds = 10.0f;
    // Perform hands back the finished answer, so these requests need no waitSettled.
    engine::net::HttpResponse answer = engine::net::Http::Perform(r);
    auto j = engine::ParseJson(answer.body);
    // Both a good answer and readable JSON are required. The caller gets an empty optional and the
    // reason in error, which is "no JSON" when the answer names none.
    if (!answer.ok || !j) {
        error = "the test side answered " + (answer.error.empty() ? std::string("no JSON") : answer.error);
        return std::nullopt;
    }
    return j;
}

// The agents start-up installs, when nothing installed any.
void ensureAgent() {
    if (!Cloud::agent) Cloud::Init(std::make_shared<FirebaseCloud>());
    // An agent already in place is kept, so the one chosen with "social agent" stays in use for
    // the commands after it.
    if (!Social::agent) Social::Init(std::make_shared<FacebookSocial>());
}

Result socialCommand(Context& c) {
    ensureAgent();
    const auto& w = c.words;
    if (w.empty()) return Result::Value(status());
    // One word is looked up as a member of the status. "social call" alone therefore shows the
    // last call and its result and starts nothing.
    if (w.size() == 1) {
        Json all = status();
        if (!all.contains(w[0])) return Result::Fail("social has no member '" + w[0] + "'");
        return Result::Value(all[w[0]]);
    }
    if (w[0] == "agent" && w.size() == 2) {
        // A fresh agent is installed on each use of the command, even when the same kind was in
        // place.
        if (w[1] == "facebook") Social::Init(std::make_shared<FacebookSocial>());
        else if (w[1] == "private") Social::Init(std::make_shared<PrivateSocial>());
        else return Result::Fail("usage: social agent facebook|private");
        return Result::Value(status());
    }
    if (w[0] == "call" && w.size() >= 2) {
        const std::string& op = w[1];
        // Filled by the matching branch below. The usage errors return before lastCall is touched,
        // so a mistyped operation does not replace the earlier call.
        std::optional<engine::Task<bool>> task;
        if (op == "login" && w.size() == 2) task = Social::Login();
        else if (op == "logout" && w.size() == 2) task = Social::Logout();
        else if (op == "invite" && w.size() == 2) task = Social::Invite();
        else if (op == "recommend" && w.size() == 2) task = Social::PostRecommend();
        else if (op == "score" && w.size() == 3) {
            int score = 0;
            if (!parseInt(w[2], score)) return Result::Fail("usage: social call score N");
            task = Social::PostScore(score);
        } else if (op == "achievement" && w.size() == 3) task = Social::PostAchivement(w[2]);
        else return Result::Fail("usage: social call login|logout|invite|recommend|score N|achievement ID");
        // Stored before the wait, because settled() looks at lastCall.task. After a time-out the
        // call stays there and its result can be asked for later.
        lastCall.op = op;
        lastCall.task = task;
        if (Result r = waitSettled(kCallWait, "social call " + op); !r.ok) return r;
        return Result::Value(status());
    }
    return Result::Fail("usage: social [agent facebook|private | call OP]");
}

// Declared ahead because socialNetCommand uses it before its definition further down.
Result waitIdle(const std::string& what);

Json netStatus() {
    SocialNetScreen* s = SocialNetScreen::Shown();
    // Without a network screen the same members are there with null or empty values, so asking for
    // one by name works in both cases.
    if (!s) return Json{{"screen", nullptr}, {"permissions", Json::array()}, {"post", nullptr}, {"friends", Json::array()}};
    Json post = nullptr;
    // The post is filled in for the share screen and is null for the other kinds.
    if (s->kind == "share")
        post = Json{{"link", s->post.link}, {"name", s->post.linkName}, {"caption", s->post.caption},
                    {"description", s->post.description}, {"picture", s->post.picture}};
    return Json{{"screen", s->kind}, {"permissions", s->permissions}, {"post", post}, {"friends", s->friends}};
}

Result socialNetCommand(Context& c) {
    const auto& w = c.words;
    if (w.empty()) return Result::Value(netStatus());
    // posts, ok and cancel are actions, so they are kept out of the member lookup. The similar
    // word "post" is a member and gets looked up.
    if (w.size() == 1 && w[0] != "posts" && w[0] != "ok" && w[0] != "cancel") {
        Json all = netStatus();
        if (!all.contains(w[0])) return Result::Fail("social-net has no member '" + w[0] + "'");
        return Result::Value(all[w[0]]);
    }
    if (w[0] == "posts" && w.size() == 1) {
        std::string error;
        auto j = admin("GET", "/posts", "", error);
        return j ? Result::Value(*j) : Result::Fail(error);
    }
    if (w[0] == "news" && w.size() >= 2) {
        // The JSON is cut from the raw argument text and not put together from the words, which
        // would lose its spacing. The 5 skips "news" and one separator: 'news {"a": 1}' leaves
        // '{"a": 1}'. The single word none sends null.
        const std::string body = w[1] == "none" && w.size() == 2 ? "null" : c.args.substr(c.args.find("news") + 5);
        std::string why;
        // Bad JSON is refused here with the parser's reason, before a request goes out.
        if (body != "null" && !engine::harness::ParseScriptJson(body, why))
            return Result::Fail("social-net news JSON|none: " + why);
        std::string error;
        auto j = admin("PUT", "/news", body, error);
        return j ? Result::Value(*j) : Result::Fail(error);
    }
    if ((w[0] == "login" && w.size() == 3) || ((w[0] == "ok" || w[0] == "cancel") && w.size() == 1)) {
        SocialNetScreen* s = SocialNetScreen::Shown();
        if (!s) return Result::Fail("no network screen is waiting");
        if (w[0] == "login") {
            // ok and cancel serve any kind of screen, but a user name and password make sense on
            // the sign-in alone.
            if (s->kind != "login") return Result::Fail("the network's screen is " + s->kind + ", not the sign-in");
            // The fields are filled directly, and then the same OK press as for the other screens
            // sends them.
            if (auto* f = s->userField.Get<engine::InputField>(s->gameObject)) f->SetText(w[1]);
            if (auto* f = s->passwordField.Get<engine::InputField>(s->gameObject)) f->SetText(w[2]);
        }
        Result pressed = PressAsFinger(w[0] == "cancel" ? "/SocialNet/Panel/Cancel" : "/SocialNet/Panel/OK");
        // A soft result counts as a failure too, since waiting makes no sense after a press that
        // did not work.
        if (!pressed.ok || pressed.soft) return Result::Fail(pressed.error);
        if (Result r = waitSettled(kNetWait, "social-net " + w[0]); !r.ok) return r;
        // On the social screen, until what the answer started there has come to rest.
        if (SocialInterfaceManager::Instance())
            if (Result r = waitIdle("social-net " + w[0]); !r.ok) return r;
        return Result::Value(netStatus());
    }
    return Result::Fail("usage: social-net [login USER PASSWORD | ok | cancel | posts | news JSON|none]");
}

// 10000 stands for a missing rectangle. It keeps such a part from looking shown, because 0 is the
// height of a shown one.
float yOf(const engine::ObjectRef& ref, const engine::GameObject* owner) {
    auto* r = ref.Get<engine::RectTransform>(owner);
    return r ? r->anchoredPosition.y : 10000.0f;
}

// A missing label reads as empty text, the same as a label with nothing in it.
std::string textOf(const engine::ObjectRef& ref, const engine::GameObject* owner) {
    auto* t = ref.Get<engine::Text>(owner);
    return t ? t->text : "";
}

Json screenStatus() {
    SocialInterfaceManager* s = SocialInterfaceManager::Instance();
    if (!s) return nullptr;
    const engine::GameObject* o = s->gameObject;
    Json friends = Json::array(), inbox = Json::array();
    for (size_t i = 0; i < s->friendInfoList.size(); ++i) {
        SendGiftInfoScript* row = s->friendInfoList[i];
        // Inactive rows are left out, but "row" keeps the index in the full list: with rows 0 and
        // 2 active the answer holds row 0 and row 2, not 0 and 1.
        if (!row->gameObject->activeSelf()) continue;
        friends.push_back(Json{{"row", i}, {"name", textOf(row->nameText, row->gameObject)},
                               {"cooldown", row->Cooldown()}, {"send", row->SendShown()}});
    }
    for (size_t i = 0; i < s->inboxInfoList.size(); ++i) {
        InboxInfoScript* row = s->inboxInfoList[i];
        if (!row->gameObject->activeSelf()) continue;
        inbox.push_back(Json{{"row", i}, {"name", textOf(row->nameText, row->gameObject)}, {"payload", row->Info().payload}});
    }
    Json popup = s->popupKey.empty() ? Json(nullptr) : Json{{"key", s->popupKey}, {"text", textOf(s->popUpLabel, o)}};
    Json gift = nullptr;
    // The gift panel is open when it rests at height 0; otherwise giftPanel is null in the answer.
    if (yOf(s->giftAcceptPanel, o) == 0.0f) {
        auto* icon = s->giftIcon.Get<engine::Image>(o);
        gift = Json{{"text", textOf(s->giftDetail, o)}, {"sprite", icon && icon->sprite ? icon->sprite->name : ""}};
    }
    Json dialog = nullptr;
    if (s->cloudDialogShown) {
        // Gives the places of the yes and no buttons across the screen, with 0 for a button
        // without a rectangle.
        auto x = [&](const engine::ObjectRef& r) {
            auto* rt = r.Get<engine::RectTransform>(o);
            return rt ? rt->anchoredPosition.x : 0.0f;
        };
        dialog = Json{{"action", s->cloudAction}, {"text", textOf(s->confirmCloudLabel, o)},
                      {"yesX", x(s->confirmCloudYesBT)}, {"noX", x(s->confirmCloudNoBT)}};
    }
    return Json{{"page", s->page}, {"busy", s->isLoading}, {"loginY", yOf(s->loginBT, o)},
                {"friendsY", yOf(s->sendGiftPanel, o)}, {"popup", popup}, {"sendPage", s->sendGiftPage},
                {"next", yOf(s->nextPageSendGift, o)}, {"previous", yOf(s->previousPageSendGift, o)},
                {"emptyFriendY", yOf(s->emptyFriend, o)}, {"friends", friends}, {"inboxPage", s->inboxPage},
                {"inbox", inbox}, {"giftPanel", gift}, {"cloudDialog", dialog},
                {"letters", Json::array({s->currentWizardLetterId, s->currentPeteLetterId})}};
}

// The screen's buttons by the names scripts use.
std::optional<std::string> buttonPath(const std::vector<std::string>& w) {
    const std::string S = kScreen;
    const std::string F = S + "/SocialPanel/Friends";
    auto row = [&](const std::string& list, const std::string& button) -> std::optional<std::string> {
        int n = 0;
        // Row buttons need a third word from 0 to kRows - 1. "press send 2" leads to
        // "/Canvas/Social/SocialPanel/Friends/List/Row2/Send", and a missing or larger number
        // gives no path.
        if (w.size() != 3 || !parseInt(w[2], n) || n < 0 || n >= SocialInterfaceManager::kRows)
            return std::nullopt;
        return list + "/List/Row" + std::to_string(n) + "/" + button;
    };
    const std::string& b = w[1];
    if (b == "send") return row(F, "Send");
    if (b == "accept") return row(S + "/InboxPanel", "Accept");
    // The buttons below stand alone, so an extra word is refused and not ignored.
    if (w.size() != 2) return std::nullopt;
    // Maps script names to paths below kScreen. When a button moves in the scene its path is
    // changed here, and scripts keep using the name.
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"login", "/Login"}, {"cancel", "/CancelLogin"}, {"next", "/SocialPanel/Friends/Next"},
        {"previous", "/SocialPanel/Friends/Previous"}, {"tab-send", "/SocialPanel/Friends/TabSend"},
        {"tab-invite", "/SocialPanel/Friends/TabInvite"}, {"inbox", "/InboxButton"},
        {"next-inbox", "/InboxPanel/Next"}, {"previous-inbox", "/InboxPanel/Previous"}, {"gift-close", "/GiftPanel/OK"},
        {"load", "/CloudPanel/Load"}, {"save", "/CloudPanel/Save"}, {"yes", "/CloudDialog/Yes"},
        {"no", "/CloudDialog/No"}, {"back", "/Back"}, {"wizard", "/WizardButton"}, {"pete", "/PeteButton"},
        {"share", "/ShareButton"}, {"like", "/SharePanel/Like"}, {"share-feed", "/SharePanel/ShareFeed"},
        {"follow", "/SharePanel/Follow"}, {"tweet", "/SharePanel/Tweet"}};
    for (const auto& [name, path] : table)
        if (name == b) return S + path;
    return std::nullopt;
}

// Until idle, and then until the slides it started have come to rest.
Result waitIdle(const std::string& what) {
    if (Result r = waitSettled(kCallWait, what); !r.ok) return r;
    // The player has to act first while a network screen is up, so there is no point in waiting
    // for slides behind it.
    if (SocialNetScreen::Shown()) return Result::Ok();
    // Waits for 0.6 seconds of unscaled time, so it also ends when the time scale is 0. The start
    // time is taken when the lambda is made, and 2 seconds is the limit.
    engine::harness::AwaitRealTime([start = engine::Time::unscaledTime] { return engine::Time::unscaledTime - start >= 0.6; }, 2.0);
    // Checked a second time because new calls or slides may have begun during the pause.
    return waitSettled(kCallWait, what);
}

Result socialScreenCommand(Context& c) {
    ensureAgent();
    const auto& w = c.words;
    if (!SocialInterfaceManager::Instance()) return Result::Fail("the social screen is not open");
    if (w.empty()) return Result::Value(screenStatus());
    // "wait" is the one single word that is an action and not a member of the status.
    if (w.size() == 1 && w[0] != "wait") {
        Json all = screenStatus();
        if (!all.contains(w[0])) return Result::Fail("social-screen has no member '" + w[0] + "'");
        return Result::Value(all[w[0]]);
    }
    if (w[0] == "wait" && w.size() == 1) {
        if (Result r = waitIdle("social-screen wait"); !r.ok) return r;
        return Result::Value(screenStatus());
    }
    if (w[0] == "press" && w.size() >= 2) {
        auto path = buttonPath(w);
        // Cutting 6 characters takes "press " off the arguments, so the message names the button
        // with its row: "press send 99" reports "send 99".
        if (!path) return Result::Fail("social-screen press: no button '" + c.args.substr(6) + "'");
        Result pressed = PressAsFinger(*path);
        if (!pressed.ok || pressed.soft) return Result::Fail(pressed.error);
        // The status is built after the screen has come to rest, so it shows the result of the
        // press and not a state halfway.
        if (Result r = waitIdle("social-screen press " + w[1]); !r.ok) return r;
        return Result::Value(screenStatus());
    }
    return Result::Fail("usage: social-screen [press BUTTON [ROW] | wait]");
}

Json cheerStatus() {
    engine::GameObject* o = engine::GameObject::Find(EventManager::kCheer);
    auto* cheer = o ? o->GetComponent<CheerInterfaceManager>() : nullptr;
    // With no popup the answer still has mode, shown and opened, so a script can read the last
    // opened address after the popup has gone.
    if (!cheer) return Json{{"mode", nullptr}, {"shown", false}, {"opened", engine::Application::lastOpenedURL}};
    auto* rect = engine::RectTransform::Of(o);
    // A label gives its text only while it is active in the scene; a hidden one reads as empty
    // even if it still holds text.
    auto shownText = [&](const engine::ObjectRef& ref) {
        engine::GameObject* t = ref.Resolve(o);
        auto* label = t ? t->GetComponent<engine::Text>() : nullptr;
        return t && t->activeInHierarchy() && label ? label->text : std::string();
    };
    engine::GameObject* img = cheer->image.Resolve(o);
    auto* picture = img ? img->GetComponent<engine::Image>() : nullptr;
    return Json{{"mode", cheer->mode},
                {"shown", rect && rect->anchoredPosition.y == 0.0f},
                {"message", shownText(cheer->msgText)},
                {"imageText", shownText(cheer->imageText)},
                {"image", img && img->activeInHierarchy() && picture && picture->sprite ? picture->sprite->name : ""},
                {"url", cheer->targetURL},
                {"opened", engine::Application::lastOpenedURL}};
}

Result cheerCommand(Context& c) {
    const auto& w = c.words;
    if (w.size() != 1) return Result::Fail("usage: cheer Review|Social|News|yes|no");
    if (w[0] == "yes" || w[0] == "no") {
        engine::GameObject* o = engine::GameObject::Find(EventManager::kCheer);
        if (!o) return Result::Fail("no cheer popup is shown");
        // The path is taken from the popup that was found, so the buttons are reached wherever it
        // hangs in the scene.
        Result pressed = PressAsFinger(engine::ObjectRef::PathOf(o) + (w[0] == "yes" ? "/Yes" : "/No"));
        if (!pressed.ok || pressed.soft) return Result::Fail(pressed.error);
        engine::harness::StepFrames(2);
        return Result::Value(cheerStatus());
    }
    // The name is checked before anything is hidden, so a wrong one leaves a popup that is already
    // up alone.
    if (w[0] != "Review" && w[0] != "Social" && w[0] != "News") return Result::Fail("usage: cheer Review|Social|News|yes|no");
    EventManager::HideCheer();
    // One frame passes between hiding and showing, so that the old popup is out of the way when
    // the new one is looked up by the same name.
    engine::harness::StepFrames(1);
    EventManager::ShowCheer(w[0]);
    engine::GameObject* o = engine::GameObject::Find(EventManager::kCheer);
    auto* cheer = o ? o->GetComponent<CheerInterfaceManager>() : nullptr;
    if (!cheer) return Result::Fail("the cheer popup shows under the title menu only");
    // News fills in after a request, so the command waits until it is answered and no request is
    // pending. After 5 seconds it goes on regardless and answers with the popup as it stands.
    if (w[0] == "News") engine::harness::AwaitRealTime([cheer] { return cheer->newsAnswered && engine::net::Http::Pending() == 0; }, 5.0);
    engine::harness::StepFrames(1);
    return Result::Value(cheerStatus());
}

}  // namespace

void AddSocialCommands(engine::harness::CommandTable& t) {
    t.Add("social", "social [agent facebook|private | call login|logout|invite|recommend|score N|achievement ID]: "
                    "the social state, the agent, a call to it",
          socialCommand);
    t.Add("social-net", "social-net [login USER PASSWORD | ok | cancel | posts | news JSON|none]: the network's own "
                        "screens and the stand-in's test side",
          socialNetCommand);
    t.Add("social-screen", "social-screen [press BUTTON [ROW] | wait]: the social screen", socialScreenCommand);
    t.Add("cheer", "cheer Review|Social|News|yes|no: the title's cheer popup", cheerCommand);
    // Each event is answered as [agent, name, params], in the order of the log.
    t.Add("analytics", "analytics: what the analytics agents sent", [](Context&) {
        Json events = Json::array();
        for (const auto& e : AnalyticLog::All()) events.push_back(Json::array({e.agent, e.name, e.params}));
        return Result::Value(Json{{"events", events}});
    });
}

}  // namespace app
