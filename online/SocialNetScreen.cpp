/*
 * Shows a single reusable modal panel for signing in, sharing or inviting, and passes the player's
 * choice to a callback. The three Open methods go through open, which ends a screen still on show,
 * creates the panel on first use, resets it and stores the answer; they then fill in the texts.
 * Ok, Cancel and a replacing open end in close, which hides the panel and calls the stored answer.
 * The panel is hidden rather than destroyed between uses, so whatever one use leaves behind must
 * be reset before the next.
 */
#include "online/SocialNetScreen.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace Brindle {

REGISTER_COMPONENT(SocialNetScreen)

namespace {
constexpr const char* kTemplate = "Template/SocialNet";

std::string joined(const std::vector<std::string>& list, const char* sep) {
    std::string out;
    for (const auto& s : list) out += (out.empty() ? "" : sep) + s;
    return out;
}
}  // namespace

SocialNetScreen* SocialNetScreen::Shown() {
    // The instance outlives each use, so its being active is what tells a screen on show from a
    // hidden one.
    return instance && instance->gameObject->activeSelf() ? instance : nullptr;
}

void SocialNetScreen::Awake() {
    instance = this;
    RegisterMethod("Ok", [this] { Ok(); });
    RegisterMethod("Cancel", [this] { Cancel(); });
}

void SocialNetScreen::OnDestroy() {
    if (instance == this) instance = nullptr;
    // A screen that goes away unanswered counts as cancelled.
    if (answer_) {
        // The callback is taken out of the member before it is called, so the member is already
        // empty while the callback runs.
        auto a = std::move(answer_);
        answer_ = nullptr;
        a(false, "", "");
    }
}

void SocialNetScreen::Update() {
    // The password shows as dots only.
    auto* field = passwordField.Get<engine::InputField>(gameObject);
    auto* dots = passwordDots.Get<engine::Text>(gameObject);
    if (field && dots) dots->text = std::string(field->text.size(), '*');
}

SocialNetScreen* SocialNetScreen::open(const std::string& kind, Answer answer) {
    // Must come before the new answer is stored: overwriting answer_ would leave the earlier
    // caller without a reply.
    if (SocialNetScreen* shown = Shown()) shown->close(false);
    if (!instance) {
        engine::GameObject* o = engine::Instantiate(kTemplate);
        if (!o) {
            engine::Log::Error("SocialNetScreen: the template " + std::string(kTemplate) + " is missing");
            // Failure to build the panel is reported as a cancel, so the caller still gets its
            // reply.
            answer(false, "", "");
            return nullptr;
        }
        engine::DontDestroyOnLoad(o);
        // Awake sets the instance when it runs during Instantiate; otherwise the component is
        // looked up here.
        if (!instance) instance = o->GetComponent<SocialNetScreen>();
        if (!instance) {
            answer(false, "", "");
            return nullptr;
        }
    }
    SocialNetScreen* s = instance;
    s->kind = kind;
    // Data of the previous use is dropped here; each Open method then sets only the member that
    // belongs to its kind.
    s->permissions.clear();
    s->post = FeedPost();
    s->friends.clear();
    s->answer_ = std::move(answer);
    s->gameObject->SetActive(true);
    const bool login = kind == "login";
    // The input fields are shown for "login" alone and hidden for a post or an invitation.
    if (auto* f = s->userField.Resolve(s->gameObject)) f->SetActive(login);
    if (auto* f = s->passwordField.Resolve(s->gameObject)) f->SetActive(login);
    // The sign-in's request stands above its two fields; a post or the friends fill the panel.
    if (auto* r = s->detail.Get<engine::RectTransform>(s->gameObject)) {
        r->anchoredPosition = login ? glm::vec2(0.0f, 115.0f) : glm::vec2(0.0f, 20.0f);
        r->sizeDelta = login ? glm::vec2(580.0f, 70.0f) : glm::vec2(580.0f, 240.0f);
    }
    if (auto* f = s->userField.Get<engine::InputField>(s->gameObject)) f->SetText("");
    if (auto* f = s->passwordField.Get<engine::InputField>(s->gameObject)) f->SetText("");
    return s;
}

void SocialNetScreen::OpenLogin(const std::vector<std::string>& permissions, Answer answer) {
    SocialNetScreen* s = open("login", std::move(answer));
    // On nullptr the answer has already been called, so there is nothing left to do.
    if (!s) return;
    s->permissions = permissions;
    if (auto* t = s->title.Get<engine::Text>(s->gameObject)) t->text = "Log in";
    if (auto* t = s->detail.Get<engine::Text>(s->gameObject))
        t->text = "Brindle Farm asks for: " + joined(permissions, ", ");
    if (auto* b = s->okButton.Resolve(s->gameObject)->GetComponentInChildren<engine::Text>()) b->text = "Log in";
}

void SocialNetScreen::OpenShare(const FeedPost& post, Answer answer) {
    SocialNetScreen* s = open("share", std::move(answer));
    if (!s) return;
    s->post = post;
    if (auto* t = s->title.Get<engine::Text>(s->gameObject)) t->text = "Share on your timeline";
    if (auto* t = s->detail.Get<engine::Text>(s->gameObject))
        t->text = post.linkName + "\n" + post.caption + "\n\n" + post.description + "\n\n" + post.link;
    if (auto* b = s->okButton.Resolve(s->gameObject)->GetComponentInChildren<engine::Text>()) b->text = "Share";
}

void SocialNetScreen::OpenInvite(const std::string& message, const std::vector<std::string>& friendNames,
                                 Answer answer) {
    SocialNetScreen* s = open("invite", std::move(answer));
    if (!s) return;
    s->friends = friendNames;
    if (auto* t = s->title.Get<engine::Text>(s->gameObject)) t->text = "Invite friends";
    if (auto* t = s->detail.Get<engine::Text>(s->gameObject))
        t->text = message + "\n\nTo: " + (friendNames.empty() ? std::string("(no friends)") : joined(friendNames, ", "));
    if (auto* b = s->okButton.Resolve(s->gameObject)->GetComponentInChildren<engine::Text>()) b->text = "Send";
}

void SocialNetScreen::Ok() { close(true); }
void SocialNetScreen::Cancel() { close(false); }

// The order matters because the answer may open the next screen on this same object. The inputs
// are read and the password wiped first, then the panel is hidden and answer_ emptied, and the
// call comes last. Called earlier, a nested open would find this screen still on show and close it
// again, or its new answer would be wiped afterwards.
void SocialNetScreen::close(bool ok) {
    std::string user, password;
    if (auto* f = userField.Get<engine::InputField>(gameObject)) user = f->text;
    if (auto* f = passwordField.Get<engine::InputField>(gameObject)) password = f->text;
    if (auto* f = passwordField.Get<engine::InputField>(gameObject)) f->SetText("");
    kind.clear();
    gameObject->SetActive(false);
    auto a = std::move(answer_);
    answer_ = nullptr;
    // Both texts are passed on a cancel as well, so the receiver has to look at ok first.
    if (a) a(ok, user, password);
}

}  // namespace Brindle
