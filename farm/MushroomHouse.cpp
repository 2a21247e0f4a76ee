/*
 * Runs the mushroom house: a growing time is chosen, spots are planted, elapsed seconds raise
 * their level, and ripe ones are sold or spoiled ones binned. MiniGameAPI replies supply the
 * elapsed time and whether a run exists, while the saved rows hold which spots are planted (Num)
 * and the chosen hours (Status of row 1). Mushroom::Update drives everything from a few flags:
 * isPlant for a run in progress, isChecking for a run reported by the reply, canMake for
 * permission to start one, isRestarting for a run that has ended. Each ChildMushroom handles its
 * own look and flight and reports back through Mushroom::Instance.
 */
#include "farm/MushroomHouse.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "data/kit/SpriteAnimator.h"
#include "data/records/FarmWorldProfiles.h"
#include "shell/MoneyManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "engine/core/World.h"
#include "shell/EventManager.h"
#include "farm/ShowBonus.h"
#include "online/Push.h"

namespace Brindle {

REGISTER_COMPONENT(UiControl)
REGISTER_COMPONENT(ChildMushroom)
REGISTER_COMPONENT(Mushroom)
REGISTER_COMPONENT(ClockTime)

Mushroom* Mushroom::Instance = nullptr;

namespace {
// Marks that the house has been visited; Start shows the intro only while this key is absent.
constexpr const char* kEntered = "minigame_mushroom_entered";

MushRoomProfile* profile() { return DataManager::mushRoomProfile; }

// The saved row of a spot, added (empty) when the save holds fewer rows than the house has spots.
MushRoom& row(size_t i) {
    // Row 1 also carries the run's hours, so at least two rows are made even for spot 0; asking
    // for spot 5 makes six. The profile must be loaded. The returned reference must not be kept
    // across a later call, which may grow the list and move the rows.
    auto& obj = profile()->obj;
    while (obj.size() <= std::max<size_t>(i, 1)) obj.emplace_back(0, 0);
    return obj[i];
}

void setActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// ---------------- the panels ----------------

void UiControl::HideAllPanels() {
    setActive(PanelMake.Resolve(gameObject), false);
    setActive(PanelDiscard.Resolve(gameObject), false);
}

void UiControl::OpenPanelMake() {
    setActive(PanelMake.Resolve(gameObject), true);
    setActive(PanelDiscard.Resolve(gameObject), false);
}

// Closing this panel does not leave the screen empty: it swaps in the discard panel. HideAllPanels
// is the call that removes both.
void UiControl::ClosePanelMake() {
    setActive(PanelMake.Resolve(gameObject), false);
    setActive(PanelDiscard.Resolve(gameObject), true);
}

std::string UiControl::Shown() const {
    engine::GameObject* m = PanelMake.Resolve(gameObject);
    engine::GameObject* d = PanelDiscard.Resolve(gameObject);
    const bool make = m && m->activeSelf(), discard = d && d->activeSelf();
    return make && discard ? "both" : make ? "make" : discard ? "discard" : "none";
}

// ---------------- a spot ----------------

void ChildMushroom::Awake() { bind(); }

// Called from Awake, Init and Plant, since the house may call Init on a spot whose own Awake has
// not run yet. The guard makes the first call count, so holderStart_ keeps the resting place from
// before any flight.
void ChildMushroom::bind() {
    if (bound_) return;
    bound_ = true;
    sprite_ = GetComponent<SpriteAnimator>();
    animator_ = GetComponent<engine::Animator>();
    renderer_ = GetComponent<engine::Renderer>();
    if (engine::GameObject* h = Holder()) holderStart_ = h->transform.localPosition;
}

// Flights move the parent, so that whatever hangs under it travels along; a spot without a parent
// moves itself.
engine::GameObject* ChildMushroom::Holder() const {
    engine::Transform* p = gameObject->transform.parent();
    return p ? p->gameObject : gameObject;
}

// An enabled renderer is what marks a spot as occupied; the house uses this to decide whether a
// run is over.
bool ChildMushroom::Visible() const { return renderer_ && renderer_->enabled(); }

std::string ChildMushroom::Look() const { return look_; }

void ChildMushroom::show(const std::string& animation) {
    look_ = animation;
    if (sprite_) sprite_->Play(animation);
}

void ChildMushroom::Update() {
    if (!randomIdle) return;
    idleClock_ += engine::Time::deltaTime;
    // Every three seconds of idling one of the idle values 0, 1 or 2 is drawn; the upper bound is
    // exclusive.
    if (idleClock_ >= 3.0f) {
        idleClock_ = 0.0f;
        if (animator_) animator_->SetInteger("idle", engine::Random::Range(0, 3));
    }
}

void ChildMushroom::Init() {
    bind();
    if (renderer_) renderer_->SetEnabled(false);
}

void ChildMushroom::Plant() {
    bind();
    if (renderer_) renderer_->SetEnabled(true);
    statusMR = 1;
    // An earlier flight may have left the holder elsewhere, so it is put back before the new
    // mushroom shows.
    if (engine::GameObject* h = Holder()) h->transform.localPosition = holderStart_;
    show("level0");
    if (animator_) animator_->SetInteger("idle", 0);
    randomIdle = true;
}

// The status changes on every call, but each look is started once per planting: lv1 to lv4 are
// true until their look has played, and Renew sets them again. Levels may be skipped, so a spot
// can go from planted straight to 3.
void ChildMushroom::Vegetate(int level) {
    statusMR = level;
    // The null entry at 0 lets the level serve as the index; the range test keeps it from being
    // read.
    bool* flags[] = {nullptr, &lv1, &lv2, &lv3, &lv4};
    if (level >= 1 && level <= 3 && *flags[level]) {
        show("level" + std::to_string(level));
        *flags[level] = false;
        randomIdle = true;
    } else if (level == 4 && lv4) {
        show("level4");
        lv4 = false;
        randomIdle = false;
        if (animator_) animator_->SetInteger("idle", 0);
    }
}

// Returns the spot to empty. With the renderer off it no longer counts as Visible, and the lv
// flags are armed for the next planting.
void ChildMushroom::Renew() {
    statusMR = 0;
    if (renderer_) renderer_->SetEnabled(false);
    show("level0");
    randomIdle = false;
    hovered = false;
    if (animator_) {
        animator_->SetInteger("idle", 0);
        animator_->SetTrigger("backToIdle");
    }
    lv1 = lv2 = lv3 = lv4 = true;
}

void ChildMushroom::PointerEnter() {
    hovered = true;
    // Only ripe (3) and spoiled (4) mushrooms get a highlighted look, the same two levels that
    // TapAt acts on.
    if (statusMR == 3) show("level3Ac");
    else if (statusMR == 4) show("level4Ac");
}

void ChildMushroom::PointerExit() {
    hovered = false;
    if (statusMR == 3) show("level3");
    else if (statusMR == 4) show("level4");
}

engine::Routine ChildMushroom::Sell(engine::Transform* basket, float speed) { return fly(basket, speed, true); }

engine::Routine ChildMushroom::Discard(engine::Transform* bin, float speed) { return fly(bin, speed, false); }

// One coroutine serves both flights; pay only adds the bonus display and the sound, as TapAt has
// already booked the money. Each round tests for arrival, then pulls the mushroom out once, then
// moves a step.
engine::Routine ChildMushroom::fly(engine::Transform* to, float speed, bool pay) {
    engine::GameObject* holder = Holder();
    for (;;) {
        // Read anew in each round, so a moving target is followed. Without a target the holder's
        // own position is used, the distance is 0 and the spot is cleared at once.
        const glm::vec3 target = to ? to->position() : holder->transform.position();
        if (glm::distance(holder->transform.position(), target) < 0.5f) {
            // Has to come before CheckStatusMR: a spot still visible there would keep the last
            // mushroom of a run from ending it.
            Renew();
            if (pay && Mushroom::Instance) {
                Mushroom::Instance->ShowMoney(Mushroom::kPrice);
                Mushroom::Instance->PlayMoneySound();
            }
            if (Mushroom::Instance) Mushroom::Instance->CheckStatusMR();
            holder->transform.localPosition = holderStart_;
            isMoving = false;
            co_return;
        }
        // Runs in the first round only. Setting isMoving before the two-second pull already blocks
        // further taps and level changes during the wait.
        if (!isMoving) {
            isMoving = true;
            randomIdle = false;
            if (animator_) animator_->SetTrigger("pull");
            co_await engine::WaitForSeconds(2.0f);
        }
        const glm::vec3 at = holder->transform.position();
        const glm::vec3 step = target - at;
        const float d = glm::length(step), move = speed * engine::Time::deltaTime;
        // The last step lands on the target instead of passing it, and a distance of 0 never
        // reaches the division. With speed 5 and a frame of 0.02 s the move is 0.1, so at distance
        // 3 a thirtieth of the way is covered.
        holder->transform.setPosition(d <= move ? target : at + step / d * move);
        co_await engine::WaitForEndOfFrame();
    }
}

// ---------------- the house ----------------

int Mushroom::Yield(int hours) {
    // The number of spots planted for a growing time. The 0 for other hours doubles as the test
    // for an unknown time throughout the house.
    switch (hours) {
        case 2: return 5;
        case 4: return 10;
        case 6: return 16;
        case 8: return 22;
        default: return 0;
    }
}

// Tested from the highest level down, so a player who returns late jumps straight to the right
// one, and a level never falls. For 4 hours the limits are 0.1, 7200, 14400 and 25200 seconds: at
// 30000 with current 0 the result is 4, at 15000 it is 3.
int Mushroom::LevelFor(double t, int h, int current) {
    if (t > 3600.0 * (h + 3) && current <= 3) return 4;
    if (t > 3600.0 * h && current <= 2) return 3;
    if (t > 3600.0 * h * 0.5 && current <= 1) return 2;
    if (t > 0.1 && current <= 0) return 1;
    return current;
}

void Mushroom::Awake() {
    Instance = this;
    // Inactive spots are included. The position in this list is also the index of the saved row,
    // so reordering spots in the scene would attach old saves to other spots.
    mushrooms = gameObject->GetComponentsInChildren<ChildMushroom>(true);
    for (ChildMushroom* m : mushrooms) m->Init();
    if (engine::GameObject* c = controller.path.empty() ? engine::GameObject::Find("Controller") : ref(controller))
        getUiControl = c->GetComponent<UiControl>();
    // Start schedules "CheckStatusGame" and "TimeOut" by name, so those strings must match the
    // ones registered here.
    RegisterMethod("Restart", [this] { Restart(); });
    RegisterMethod("ExitMushRoomButton", [this] { ExitMushRoomButton(); });
    RegisterMethod("CheckStatusGame", [this] { CheckStatusGame(); });
    RegisterMethod("TimeOut", [this] { TimeOut(); });
}

void Mushroom::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Mushroom::Start() {
    // Each growing-time button starts a run of its hours.
    for (ButtonMake* b : engine::FindObjectsOfType<ButtonMake>(true))
        if (auto* button = b->gameObject->GetComponent<engine::Button>())
            button->onClick.AddListener([this, o = b->gameObject] { MakeMushRoomByButton(o); });
    EventManager::OnEnterMiniGame(1);
    if (profile())
        while (profile()->obj.size() < std::max<size_t>(mushrooms.size(), 2)) profile()->obj.emplace_back(0, 0);
    // The first read comes after half a second, then one each half hour, replacing the locally
    // counted time with the reply's.
    InvokeRepeating("CheckStatusGame", 0.5f, 1800.0f);
    if (getUiControl) getUiControl->HideAllPanels();
    if (engine::PlayerPrefs::HasKey(kEntered)) {
        // Ten seconds without a successful read bring up the network message. A first visit shows
        // the intro and schedules no such limit.
        Invoke("TimeOut", 10.0f);
    } else {
        setActive(ref(spriteLoading), false);
        setActive(ref(panelIntro), true);
        engine::PlayerPrefs::SetInt(kEntered, 1);
    }
    setTimerText(" - ");
    setRing(0.0f);
    showGrowing(false, false);
    currentLvl = 0;
}

void Mushroom::setTimerText(const std::string& text) {
    if (engine::GameObject* o = ref(timerText))
        if (auto* t = o->GetComponent<engine::Text>()) t->text = text;
}

// The clamp matters once a run is past its hours, when the callers' formula turns negative.
void Mushroom::setRing(float fill) {
    if (engine::GameObject* o = ref(timerUI))
        if (auto* i = o->GetComponent<engine::Image>()) i->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

void Mushroom::showGrowing(bool shown, bool growing) {
    engine::GameObject* o = ref(mushroomAnimation);
    if (!o) return;
    o->SetActive(shown);
    if (shown)
        if (auto* a = o->GetComponent<engine::Animator>()) a->SetBool("isGrowing", growing);
}

std::string Mushroom::Message() const {
    engine::GameObject* p = ref(panelTimeOut);
    // The message panel is hidden by moving it to y = 10000, not by switching it off, so being
    // active is not enough: it counts as shown only at y = 0.
    if (!p || !p->activeInHierarchy() || engine::RectTransform::Of(p)->anchoredPosition.y != 0.0f) return "";
    engine::GameObject* l = ref(labelTimeOut);
    auto* t = l ? l->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

void Mushroom::CheckStatusGame() {
    MiniGameAPI::CheckMushroom([this](const MiniGameAPI::Reply& r) { CheckHandler(r); });
}

void Mushroom::CheckHandler(const MiniGameAPI::Reply& reply) {
    // A failed read keeps the house as it is and says so.
    if (reply.failed()) {
        if (engine::GameObject* l = ref(labelTimeOut))
            if (auto* t = l->GetComponent<engine::Text>()) t->text = TextManager::GetText("minigame_network_error");
        if (engine::GameObject* p = ref(panelTimeOut)) engine::RectTransform::Of(p)->anchoredPosition.y = 0.0f;
        setActive(ref(spriteLoading), false);
        return;
    }
    // Update reacts to this flag: a reported run that is not yet planted here is rebuilt from the
    // saved rows.
    isChecking = reply.found();
    timeOfMushroom = static_cast<double>(reply.seconds);
    minigameReady = true;
    setActive(ref(spriteLoading), false);
    // Takes away a message left by an earlier failed read or by TimeOut.
    if (engine::GameObject* p = ref(panelTimeOut)) engine::RectTransform::Of(p)->anchoredPosition.y = 10000.0f;
    if (!getUiControl) return;
    if (isChecking) getUiControl->ClosePanelMake();
    else getUiControl->OpenPanelMake();
}

// The reply to a store or discard is not looked at; a fresh read decides which panel shows and
// what time counts.
void Mushroom::SimpleHandler(const MiniGameAPI::Reply&) { CheckStatusGame(); }

void Mushroom::TimeOut() {
    // Set by the first successful read, which makes this late call harmless.
    if (minigameReady) return;
    if (engine::GameObject* l = ref(labelTimeOut))
        if (auto* t = l->GetComponent<engine::Text>()) t->text = TextManager::GetText("minigame_network_error");
    if (engine::GameObject* p = ref(panelTimeOut)) engine::RectTransform::Of(p)->anchoredPosition.y = 0.0f;
    setActive(ref(spriteLoading), false);
}

void Mushroom::MakeMushRoomByButton(engine::GameObject* button) {
    // A button without ButtonMake counts as 0 hours, which Yield treats as unknown, so no spot is
    // planted.
    auto* make = button ? button->GetComponent<ButtonMake>() : nullptr;
    MakeMushRoom(make ? make->Hour : 0);
}

void Mushroom::MakeMushRoom(int hours) {
    if (getUiControl) getUiControl->ClosePanelMake();
    hourToMake = hours;
    // Saved so that the run can be rebuilt on a later visit; ClockTime reads the hours from the
    // same row.
    row(1).Status = hourToMake;
    // A growing time the table does not know shows no ring or clock: only the discard button.
    const bool known = Yield(hourToMake) > 0;
    showGrowing(known, true);
    setTimerText(known ? std::to_string(hourToMake) + " Hrs" : " - ");
    SendMake();
    DataManager::SaveProfile();
}

void Mushroom::SendMake() {
    // Closed here and opened again by Update when the run ends, so one run cannot be stored twice.
    if (canMake) {
        canMake = false;
        MiniGameAPI::StoreMushroom([this](const MiniGameAPI::Reply& r) { SimpleHandler(r); });
        // The house may have fewer spots than the yield: 8 hours give 22, but with 20 spots 20 are
        // planted.
        const int n = std::min<int>(Yield(hourToMake), static_cast<int>(mushrooms.size()));
        // For 4 hours the first notice comes after 14400 seconds, when level 3 begins, and the
        // second after 24600, ten minutes before level 4 at 25200.
        Push::ScheduleLocalNotification("mushroom_collect", "Mushrooms ready", "Mushrooms are ready to be collected",
                                        3600 * hourToMake);
        Push::ScheduleLocalNotification("mushroom_spoiled", "Mushrooms spoiled soon",
                                        "Mushrooms are about to get spoiled in 10 minutes",
                                        3600 * (hourToMake + 3) - 600);
        for (int i = 0; i < n; ++i) {
            mushrooms[static_cast<size_t>(i)]->Plant();
            row(static_cast<size_t>(i)).Num = 1;
        }
        DataManager::SaveProfile();
        // Starts the time count in Update and also keeps it from rebuilding the run from the rows.
        isPlant = true;
    }
}

void Mushroom::Restart() {
    if (!isPlant) return;
    isPlant = false;
    // With both flags down, Update neither counts time nor plants the spots again while they fly
    // to the bin.
    isChecking = false;
    bool any = false;
    for (ChildMushroom* m : mushrooms)
        if (m->Visible()) {
            // Status 1 is neither ripe nor spoiled, so a tap on a mushroom being thrown away
            // cannot sell it.
            m->statusMR = 1;
            m->Vegetate(1);
        }
    engine::Transform* bin = ref(binTrf) ? &ref(binTrf)->transform : nullptr;
    for (size_t i = 0; i < mushrooms.size(); ++i) {
        row(i).Num = 0;
        // One already in flight is left alone; a second coroutine would pull at the same holder.
        if (mushrooms[i]->Visible() && !mushrooms[i]->isMoving) {
            any = true;
            mushrooms[i]->StartCoroutine(mushrooms[i]->Discard(bin, mushroomSpeed));
        }
    }
    // Nothing left to throw away: the run is over at once.
    if (!any) isRestarting = true;
}

void Mushroom::ExitMushRoomButton() {
    EventManager::OnExitMiniGame();
    setActive(ref(spriteFadeOut), true);
    // The lambda captures nothing, and must stay so: the temporary is gone after this statement,
    // while the coroutine resumes a second later and would read dead captures.
    StartCoroutine([]() -> engine::Routine {
        co_await engine::WaitForSeconds(1.0f);
        engine::SceneManager::LoadScene("VillageScene");
    }());
}

void Mushroom::CheckStatusMR() {
    for (ChildMushroom* m : mushrooms)
        if (m->Visible()) return;
    // Only a flag is raised; Update does the reset, so a call from inside a flight does not
    // restart the house midway.
    isRestarting = true;
}

void Mushroom::ShowMoney(int amount) {
    if (ShowBonus* b = ShowBonus::Spawn(ref(panelBonus), ref(centerAnchor))) b->Show(amount);
}

void Mushroom::PlayMoneySound() {
    if (engine::GameObject* o = ref(moneySound))
        if (auto* a = o->GetComponent<engine::AudioSource>()) a->Play();
}

void Mushroom::applyLevel(int level) {
    // An older run of levelRoutine may still be waiting between spots; left alive, it could set
    // spots back to the lower level.
    StopCoroutine("Level");
    StartCoroutine(levelRoutine(level), "Level");
}

engine::Routine Mushroom::levelRoutine(int level) {
    for (ChildMushroom* m : mushrooms) {
        if (m->Visible() && !m->isMoving) m->Vegetate(level);
        // A coin toss after each spot, so that they change one after another. With 10 spots the
        // last may lag up to nine seconds behind currentLvl, and until then it answers taps by its
        // old status.
        if (engine::Random::Range(0, 2) == 1) co_await engine::WaitForSeconds(1.0f);
    }
}

ChildMushroom* Mushroom::SpotAt(const glm::vec2& screen) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    engine::RaycastHit hit;
    // Only hits within 10 units of the ray's start count, and only on an object tagged "Mushroom".
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(glm::vec3(screen, 0.0f)), hit, 10.0f)) return nullptr;
    engine::GameObject* o = hit.gameObject();
    if (!o || o->tag != "Mushroom") return nullptr;
    for (ChildMushroom* m : mushrooms)
        if (m->gameObject == o || m->Holder() == o) return m;
    return nullptr;
}

void Mushroom::TapAt(const glm::vec2& screen) {
    ChildMushroom* m = SpotAt(screen);
    if (!m) return;
    const size_t i = static_cast<size_t>(std::find(mushrooms.begin(), mushrooms.end(), m) - mushrooms.begin());
    // Spoiled mushrooms go to the bin unpaid. The row is cleared and saved before the flight, so
    // the spot stays empty if the scene is left on the way.
    if (m->statusMR == 4 && !m->isMoving) {
        row(i).Num = 0;
        DataManager::SaveProfile();
        m->StartCoroutine(m->Discard(ref(binTrf) ? &ref(binTrf)->transform : nullptr, mushroomSpeed));
    } else if (m->statusMR == 3 && !m->isMoving) {
        // Paid and saved with the spot cleared: the flight to the basket only
        // shows it, so leaving the scene on the way loses nothing.
        row(i).Num = 0;
        MoneyManager::AddMoney(kPrice, true);
        DataManager::SaveProfile();
        m->StartCoroutine(m->Sell(ref(basketTrf) ? &ref(basketTrf)->transform : nullptr, mushroomSpeed));
    }
    CheckStatusMR();
}

void Mushroom::Update() {
    if (isRestarting) {
        // Lowered first, so the reset and the discard request run once per ended run.
        isRestarting = false;
        timeOfMushroom = 0.0;
        setTimerText(" - ");
        isPlant = false;
        canMake = true;
        isChecking = false;
        setRing(0.0f);
        showGrowing(false, false);
        currentLvl = 0;
        MiniGameAPI::DiscardMushroom([this](const MiniGameAPI::Reply& r) { SimpleHandler(r); });
        row(0).Status = 0;
        DataManager::SaveProfile();
    }
    if (isPlant && Yield(hourToMake) > 0) {
        // The level is worked out before this frame's time is added, and a change is passed on
        // once, since currentLvl then equals it.
        const int level = LevelFor(timeOfMushroom, hourToMake, currentLvl);
        if (level != currentLvl) {
            currentLvl = level;
            applyLevel(level);
            if (level == 4 && getUiControl) getUiControl->ClosePanelMake();
            // Ripe mushrooms need neither panel; once they spoil, the call above brings the
            // discard panel back.
            if (level == 3) {
                showGrowing(true, false);
                if (getUiControl) getUiControl->HideAllPanels();
            }
        }
    }
    if (isPlant) {
        timeOfMushroom += engine::Time::deltaTime;
        // Empties with time: halfway through the growing time the fill is 0.5. The Yield test also
        // keeps 0 hours out of the division.
        if (Yield(hourToMake) > 0) setRing(static_cast<float>(1.0 - timeOfMushroom / (timeOfHr * hourToMake)));
    }
    // The return to a house with a run under way. Hours and planted spots come from the save, the
    // elapsed time from the reply. Setting isPlant makes this run once; the next frame raises the
    // level from currentLvl to what the elapsed time demands.
    if (isChecking && !isPlant) {
        hourToMake = row(1).Status;
        for (size_t i = 0; i < mushrooms.size(); ++i)
            if (row(i).Num == 1) {
                mushrooms[i]->Plant();
                mushrooms[i]->isMoving = false;
            }
        isPlant = true;
        canMake = false;
        const bool known = Yield(hourToMake) > 0;
        setTimerText(known ? std::to_string(hourToMake) + " Hrs" : " - ");
        showGrowing(known, true);
        if (known) setRing(static_cast<float>(1.0 - timeOfMushroom / (timeOfHr * hourToMake)));
        else if (getUiControl) getUiControl->ClosePanelMake();
        // Every spot of a known run was taken before the house was left: it is over.
        if (known) CheckStatusMR();
    }
    // The pointer's hover over a spot, and a finger lifted over one.
    const glm::vec2 pointer(engine::Input::mousePosition());
    ChildMushroom* over = SpotAt(pointer);
    // Enter and exit fire on a change only, the old spot being released before the new one lights
    // up.
    if (over != hovered_) {
        if (hovered_) hovered_->PointerExit();
        if (over) over->PointerEnter();
        hovered_ = over;
    }
    if (engine::Input::GetMouseButtonUp(0)) TapAt(pointer);
}

void ClockTime::Clocktime(float seconds) {
    const int hours = DataManager::mushRoomProfile && DataManager::mushRoomProfile->obj.size() > 1
                          ? DataManager::mushRoomProfile->obj[1].Status
                          : 0;
    if (hours <= 0) return;
    // Whole degrees of the growing time: with 2 hours, 1800 seconds give 1800 * 360 / 7200 = 90,
    // shown as -90. The wide type keeps the product from overflowing.
    const long long angle = static_cast<long long>(seconds) * 360 / (static_cast<long long>(hours) * 3600);
    // After a full turn the hand stays where it last stood.
    if (angle < 360) gameObject->transform.setLocalEulerAngles(glm::vec3(0.0f, 0.0f, -static_cast<float>(angle)));
}

}  // namespace Brindle
