/*
 * Turns the saved barn slots into a live scene and passes what the player does there back into
 * those slots. AnimalFarmManager makes one object per occupied slot and gives it a kind and index;
 * AnimalControl uses that pair to find its stable and its record, then alternates between walking
 * and eating. StableControl hands out the walking points and shows the feed, while a product
 * object clears its slot on pick-up. The two panels hold their animal weakly and lead from talk to
 * a sale mark on the slot. Kind and index must be set before an animal's Start runs, since
 * everything it looks up depends on them.
 */
#include "farm/Barn.h"

#include <algorithm>
#include <cctype>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "farm/AnimalManager.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"

namespace Brindle {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII text.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Panels are shown and hidden by moving them along y while they stay active. A missing object or
// one without a RectTransform is skipped.
void moveY(engine::GameObject* o, float y) {
    if (!o) return;
    if (auto* r = o->GetComponent<engine::RectTransform>()) r->anchoredPosition.y = y;
}

// The limit of 5000 lies between the shown positions (0 and 80) and the hidden one (10000). A
// missing object counts as hidden.
bool shownAt(engine::GameObject* o) {
    auto* r = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    return r && r->anchoredPosition.y < 5000.0f;
}

void setText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = text;
}

// Takes the pointer by reference so that the caller's own field becomes null; ChangeToSick tests
// that field before it makes a new effect.
void destroy(engine::GameObject*& o) {
    if (o) engine::World::Get().Destroy(o);
    o = nullptr;
}

}  // namespace

// The kind may come in any case: "cow" with index 2 finds "StableCow_2". Another kind gives
// nullptr without a search.
engine::GameObject* StableObject(const std::string& kind, int index) {
    const std::string k = lower(kind);
    const char* name = k == "chicken" ? "StableChicken_" : k == "cow" ? "StableCow_" : nullptr;
    return name ? engine::GameObject::Find(name + std::to_string(index)) : nullptr;
}

// ---------------------------------------------------------------- the barn

void AnimalFarmManager::Start() {
    // Set before the tutorial test, so Instance() answers in a tutorial scene too, although no
    // animals are built there.
    instance = this;
    if (engine::SceneManager::GetActiveScene().name.find("Tutorial") != std::string::npos) return;
    build();
}

void AnimalFarmManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that has taken over meanwhile keeps
    // its place.
    if (instance == this) instance = nullptr;
}

std::string AnimalFarmManager::ModelFor(const std::string& kind, int level) const {
    const auto& models = AnimalManager::IsChicken(kind) ? chickenModels : cowModels;
    if (models.empty()) return "";
    // Level 1 is template 0, and levels beyond the list share the last one: level 5 with three cow
    // models gives min(4, 2) = 2. Level 0 or below is raised to 1 first, which keeps the
    // subtraction from wrapping around as an unsigned size.
    const size_t at = static_cast<size_t>(std::max(level, 1) - 1);
    return models[std::min(at, models.size() - 1)];
}

void AnimalFarmManager::build() {
    auto* barn = DataManager::animalDataProfile;
    if (!barn) return;
    auto make = [&](const std::string& kind, int i, Animal& slot) {
        const std::string model = ModelFor(kind, AnimalManager::LevelNumber(slot.level));
        // Done before the template is made, so the saved threshold is brought up to date even when
        // no model can be created.
        CheckAnimalData(kind, slot);
        engine::GameObject* o = model.empty() ? nullptr : engine::Instantiate(model);
        auto* animal = o ? o->GetComponent<AnimalControl>() : nullptr;
        if (!animal) {
            if (o) engine::World::Get().Destroy(o);
            return;
        }
        // AnimalControl::Start finds both its stable and its slot through these two values.
        animal->index = i;
        animal->type = kind;
        animal->model = model;
        animalList.push_back(animal);
        animalObjects_.push_back(o->weak());
    };
    // The loop counter is the slot number, not a count of animals made: with slots 0 and 2 filled,
    // the second hen gets index 2 and stands in StableChicken_2. Levels "0" and "-1" mark slots
    // without an animal.
    for (int i = 0; i < static_cast<int>(barn->chickens.size()); ++i) {
        Animal& slot = barn->chickens[static_cast<size_t>(i)];
        if (slot.level != "0" && slot.level != "-1") make(AnimalManager::chickenType, i, slot);
    }
    for (int i = 0; i < static_cast<int>(barn->cows.size()); ++i) {
        Animal& slot = barn->cows[static_cast<size_t>(i)];
        if (slot.level != "0" && slot.level != "-1") {
            make(AnimalManager::cowType, i, slot);
        } else if (auto* o = StableObject("Cow", i)) {
            // An empty cow stable still shows the feed put into its tray today.
            if (auto* s = o->GetComponent<StableControl>()) s->SetFoodTray();
        }
    }
    // Started only when at least one animal was made; the first sound comes after 10 seconds, then
    // one every 10 seconds.
    if (!animalList.empty()) InvokeRepeating("RandomAnimalSound", kSoundEvery, kSoundEvery, [this] { RandomAnimalSound(); });
    const std::pair<const char*, engine::ObjectRef*> decorations[] = {
        {"AnimalWindMill", &windMill}, {"Bench", &bench},   {"Box", &box},
        {"Lumber", &lumber},           {"Straw", &straw}, {"WaterTank", &waterTank}};
    // Only hides: a decoration still in the shop's stock is switched off, and one the player owns
    // is left as the scene has it.
    for (const auto& [id, ref] : decorations)
        if (!IsHaveDecor(id))
            if (auto* o = ref->Resolve(gameObject)) o->SetActive(false);
}

