#pragma once
// The barn scene ("AnimalScene"): one walking animal per occupied stable slot,
// the feed in the trays, the products lying in the stables, the decorations the
// player owns, and the animal panel with its sale confirmation. Every change
// goes straight into the saved slots through AnimalManager's records; nothing
// of the scene outlives it.
//
// Slot binding: a stable object is named "Stable" + kind + "_" + slot number
// (StableChicken_0, StableCow_2); its animal and product carry the same kind
// and number.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/records/FarmWorldProfiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Animation;
class AudioSource;
class SpriteRenderer;
}  // namespace engine

namespace Brindle {

class AnimalControl;
class StableControl;

// The stable object of a slot, or nullptr.
engine::GameObject* StableObject(const std::string& kind, int index);

class AnimalFarmManager : public engine::Behaviour {
public:
    static inline const std::vector<std::string> disableAnimalDecorationList{"AnimalWindMill"};
    static inline const std::vector<std::string> animalDecorationList{"Bench", "Box", "Lumber", "Straw", "WaterTank"};

    // ---- set in the scene ----
    std::vector<std::string> chickenModels;  // templates: the chick (level 1), the grown hen (2 and up)
    std::vector<std::string> cowModels;      // templates: level 1, level 2, level 3 and up
    std::vector<engine::AudioClip> henSound, cowSound;
    engine::ObjectRef windMill, bench, box, lumber, straw, waterTank;
    FIELDS(chickenModels, cowModels, henSound, cowSound, windMill, bench, box, lumber, straw, waterTank)

    static constexpr float kSoundEvery = 10.0f;

    std::vector<AnimalControl*> animalList;  // in order of creation, chickens first

    static AnimalFarmManager* Instance() { return instance; }
    void Start() override;
    void OnDestroy() override;

    // The model template of an animal of that kind and level.
    std::string ModelFor(const std::string& type, int level) const;
    // nextLevel := the threshold of the level above, when it differs.
    static void CheckAnimalData(const std::string& kind, Animal& animal);
    // True once the decoration is no longer in the tool shop's stock (bought).
    static bool IsHaveDecor(const std::string& id);
    void RandomAnimalSound();

private:
    void build();
    // The animals' objects, so that one gone meanwhile is never touched.
    std::vector<std::weak_ptr<engine::GameObject>> animalObjects_;
    static inline AnimalFarmManager* instance = nullptr;
};

class AnimalControl : public engine::Behaviour {
public:
    // The animal an object belongs to (it or a parent); nullptr for none.
    static AnimalControl* Of(engine::GameObject* o) { return o ? o->GetComponentInParent<AnimalControl>() : nullptr; }
    // ---- set in the template ----
    float speed = 3.0f;
    engine::ObjectRef character;                 // the model with the "walk" and "eat" clips
    std::string normalTexture, sickTexture;      // sprites of the model
    std::string cureEffect, sickEffect;          // templates
    engine::ObjectRef sickFxPoint;
    FIELDS(speed, character, normalTexture, sickTexture, cureEffect, sickEffect, sickFxPoint)

    // ---- set when the barn is built ----
    int index = 0;
    std::string type;         // "Chicken" or "Cow"
    std::string model;        // the template it was made from
    static constexpr float kPause = 3.0f;

    // The saved slot this animal lives in (nullptr once gone).
    Animal* data() const;
    bool walking() const { return isWalk; }
    bool sick() const { return isSick_; }
    StableControl* stable() const { return stableControl; }

    void Start() override;
    void Update() override;

