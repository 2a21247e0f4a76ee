/*
 * Runs the rare-ore game from a tap on a mole to the prize. RaycastMole finds the mole and opens
 * the panel for its id; the panel starts the gauge, which moves a marker, judges the tap, pays
 * out, and after a pause takes one ore from that mole's stock. When the stock runs out, OnEmptyOre
 * tells the moles and the matching one hides its badge. The static isOpenUI blocks further mole
 * taps until the panel's CloseUI clears it, and isPlayingMinigame blocks a second play until the
 * first has been settled.
 */
#include "events/RareOre.h"

#include <glm/glm.hpp>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "data/kit/SpriteAnimator.h"
#include "data/records/FarmWorldProfiles.h"
#include "data/records/GoodsProfiles.h"
#include "shell/MoneyManager.h"
#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/WaypointMover.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "farm/ShowBonus.h"
#include "shell/WarningDialog.h"

namespace Brindle {

REGISTER_COMPONENT(PointDirection)
REGISTER_COMPONENT(MoleScript)
REGISTER_COMPONENT(RaycastMole)
REGISTER_COMPONENT(SliderContoller)
REGISTER_COMPONENT(RareOreMinigame)

bool RaycastMole::isOpenUI = false;
RareOreMinigame* RareOreMinigame::Instance = nullptr;
engine::Event<const std::string&> RareOreMinigame::OnEmptyOre;

namespace {
// Both are static and would outlive the scene's objects; the listeners hold pointers to moles, so
// they are dropped on reset.
const engine::ClassState resetMoles("RaycastMole", [] {
    RaycastMole::isOpenUI = false;
    RareOreMinigame::OnEmptyOre.RemoveAllListeners();
});

// Points straight into the profile, so DecreseOre changes the stored stock through it. An unknown
// id or an absent profile gives null, which callers must test.
int* stockOf(const std::string& id) {
    MinigameOreProfile* p = DataManager::minigameOreProfile;
    if (!p) return nullptr;
    if (id == "1") return &p->mole1RareOre;
    if (id == "2") return &p->mole2RareOre;
    return nullptr;
}

// Counts the entries in the bag, not the amounts they hold.
bool bagFull() {
    return DataManager::bagsProfile &&
           static_cast<int>(DataManager::bagsProfile->items.size()) >= DataManager::maxItemInBag();
}
}  // namespace

// ---------------- a mole ----------------

int MoleScript::Stock(const std::string& id) {
    const int* s = stockOf(id);
    return s ? *s : 0;
}

void MoleScript::Start() {
    sprite_ = GetComponent<SpriteAnimator>();
    mover_ = GetComponent<engine::WaypointMover>();
    // The callback captures this mole, so OnDestroy has to remove it before the object goes away.
    listener_ = RareOreMinigame::OnEmptyOre.AddListener([this](const std::string& id) { SetNotificationByID(id); });
    if (Stock(moleID) > 0)
        if (engine::GameObject* n = notification.Resolve(gameObject)) n->SetActive(true);
}

void MoleScript::OnDestroy() {
    // The id stays -1 until Start has run, so a mole destroyed earlier has nothing to remove.
    if (listener_ >= 0) RareOreMinigame::OnEmptyOre.RemoveListener(listener_);
}

void MoleScript::SetNotificationByID(const std::string& id) {
    if (id != moleID) return;
    if (engine::GameObject* n = notification.Resolve(gameObject)) n->SetActive(false);
}

bool MoleScript::BadgeShown() const {
    engine::GameObject* n = notification.Resolve(gameObject);
    return n && n->activeSelf();
}

std::string MoleScript::Look() const { return look_; }

void MoleScript::Stop() { engine::Log::Info("Mole Stop"); }

void MoleScript::Update() {
    if (!mover_) return;
    if (engine::GameObject* point = mover_->Current()) {
        const glm::vec3 d = gameObject->transform.position() - point->transform.position();
        // 0.04 is 0.2 squared, which saves a square root: the mole takes the waypoint's direction
        // once it is within 0.2 units, and keeps it until another waypoint sets a new one.
        if (glm::dot(d, d) < 0.04f)
            if (auto* p = point->GetComponent<PointDirection>()) direction = p->getDirectionFromPoint();
    }
    std::string look;
    if (direction == 2) look = mover_->idling ? "IdleLeft" : "RunLeft";
    else if (direction == 3) look = mover_->idling ? "IdleRight" : "RunRight";
    // Play is called only when the look changes, not on every frame. A direction other than 2 or 3
    // leaves the look empty, and the current animation carries on.
    if (!look.empty() && look != look_) {
        look_ = look;
        if (sprite_) sprite_->Play(look);
    }
}

// ---------------- taps on the moles ----------------

void RaycastMole::Start() { isOpenUI = false; }

// Returns true only when the tap opened the panel for a mole; a tap on anything else, or while the
// panel is open, changes nothing.
bool RaycastMole::TapAt(const glm::vec2& screen) {
    if (isOpenUI) return false;
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::main();
    if (!cam) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(glm::vec3(screen, 0.0f)), hit)) return false;
    engine::GameObject* o = hit.gameObject();
    if (!o || o->tag != "Mole") return false;
    auto* mole = o->GetComponent<MoleScript>();
    // The collider that was hit may belong to a child of the mole, so the parents are searched
    // too.
    if (!mole) mole = o->GetComponentInParent<MoleScript>();
    if (!mole) return false;
    engine::GameObject* ui = rareOreUI.Resolve(gameObject);
    if (ui) ui->SetActive(true);
    if (RareOreMinigame* panel = ui ? ui->GetComponent<RareOreMinigame>() : RareOreMinigame::Instance) {
        // The id must be set before UpdateUI, which reads the stock of whichever mole the panel
        // holds.
        panel->moleID = mole->moleID;
        panel->UpdateUI();
        panel->isPlayingMinigame = false;
    }
    isOpenUI = true;
    return true;
}