void AnimalFarmManager::CheckAnimalData(const std::string& kind, Animal& animal) {
    // The record holds the target for the next level, hence the + 1: an animal at level "2" gets
    // the points needed for "3".
    const int next = AnimalManager::GetNextLevel(kind, std::to_string(AnimalManager::LevelNumber(animal.level) + 1));
    if (animal.nextLevel != next) animal.nextLevel = next;
}

bool AnimalFarmManager::IsHaveDecor(const std::string& id) {
    // Without a shop record the decoration counts as owned and stays visible.
    return !DataManager::toolShop || !DataManager::toolShop->Contains(id);
}

void AnimalFarmManager::RandomAnimalSound() {
    // Filters through the weak handles first, because the raw pointers in animalList are not
    // cleared when an animal's object goes away.
    std::vector<AnimalControl*> alive;
    for (const auto& weak : animalObjects_)
        if (auto o = weak.lock(); o && o->alive())
            if (auto* a = o->GetComponent<AnimalControl>()) alive.push_back(a);
    if (alive.empty()) return;
    AnimalControl* a = alive[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(alive.size())))];
    // An exact comparison is enough here, since build() sets type from the same constants.
    const auto& clips = a->type == AnimalManager::cowType ? cowSound : henSound;
    auto* source = a->gameObject->GetComponent<engine::AudioSource>();
    if (clips.empty() || !source) return;
    source->clip = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    source->Play();
}

// ---------------------------------------------------------------- an animal

Animal* AnimalControl::data() const { return AnimalManager::Slot(type, index); }

// The fallback to the animal's own object applies only when the character reference does not
// resolve. A resolved character without a renderer gives nullptr, which callers must test.
engine::SpriteRenderer* AnimalControl::mesh() const {
    engine::GameObject* c = character.Resolve(gameObject);
    return c ? c->GetComponent<engine::SpriteRenderer>() : gameObject->GetComponent<engine::SpriteRenderer>();
}

// Works without a stable too: the animal then stays where it is and eats, but still gets its sick
// or normal look from the record.
void AnimalControl::Start() {
    engine::GameObject* s = StableObject(type, index);
    stableControl = s ? s->GetComponent<StableControl>() : nullptr;
    Animal* slot = data();
    if (stableControl) {
        stableControl->animal = this;
        transform().setPosition(s->transform.position());
        transform().setRotation(s->transform.rotation());
        // Place -1, an empty name and "none" each mean that nothing lies in the stable.
        if (slot && slot->product != -1 && !slot->productName.empty() && slot->productName != "none") {
            const std::string model = "Object/AnimalProduct/" + slot->productName;
            if (auto* p = engine::Instantiate(model, stableControl->ProductPlace(slot->product), glm::quat(1, 0, 0, 0))) {
                // The product carries its own copy of kind and index, so that GetProduct can clear
                // the right slot without going through the animal.
                auto* pc = p->AddComponent<AnimalProductControl>();
                pc->index = index;
                pc->type = type;
                pc->productName = slot->productName;
                pc->model = model;
                pc->place = slot->product;
            }
        }
        // This first point leaves the stable's pool and comes back only when DampingWalking
        // returns it.
        waypoint = stableControl->GetPoint();
        stableControl->SetFoodTray();
        isWalk = waypoint != nullptr;
    }
    // The sick look is rebuilt from sickDay, so an illness saved earlier shows again when the barn
    // is entered.
    if (slot && slot->sickDay > 0) ChangeToSick();
    else if (auto* m = mesh(); m && !normalTexture.empty()) m->sprite = engine::Sprites::Get(normalTexture);
}

