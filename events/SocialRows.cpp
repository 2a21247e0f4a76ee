// The social screen's two kinds of rows.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "events/InboxInfoScript.h"
#include "events/SendGiftInfoScript.h"
#include "online/Social.h"
#include "events/SocialInterfaceManager.h"

namespace Brindle {

// Fills and runs the rows of the friends list and the received gifts list. SetData copies an entry
// into the row, puts up the default picture and sets needCheckImage; Update then looks for the
// real picture on each frame until one turns up. A press is handed to the social screen with the
// row itself as argument, so the screen reads the entry from the row. Rows are reused: SetData
// must undo whatever the previous entry left on show.
REGISTER_COMPONENT(SendGiftInfoScript)
REGISTER_COMPONENT(InboxInfoScript)

namespace {
// The literals here and in nameLength repeat the screen's own field defaults, so a row filled
// while no screen exists looks the same.
std::string defaultImage() {
    SocialInterfaceManager* screen = SocialInterfaceManager::Instance();
    return screen ? screen->defaultImage : "ProfileDefault";
}
int nameLength() {
    SocialInterfaceManager* screen = SocialInterfaceManager::Instance();
    return screen ? screen->nameLength : 20;
}
// A row's picture: its own once loaded, else the friend's of the same social id.
Picture pictureOf(const Picture& own, const std::string& socialId) {
    if (own) return own;
    // An empty id matches nobody; otherwise entries without an id would borrow each other's
    // picture.
    for (const auto& f : Social::Info.friends)
        if (!socialId.empty() && f.socialId == socialId && f.picture) return f.picture;
    return nullptr;
}
void show(engine::Image* image, const Picture& p) {
    // Without a loaded picture the image keeps the sprite it has, which after SetData is the
    // default one.
    if (!image || !p || !p->loaded()) return;
    image->sprite = engine::Sprite::Create(p, {0.0f, 0.0f, static_cast<float>(p->width()), static_cast<float>(p->height())},
                                           {0.0f, 0.0f});
}
}  // namespace

// ---- friends ----

void SendGiftInfoScript::Awake() { RegisterMethod("SendGift", [this] { SendGift(); }); }

void SendGiftInfoScript::SetData(const UserInfo& entry) {
    info = entry;
    if (auto* t = cooldownText.Get<engine::Text>(gameObject)) t->text = "";
    if (auto* i = profileImg.Get<engine::Image>(gameObject)) i->sprite = engine::Sprites::Get(defaultImage());
    if (auto* t = nameText.Get<engine::Text>(gameObject))
        t->text = SocialInterfaceManager::GetName(entry.firstName + " " + entry.lastName, nameLength());
    gameObject->SetActive(true);
    if (auto* b = sendBT.Resolve(gameObject)) b->SetActive(true);
    // A clear still pending from the previous friend would otherwise wipe a text set later for
    // this one.
    StopCoroutine("HideDelay");
    needCheckImage = true;
}

void SendGiftInfoScript::Update() {
    if (!needCheckImage) return;
    // A picture that arrives later is kept on the list entry too.
    for (auto& f : Social::Info.topFriends)
        if (f.socialId == info.socialId && f.picture) info.picture = f.picture;
    if (Picture p = pictureOf(info.picture, info.socialId)) {
        show(profileImg.Get<engine::Image>(gameObject), p);
        needCheckImage = false;
    }
}

void SendGiftInfoScript::InActive() { gameObject->SetActive(false); }

void SendGiftInfoScript::SendGift() {
    if (SocialInterfaceManager* screen = SocialInterfaceManager::Instance()) screen->SendGift(this);
}

void SendGiftInfoScript::SetDelay(const std::string& text) {
    // The button stays hidden after the text has gone; in this class only SetData shows it again.
    if (auto* b = sendBT.Resolve(gameObject)) b->SetActive(false);
    if (auto* t = cooldownText.Get<engine::Text>(gameObject)) t->text = text;
    // Restarts the two seconds. With texts at 0 s and 1.5 s, the first timer would clear the
    // second text at 2 s, after half a second.
    StopCoroutine("HideDelay");
    StartCoroutine(HideDelaySendGiftTime(), "HideDelay");
}

engine::Routine SendGiftInfoScript::HideDelaySendGiftTime() {
    co_await engine::WaitForSeconds(2.0f);
    if (auto* t = cooldownText.Get<engine::Text>(gameObject)) t->text = "";
}

std::string SendGiftInfoScript::Cooldown() const {
    auto* t = cooldownText.Get<engine::Text>(gameObject);
    return t ? t->text : "";
}

bool SendGiftInfoScript::SendShown() const {
    auto* b = sendBT.Resolve(gameObject);
    return b && b->activeSelf();
}

// ---- received gifts ----

void InboxInfoScript::Awake() { RegisterMethod("AcceptGift", [this] { AcceptGift(); }); }

void InboxInfoScript::SetData(const RequestInfo& entry) {
    info = entry;
    if (auto* i = profileImg.Get<engine::Image>(gameObject)) i->sprite = engine::Sprites::Get(defaultImage());
    if (auto* t = nameText.Get<engine::Text>(gameObject))
        t->text = SocialInterfaceManager::GetName(entry.firstName + " " + entry.lastName, nameLength());
    gameObject->SetActive(true);
    needCheckImage = true;
}

void InboxInfoScript::Update() {
    if (!needCheckImage) return;
    // Gifts are matched by requestId, not by sender, since one friend may have sent several.
    for (auto& g : Social::Info.gifts)
        if (g.requestId == info.requestId && g.picture) info.picture = g.picture;
    if (info.picture) {
        show(profileImg.Get<engine::Image>(gameObject), info.picture);
        needCheckImage = false;
    }
}

void InboxInfoScript::InActive() { gameObject->SetActive(false); }

void InboxInfoScript::AcceptGift() {
    if (SocialInterfaceManager* screen = SocialInterfaceManager::Instance()) screen->AcceptGift(this);
}

}  // namespace Brindle