void RaycastMole::Update() {
    if (engine::Input::GetMouseButtonDown(0) && !isOpenUI) TapAt(glm::vec2(engine::Input::mousePosition()));
}

// ---------------- the gauge ----------------

engine::Slider* SliderContoller::Bar() const {
    engine::GameObject* o = slider.Resolve(gameObject);
    return o ? o->GetComponent<engine::Slider>() : nullptr;
}

void SliderContoller::Init() {
    isStopped = false;
    // The upper bound of the integer draw is exclusive, as the index draw in Stop relies on, so
    // the + 1 lets the top speed come up: 2 and 4 give 2, 3 or 4.
    valueChanger = static_cast<float>(engine::Random::Range(guageMinSpeed, guageMaxSpeed + 1));
    // The close button stays hidden while the marker runs; the coroutine CloseUI brings it back.
    if (engine::GameObject* c = closeButton.Resolve(gameObject)) c->SetActive(false);
    if (engine::GameObject* s = slider.Resolve(gameObject)) s->SetActive(true);
}

void SliderContoller::Update() {
    if (isStopped) return;
    engine::Slider* bar = Bar();
    if (!bar) return;
    // The marker turns round at either end by flipping the sign of its speed, which is in bar
    // units per second.
    if (bar->value >= bar->maxValue || bar->value <= bar->minValue) valueChanger = -valueChanger;
    bar->SetValue(bar->value + valueChanger * engine::Time::deltaTime);
    if (engine::Input::GetMouseButtonDown(0)) Stop();
}

// The isStopped guard means one play is judged and paid once, however often this is called.
void SliderContoller::Stop() {
    if (isStopped) return;
    isStopped = true;
    lastPrize.reset();
    engine::Slider* bar = Bar();
    // With no bar the value falls outside the winning range, so the play counts as a miss.
    const float value = bar ? bar->value : 1.0f;
    if (value >= -0.2f && value <= 0.2f) {
        if (engine::GameObject* fx = bonusAnimationObject.Resolve(gameObject)) fx->SetActive(true);
        random = engine::Random::value();
        // Despite its name, the gold share is the chance of money; an ore gets whatever remains.
        // With 0.65, a draw of 0.40 pays money and 0.80 goes on to the ore draw.
        if (random <= dropProbability.gold) {
            const int money = moneyBonus.empty()
                                  ? 0
                                  : moneyBonus[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(moneyBonus.size())))];
            GetMoney(money);
        } else {
            // A second, separate draw picks the ore by running totals. With 0.5 and 0.35, 0.30 is
            // copper, 0.60 is silver and 0.90 is golden, which takes the rest. A golden ore is
            // thus about 5 % of winning stops (0.35 x 0.15).
            const float s = engine::Random::value();
            if (s <= oreProbability.copper) {
                GetOre("CopperOre");
                ShowOre(spriteList.copper);
            } else if (s <= oreProbability.copper + oreProbability.silver) {
                GetOre("SilverOre");
                ShowOre(spriteList.silver);
            } else {
                GetOre("GoldenOre");
                ShowOre(spriteList.gold);
            }
        }
    }
    // Runs after a miss as well, so every judged play ends the same way and costs an ore.
    StartCoroutine(CloseUI(), "CloseUI");
}