void AnimalControl::play(const char* clip) {
    engine::GameObject* c = character.Resolve(gameObject);
    auto* anim = c ? c->GetComponent<engine::Animation>() : gameObject->GetComponent<engine::Animation>();
    // Update asks for a clip each frame; without the IsPlaying test the clip would restart every
    // time and stay on its first frame.
    if (anim && !anim->IsPlaying(clip)) anim->Play(clip);
}

void AnimalControl::Update() {
    if (!isWalk) {
        play("eat");
        return;
    }
    play("walk");
    // No pause is started on this path, so an animal that loses its waypoint keeps eating for the
    // rest of the scene.
    if (!waypoint || !waypoint->alive()) {
        isWalk = false;
        return;
    }
    glm::vec3 target = waypoint->transform.position();
    glm::vec3 here = transform().position();
    // Levels the target with the animal, so a waypoint set higher or lower neither tilts it nor
    // counts towards the distance.
    target.y = here.y;
    const glm::vec3 to = target - here;
    // The dot product is the squared distance, so arrival means within one unit. The margin is
    // needed because steps rarely land exactly on the point: speed 3 at 0.02 seconds per frame
    // moves 0.06.
    if (glm::dot(to, to) > 1.0f) {
        transform().LookAt(target);
        transform().Translate(transform().forward() * speed * engine::Time::deltaTime);
        return;
    }
    // Must be cleared before the pause begins; otherwise the next Update would find the animal
    // still at its point and start another routine.
    isWalk = false;
    StartCoroutine(DampingWalking(), "DampingWalking");
}

engine::Routine AnimalControl::DampingWalking() {
    co_await engine::WaitForSeconds(kPause);
    if (!stableControl) co_return;
    // Gives back the point just reached and takes another in one call. During the pause isWalk is
    // false, so Update plays "eat".
    if (engine::GameObject* next = stableControl->GetPoint(waypoint)) {
        waypoint = next;
        isWalk = true;
    }
}

void AnimalControl::Talk() {
    Animal* slot = data();
    // The flag is saved as text in the slot, so leaving and re-entering the barn does not earn the
    // points again.
    if (!slot || slot->havePlayed == "true") return;
    AnimalManager::AddGrowthPointByAction("Play", type, index);
    slot->havePlayed = "true";
}

bool AnimalControl::TakeMedicine(const std::string& itemId) {
    Animal* slot = data();
    if (!slot || itemId != slot->medicine) return false;
    // The record is cleared as well as the look; with sickDay left above 0, the talk panel would
    // still report illness and the next Start would show it again.
    slot->sickDay = 0;
    BackFromSickToNormal();
    return true;
}

void AnimalControl::ChangeToSick() {
    isSick_ = true;
    if (auto* m = mesh(); m && !sickTexture.empty()) m->sprite = engine::Sprites::Get(sickTexture);
    // The test keeps a repeated call from stacking a second effect on the animal.
    if (!sickPaticle && !sickEffect.empty()) {
        engine::GameObject* at = sickFxPoint.Resolve(gameObject);
        // Made as a child of the animal so that it follows the walk; the effect point, when there
        // is one, only sets where it sits.
        sickPaticle = engine::Instantiate(sickEffect, &transform());
        if (sickPaticle && at) sickPaticle->transform.setPosition(at->transform.position());
    }
}

void AnimalControl::BackFromSickToNormal() {
    isSick_ = false;
    if (auto* m = mesh(); m && !normalTexture.empty()) m->sprite = engine::Sprites::Get(normalTexture);
    destroy(sickPaticle);
    // Placed in the scene rather than under the animal, so it stays where the cure happened, and
    // is removed after 2 seconds.
    if (!cureEffect.empty())
        if (auto* fx = engine::Instantiate(cureEffect, transform().position(), glm::quat(1, 0, 0, 0)))
            engine::World::Get().Destroy(fx, 2.0f);
}

// ---------------------------------------------------------------- a stable

void StableControl::Awake() { resolve(); }

// Called from Awake and again from GetPoint, so the points are ready whichever comes first. The
// flag keeps the second call from adding them twice.
void StableControl::resolve() {
    if (resolved_) return;
    resolved_ = true;
    for (const auto& ref : waypoint)
        if (auto* p = ref.Resolve(gameObject)) points_.push_back(p);
    // Kept apart from points_, whose size drops by one while the animal holds a point.
    pointCount_ = static_cast<int>(points_.size());
}

