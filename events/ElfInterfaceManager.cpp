/*
 * Runs the elf offer from the HUD button to the called elf. Start dresses the offer for the slot's
 * visitor and hides what is spent or too late; ShowElfInterface opens the panel. Both ways of
 * paying, the video and the diamonds, end alike: the offer is marked as used, the thanks are shown
 * and ElfManager::CallElf leaves the call in the slot. Panels are shown and hidden by moving them
 * between two y positions, which the state queries read back.
 */
#include "events/ElfInterfaceManager.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "shell/DaySteps.h"
#include "shell/MoneyManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "events/ElfManager.h"
#include "online/Ad.h"
#include "online/Analytic.h"
#include "shell/TimeManager.h"

namespace Brindle {

REGISTER_COMPONENT(ElfInterfaceManager)

namespace {

// The looks of each elf: name key, portrait, HUD button and its pressed picture.
struct Looks {
    const char* name;
    const char* portrait;
    const char* button;
    const char* pressed;
};
// The entries are static, so the returned pointer stays valid. None and unknown values give
// nullptr, which a caller must check or rule out first, as Start does.
const Looks* looksOf(ElfInterfaceManager::ElfType type) {
    static const Looks boy{"Mana", "Mana_Small", "ElfBoy", "ElfBoyAc"};
    static const Looks girl{"Mani", "Manee_Small", "ElfGirl", "ElfGirlAc"};
    if (type == ElfInterfaceManager::ElfType::Mana) return &boy;
    if (type == ElfInterfaceManager::ElfType::Mani) return &girl;
    return nullptr;
}

void placeY(engine::GameObject* o, float y) {
    if (auto* r = o ? engine::RectTransform::Of(o) : nullptr) UIExtensions::SetAnchoredPositionY(*r, y);
}

// Compares exactly, which suits positions written by placeY from the same constants. A missing or
// inactive object counts as not there.
bool atY(engine::GameObject* o, float y) {
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    return r && o->activeInHierarchy() && r->anchoredPosition.y == y;
}

void setText(const engine::ObjectRef& ref, const engine::GameObject* from, const std::string& text) {
    if (auto* t = ref.Get<engine::Text>(from)) t->text = text;
}


}  // namespace

// The result is also the front half of the text keys: Mana gives "Mana_elfWelcome" and
// "Mana_elfAccept". Changing a name here changes which texts are looked up.
std::string ElfInterfaceManager::Name(ElfType type) {
    const Looks* l = looksOf(type);
    return l ? l->name : "None";
}

void ElfInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("ShowElfInterface", [this] { ShowElfInterface(); });
    RegisterMethod("HideElfInterface", [this] { HideElfInterface(); });
    RegisterMethod("ShowVideo", [this] { ShowVideo(); });
    RegisterMethod("BuyElfWithGem", [this] { BuyElfWithGem(); });
}

void ElfInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ElfInterfaceManager::Start() {
    const int type = ElfManager::GetElfType();
    // Anything but the two known elves switches the whole group off and skips the setup, so
    // looksOf cannot return null further down.
    if (type != ElfManager::Boy && type != ElfManager::Girl) {
        elfType = ElfType::None;
        gameObject->SetActive(false);
        return;
    }
    gameObject->SetActive(true);
    elfType = type == ElfManager::Boy ? ElfType::Mana : ElfType::Mani;
    // Both pay buttons come on first; the checks below then disable or hide them as the day's
    // state demands.
    ShowButton();
    setText(gemPriceLB, gameObject, std::to_string(gemPrice));
    const Looks* looks = looksOf(elfType);
    if (auto* img = elfPortrait.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get(looks->portrait);
    setText(nameLB, gameObject, TextManager::GetText(looks->name));
    if (engine::GameObject* b = buttonElf.Resolve(gameObject)) {
        if (auto* img = b->GetComponent<engine::Image>()) img->sprite = engine::Sprites::Get(looks->button);
        if (auto* button = b->GetComponent<engine::Button>()) {
            button->transition = "SpriteSwap";
            button->pressedSprite = engine::Sprites::Get(looks->pressed);
            // The disabled picture is the normal one, so the HUD button looks the same when it
            // cannot be pressed.
            button->disabledSprite = engine::Sprites::Get(looks->button);
        }
    }
    if (!Ad::Ready()) DisabledButton(btnWatchAd.Resolve(gameObject));
    if (MoneyManager::Diamond() < gemPrice) DisabledButton(btnInApp.Resolve(gameObject));
    // A spent offer loses its pay buttons and the HUD button. One that is merely late loses just
    // the HUD button, the way into the panel.
    if (ElfManager::IsShowElfToday()) {
        HideButton();
        HideElfButton();
    } else if (TimeManager::IsAfterTime(hideAfterTime)) {
        HideElfButton();
    }
}

void ElfInterfaceManager::setDetail(const std::string& key) {
    detailKey_ = key;
    setText(detailLB, gameObject, TextManager::GetText(key));
}

void ElfInterfaceManager::ShowElfInterface() {
    setDetail(Name(elfType) + "_elfWelcome");
    engine::GameObject* gem = btnInApp.Resolve(gameObject);
    // Checked again at each opening, because the diamonds may have changed since Start. With a
    // price of 5, a balance of 5 enables the button and 4 disables it.
    if (MoneyManager::Diamond() >= gemPrice) EnabledButton(gem);
    else DisabledButton(gem);
    if (elfType != ElfType::None) placeY(elfInterfaceObj.Resolve(gameObject), kShownY);
}

void ElfInterfaceManager::HideElfInterface() { placeY(elfInterfaceObj.Resolve(gameObject), kHiddenY); }

void ElfInterfaceManager::ShowVideo() {
    // One video at a time: a second press while one runs would pay twice.
    if (videoRunning_) return;
    StartCoroutine(ShowVideoRoutine(), "ShowVideo");
}

// The running flag goes up before the wait and comes down before the result is handled, so
// VideoRunning covers just the time the video is out. The panel closes behind the loading overlay;
// a completed video brings it back through ShowElfAccept, while after a skipped one the player
// reopens it from the HUD button.
engine::Routine ElfInterfaceManager::ShowVideoRoutine() {
    videoRunning_ = true;
    placeY(loadingObj.Resolve(gameObject), kShownY);
    HideElfInterface();
    Analytic::LogEvent("AdForElf");
    const bool completed = co_await Ad::Show();
    videoRunning_ = false;
    OnVideoFinish(completed);
}

void ElfInterfaceManager::OnVideoFinish(bool completed) {
    // Watched or not, the overlay goes: the offer stays usable after a skipped video.
    placeY(loadingObj.Resolve(gameObject), kHiddenY);
    if (!completed) return;
    // ShowElfAccept only changes what is on screen. The two ElfManager calls write the slot: one
    // marks today's offer as used, the other asks for the help, which ElfManager starts later.
    ShowElfAccept();
    ElfManager::SetShowElfToday(1);
    HideButton();
    ElfManager::CallElf();
}

void ElfInterfaceManager::BuyElfWithGem() {
    // The button is off without the diamonds; a press that still gets through pays nothing.
    if (!MoneyManager::RemoveDiamond(gemPrice)) return;
    DataManager::SaveProfile();
    Analytic::LogEvent("DiamondForElf");
    ElfManager::SetShowElfToday(1);
    ShowElfAccept();
    HideButton();
    ElfManager::CallElf();
}

void ElfInterfaceManager::ShowElfAccept() {
    // Opening the panel writes the welcome text, so the thanks must be set afterwards or the
    // welcome would replace them.
    ShowElfInterface();
    setDetail(Name(elfType) + "_elfAccept");
    HideElfButton();
}

void ElfInterfaceManager::ShowButton() {
    ShowButton(btnWatchAd.Resolve(gameObject));
    ShowButton(btnInApp.Resolve(gameObject));
}

void ElfInterfaceManager::ShowButton(engine::GameObject* button) {
    if (button) button->SetActive(true);
}

void ElfInterfaceManager::HideButton() {
    if (engine::GameObject* b = btnWatchAd.Resolve(gameObject)) b->SetActive(false);
    if (engine::GameObject* b = btnInApp.Resolve(gameObject)) b->SetActive(false);
}

// Moves the group away instead of deactivating it: this object and its component stay active, and
// the panel can still show the thanks.
void ElfInterfaceManager::HideElfButton() { placeY(gameObject, kHiddenY); }

void ElfInterfaceManager::EnabledButton(engine::GameObject* button) {
    if (auto* b = button ? button->GetComponent<engine::Button>() : nullptr) b->interactable = true;
}

void ElfInterfaceManager::DisabledButton(engine::GameObject* button) {
    if (auto* b = button ? button->GetComponent<engine::Button>() : nullptr) b->interactable = false;
}

bool ElfInterfaceManager::OfferShown() const {
    // Any height except the parked one counts as shown, because the group's normal place comes
    // from the layout and need not be y 0.
    auto* r = engine::RectTransform::Of(gameObject);
    return r && gameObject->activeInHierarchy() && r->anchoredPosition.y != kHiddenY;
}

bool ElfInterfaceManager::PanelShown() const { return atY(elfInterfaceObj.Resolve(gameObject), kShownY); }

bool ElfInterfaceManager::LoadingShown() const { return atY(loadingObj.Resolve(gameObject), kShownY); }

// ---- the day's step (shell/DaySteps.h) ----

namespace {
// The elf's button goes from its hour on, in scenes with the elf's panel.
const engine::FillHook hideAtItsHour(DaySteps::Step("ElfInterfaceManager.HideElfButton"), [](const DayCall&) {
    // The instance is null in scenes without the offer, and the step then does nothing. Parking an
    // offer that is already parked changes nothing.
    ElfInterfaceManager* m = ElfInterfaceManager::instance;
    if (m && TimeManager::IsAfterTime(ElfInterfaceManager::hideAfterTime)) m->HideElfButton();
    return false;
});
}  // namespace

}  // namespace Brindle