void SliderContoller::GetMoney(int money) {
    MoneyManager::AddMoney(money, true);
    ShowMoney(money);
    lastPrize = std::make_pair(std::string("money"), std::to_string(money));
}

// Must run before ShowOre, which reads oreKept to choose between the prize and the full-bag
// warning. lastPrize names the ore even when the bag could not take it.
void SliderContoller::GetOre(const std::string& ore) {
    lastPrize = std::make_pair(std::string("ore"), ore);
    oreKept = !bagFull();
    if (oreKept) DataManager::bagsProfile->items.emplace_back(ore, "Item_" + ore + "_128", 1, "true");
}

void SliderContoller::ShowOre(const engine::SpritePtr& sprite) {
    // An ore the full bag kept out is not shown as won: the player hears why instead.
    if (!oreKept) {
        if (WarningDialog* w = WarningDialog::Instance()) w->ShowDialog("Minigame", "FullBag");
        return;
    }
    if (ShowBonus* b = ShowBonus::Spawn(panelBonus.Resolve(gameObject), centerAnchor.Resolve(gameObject)))
        b->ShowImage(sprite);
}

void SliderContoller::ShowMoney(int money) {
    if (ShowBonus* b = ShowBonus::Spawn(panelBonus.Resolve(gameObject), centerAnchor.Resolve(gameObject))) b->Show(money);
}

// The two seconds leave the stopped marker and the prize on view. The stock drops only after that,
// and isPlayingMinigame stays set meanwhile, so a new play cannot begin before this one is
// counted.
engine::Routine SliderContoller::CloseUI() {
    co_await engine::WaitForSeconds(2.0f);
    if (engine::GameObject* c = closeButton.Resolve(gameObject)) c->SetActive(true);
    if (engine::GameObject* s = slider.Resolve(gameObject)) s->SetActive(false);
    if (RareOreMinigame* panel = RareOreMinigame::Instance) {
        panel->DecreseOre();
        panel->UpdateUI();
        panel->isPlayingMinigame = false;
    }
}

// ---------------- the panel ----------------

void RareOreMinigame::Awake() {
    // The methods are registered by name so that they can be called through a string.
    Instance = this;
    RegisterMethod("PlayMinigame", [this] { PlayMinigame(); });
    RegisterMethod("CloseUI", [this] { CloseUI(); });
}

void RareOreMinigame::OnDestroy() {
    // Only the current instance clears the pointer, so an older panel's destruction does not unset
    // a newer one.
    if (Instance == this) Instance = nullptr;
}

SliderContoller* RareOreMinigame::Gauge() const {
    engine::GameObject* o = sliderContoller.Resolve(gameObject);
    return o ? o->GetComponent<SliderContoller>() : nullptr;
}

std::string RareOreMinigame::Label() const {
    engine::GameObject* o = amountText.Resolve(gameObject);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

void RareOreMinigame::UpdateUI() {
    engine::GameObject* o = amountText.Resolve(gameObject);
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = "X " + std::to_string(MoleScript::Stock(moleID));
}

void RareOreMinigame::PlayMinigame() {
    if (isPlayingMinigame || MoleScript::Stock(moleID) <= 0) return;
    // Checked before the gauge starts, so a player with a full bag does not spend an ore on a
    // prize that could not be kept.
    if (bagFull()) {
        if (WarningDialog* w = WarningDialog::Instance()) w->ShowDialog("Minigame", "FullBag");
        return;
    }
    if (SliderContoller* g = Gauge()) g->Init();
    isPlayingMinigame = true;
}

// Clearing the flag is what lets RaycastMole accept taps again; hiding the panel alone would leave
// the moles unresponsive.
void RareOreMinigame::CloseUI() {
    RaycastMole::isOpenUI = false;
    gameObject->SetActive(false);
}

// PlayMinigame has already required a stock of at least 1. Going from 2 to 1 is silent; going from
// 1 to 0 raises the event with this mole's id.
void RareOreMinigame::DecreseOre() {
    int* s = stockOf(moleID);
    if (!s) return;
    --*s;
    if (*s <= 0) OnEmptyOre.Invoke(nullptr, moleID);
}

// Settles a play at once, with the same steps the gauge's CloseUI takes after its wait; running
// both for one play would use up two ores.
void RareOreMinigame::FinishMinigame() {
    DecreseOre();
    UpdateUI();
    isPlayingMinigame = false;
}

void RareOreMinigame::Init() {
    UpdateUI();
    isPlayingMinigame = false;
}

}  // namespace Brindle