void StableControl::Start() {
    if (auto* tray = foodTrayPoint.Resolve(gameObject)) {
        auto* control = tray->GetComponent<FoodTrayControl>();
        if (!control) control = tray->AddComponent<FoodTrayControl>();
        control->SetStable(gameObject);
    }
}

Animal* StableControl::slot() const { return AnimalManager::Slot(kind, index); }

void StableControl::SetFoodTray(const std::string& feed) {
    // The record is written before the early return, so the feed counts even when there is no tray
    // to show it in or a model already lies there.
    if (Animal* s = slot()) s->haveFeed = feed;
    engine::GameObject* tray = foodTrayPoint.Resolve(gameObject);
    if (foodObj || !tray) return;
    foodModel = "Object/Product/" + feed + "Feed";
    foodObj = engine::Instantiate(foodModel, tray->transform.position() + glm::vec3(0, 0.5f, 0), tray->transform.rotation());
    // foodModel names a template only while its model is really shown.
    if (!foodObj) foodModel.clear();
}

void StableControl::SetFoodTray() {
    const Animal* s = slot();
    if (s && s->haveFeed != "none" && !s->haveFeed.empty() && !foodObj) SetFoodTray(s->haveFeed);
}

bool StableControl::IsHaveFood() const {
    const Animal* s = slot();
    return s && lower(s->haveFeed) != "none";
}

// Draws from a pool that leaves out the point in use. With A, B and C, taking B leaves A and C;
// the next call draws one of those and only then puts B back.
engine::GameObject* StableControl::GetPoint(engine::GameObject* left) {
    resolve();
    // The total decides whether walking makes sense at all; the empty test covers repeated calls
    // that return no point, which would otherwise end in a modulo by zero.
    if (pointCount_ < 2 || points_.empty()) return nullptr;
    const size_t at = static_cast<size_t>(engine::Random::Range(0, 100)) % points_.size();
    engine::GameObject* next = points_[at];
    points_.erase(points_.begin() + static_cast<long>(at));
    if (left) points_.push_back(left);
    return next;
}

// A place outside the list, or one whose object is gone, falls back to the stable's own position.
glm::vec3 StableControl::ProductPlace(int place) const {
    if (place >= 0 && place < static_cast<int>(productPoint.size()))
        if (auto* p = productPoint[static_cast<size_t>(place)].Resolve(gameObject)) return p->transform.position();
    return transform().position();
}

void AnimalProductControl::GetProduct() {
    if (Animal* s = AnimalManager::Slot(type, index)) {
        // These are the values AnimalControl::Start reads as no product, so nothing is laid out
        // the next time the barn is built.
        s->product = -1;
        s->productName = "none";
    }
}

// ---------------------------------------------------------------- the panels

void AnimalDialogInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("CloseDialog", [this] { CloseDialog(); });
    RegisterMethod("SellAnimal", [this] { SellAnimal(); });
}

void AnimalDialogInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The animal may be destroyed while the panel is open; the weak handle and the alive test turn
// that into nullptr instead of a dangling pointer.
AnimalControl* AnimalDialogInterfaceManager::CurrentAnimal() const {
    auto o = currentAnimal.lock();
    return o && o->alive() ? o->GetComponent<AnimalControl>() : nullptr;
}

void AnimalDialogInterfaceManager::ShowDialog(AnimalControl* animal, const std::string& action) {
    if (!animal) return;
    currentAnimal = animal->gameObject->weak();
    const Animal* slot = animal->data();
    if (!slot) return;
    const int level = AnimalManager::LevelNumber(slot->level);
    bool sell = false;
    // Any action other than "talk" shows the medicine text. A healthy cow at level "3" gives the
    // key "Cow_3", a sick one "Cow_Sick".
    if (action == "talk") {
        if (slot->sickDay <= 0) {
            shownKey = animal->type + "_" + slot->level;
            // A sale is offered only for a healthy animal of level 5 or more that is not already
            // marked, and only while talking.
            sell = level >= 5 && slot->isSell != "true";
        } else {
            shownKey = animal->type + "_Sick";
        }
    } else {
        shownKey = animal->type + "_Medicine";
    }
    setText(dialogLabel.Resolve(gameObject), TextManager::GetText(shownKey));
    moveY(sellButton.Resolve(gameObject), sell ? kSellShown : kHidden);
    // The heart pictures count from 0, so level 1 shows "heart0" and level 5 "heart4".
    shownHeart = "heart" + std::to_string(level - 1);
    if (auto* heart = heartSprite.Resolve(gameObject))
        if (auto* image = heart->GetComponent<engine::Image>()) image->sprite = engine::Sprites::Get(shownHeart);
    moveY(panelAnimalDialog.Resolve(gameObject), kShown);
    if (auto* hud = GameInterfaceManager::Instance()) hud->HideInterface();
}