    // The day's "Play" points, once a day.
    void Talk();
    // Cures when the item is this animal's medicine; false otherwise (nothing changes).
    bool TakeMedicine(const std::string& itemId);
    void ChangeToSick();
    void BackFromSickToNormal();

private:
    engine::Routine DampingWalking();
    void play(const char* clip);
    engine::SpriteRenderer* mesh() const;
    bool isWalk = false;
    bool isSick_ = false;
    StableControl* stableControl = nullptr;
    engine::GameObject* waypoint = nullptr;
    engine::GameObject* sickPaticle = nullptr;
};

class FoodTrayControl : public engine::Behaviour {
public:
    void SetStable(engine::GameObject* s) { stable = s; }
    engine::GameObject* GetStable() const { return stable; }

private:
    engine::GameObject* stable = nullptr;
};

class StableControl : public engine::Behaviour {
public:
    static StableControl* Of(engine::GameObject* o) { return o ? o->GetComponent<StableControl>() : nullptr; }
    // ---- set in the scene ----
    int index = 0;
    std::string kind;  // "Chicken" or "Cow"
    engine::ObjectRef foodTrayPoint;
    std::vector<engine::ObjectRef> productPoint;  // three places
    std::vector<engine::ObjectRef> waypoint;       // where the animal walks
    FIELDS(index, kind, foodTrayPoint, productPoint, waypoint)

    AnimalControl* animal = nullptr;
    engine::GameObject* foodObj = nullptr;
    std::string foodModel;  // the feed template shown

    void Awake() override;
    void Start() override;

    Animal* slot() const;
    // Puts feed into the tray (records and the model).
    void SetFoodTray(const std::string& feed);
    // Shows the feed already stored for the slot.
    void SetFoodTray();
    bool IsHaveFood() const;
    // The next point to walk to, never the one just left; nullptr when the
    // stable has fewer than two points (the animal then eats where it stands).
    engine::GameObject* GetPoint(engine::GameObject* left = nullptr);
    glm::vec3 ProductPlace(int place) const;

private:
    void resolve();
    bool resolved_ = false;
    int pointCount_ = 0;
    std::vector<engine::GameObject*> points_;
};

class AnimalProductControl : public engine::Behaviour {
public:
    // The product an object belongs to (it or a parent); nullptr for none.
    static AnimalProductControl* Of(engine::GameObject* o) {
        return o ? o->GetComponentInParent<AnimalProductControl>() : nullptr;
    }
    int index = 0;
    std::string type;
    std::string productName;
    std::string model;  // the template it was made from
    int place = 0;
    // Clears the slot's product after the pick-up.
    void GetProduct();
};

class AnimalDialogInterfaceManager : public engine::Behaviour {
public:
    engine::ObjectRef panelAnimalDialog, dialogLabel, heartSprite, sellButton;
    FIELDS(panelAnimalDialog, dialogLabel, heartSprite, sellButton)
    static constexpr float kShown = 0.0f, kHidden = 10000.0f, kSellShown = 80.0f;

    static AnimalDialogInterfaceManager* Instance() { return instance; }
    void Awake() override;
    void OnDestroy() override;

    // action "talk" or "medicine".
    void ShowDialog(AnimalControl* animal, const std::string& action);
    void CloseDialog();
    void SellAnimal();

    bool IsShown() const;
    bool SellButtonShown() const;
    AnimalControl* CurrentAnimal() const;
    // What the panel shows (for the harness).
    std::string shownKey, shownHeart;

private:
    static inline AnimalDialogInterfaceManager* instance = nullptr;
    std::weak_ptr<engine::GameObject> currentAnimal;
};

class SellAnimalDialog : public engine::Behaviour {
public:
    engine::ObjectRef panel, dialogLabel;
    FIELDS(panel, dialogLabel)

    static SellAnimalDialog* Instance() { return instance; }
    void Awake() override;
    void OnDestroy() override;

    void ShowDialog(AnimalControl* animal);
    void SellAnimal();
    AnimalControl* CurrentAnimal() const;
    void CloseDialog();
    bool IsShown() const;

private:
    static inline SellAnimalDialog* instance = nullptr;
    std::weak_ptr<engine::GameObject> currentAnimal;
};

class AnimalDecorScene : public engine::Behaviour {
public:
    engine::ObjectRef animal;
    std::string animationName;
    FIELDS(animal, animationName)
    void Start() override;
};

}  // namespace Brindle