void AnimalDialogInterfaceManager::CloseDialog() {
    moveY(panelAnimalDialog.Resolve(gameObject), kHidden);
    if (auto* hud = GameInterfaceManager::Instance()) hud->ShowInterface();
}

void AnimalDialogInterfaceManager::SellAnimal() {
    // Leaves the game interface hidden, because the confirmation follows at once; its CloseDialog
    // brings the interface back.
    moveY(panelAnimalDialog.Resolve(gameObject), kHidden);
    if (auto* d = SellAnimalDialog::Instance()) d->ShowDialog(CurrentAnimal());
}

bool AnimalDialogInterfaceManager::IsShown() const { return shownAt(panelAnimalDialog.Resolve(gameObject)); }
bool AnimalDialogInterfaceManager::SellButtonShown() const { return shownAt(sellButton.Resolve(gameObject)); }

void SellAnimalDialog::Awake() {
    instance = this;
    RegisterMethod("SellAnimal", [this] { SellAnimal(); });
    RegisterMethod("CloseDialog", [this] { CloseDialog(); });
}

void SellAnimalDialog::OnDestroy() {
    if (instance == this) instance = nullptr;
}

AnimalControl* SellAnimalDialog::CurrentAnimal() const {
    auto o = currentAnimal.lock();
    return o && o->alive() ? o->GetComponent<AnimalControl>() : nullptr;
}

void SellAnimalDialog::ShowDialog(AnimalControl* animal) {
    // A null animal clears the handle, so a confirmation can't mark the animal of an earlier call.
    currentAnimal = animal ? animal->gameObject->weak() : std::weak_ptr<engine::GameObject>();
    setText(dialogLabel.Resolve(gameObject), TextManager::GetText("AskSellAnimal"));
    moveY(panel.Resolve(gameObject), AnimalDialogInterfaceManager::kShown);
}

void SellAnimalDialog::SellAnimal() {
    moveY(panel.Resolve(gameObject), AnimalDialogInterfaceManager::kHidden);
    if (AnimalControl* a = CurrentAnimal())
        if (Animal* slot = a->data()) slot->isSell = "true";
    if (auto* d = WarningDialog::Instance()) d->ShowDialog("SellAnimal");
}

// Declining leaves the slot as it was, so the animal can be offered again later.
void SellAnimalDialog::CloseDialog() {
    moveY(panel.Resolve(gameObject), AnimalDialogInterfaceManager::kHidden);
    if (auto* hud = GameInterfaceManager::Instance()) hud->ShowInterface();
}

bool SellAnimalDialog::IsShown() const { return shownAt(panel.Resolve(gameObject)); }

void AnimalDecorScene::Start() {
    engine::GameObject* o = animal.Resolve(gameObject);
    auto* anim = o ? o->GetComponent<engine::Animation>() : nullptr;
    if (!anim) return;
    // Looping is set on the clip's state before Play; an unknown clip name gives no state to
    // change.
    if (auto* state = anim->GetState(animationName)) state->loop = true;
    anim->Play(animationName);
}

}  // namespace Brindle

// The quoted names are separate from the C++ names: renaming a class leaves its registered name
// unchanged unless the string is edited too.
REGISTER_COMPONENT_AS(Brindle::AnimalFarmManager, "AnimalFarmManager")
REGISTER_COMPONENT_AS(Brindle::AnimalControl, "AnimalControl")
REGISTER_COMPONENT_AS(Brindle::FoodTrayControl, "FoodTrayControl")
REGISTER_COMPONENT_AS(Brindle::StableControl, "StableControl")
REGISTER_COMPONENT_AS(Brindle::AnimalProductControl, "AnimalProductControl")
REGISTER_COMPONENT_AS(Brindle::AnimalDialogInterfaceManager, "AnimalDialogInterfaceManager")
REGISTER_COMPONENT_AS(Brindle::SellAnimalDialog, "SellAnimalDialog")
REGISTER_COMPONENT_AS(Brindle::AnimalDecorScene, "AnimalDecorScene")
