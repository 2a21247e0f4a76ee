#pragma once
// The ore mine's moles and their rare-ore gauge. Two moles walk waypoint
// paths, each with a badge while it carries rare ore; tapping one opens the
// rare-ore panel for it. There a marker runs to and fro along a bar at a
// random speed and a tap stops it: stopped within −0.2 to 0.2 it wins money
// (65 %) or a copper, silver or gold ore (35 %). Every play uses up one of the
// mole's rare ores.
//
//   MoleScript        a mole: its badge and its walking looks
//   PointDirection    the way a mole faces from a waypoint (2 left, 3 right)
//   RaycastMole       taps on the moles (on the mine's camera)
//   RareOreMinigame   the panel: the mole it is open for, its stock, play and close
//   SliderContoller   the gauge
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Event.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Slider;
class WaypointMover;
}  // namespace engine

namespace Brindle {

class SpriteAnimator;

class PointDirection : public engine::Behaviour {
public:
    int direction = 2;
    FIELDS(direction)
    int getDirectionFromPoint() const { return direction; }
    int getWeightTaget(int w) const { return w; }
};

class MoleScript : public engine::Behaviour {
public:
    std::string moleID = "1";
    engine::ObjectRef notification;
    FIELDS(moleID, notification)
    int direction = 2;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void SetNotificationByID(const std::string& id);
    std::string GetMoleID() const { return moleID; }
    void Stop();
    void SetDirection(int) {}
    bool BadgeShown() const;
    // The walking look it plays ("IdleLeft", "RunLeft", "IdleRight", "RunRight").
    std::string Look() const;
    // This mole's stock of rare ore.
    static int Stock(const std::string& moleID);

private:
    SpriteAnimator* sprite_ = nullptr;
    engine::WaypointMover* mover_ = nullptr;
    int listener_ = -1;
    std::string look_;
};

class RaycastMole : public engine::Behaviour {
public:
    engine::ObjectRef rareOreUI;
    FIELDS(rareOreUI)
    static bool isOpenUI;
    void Start() override;
    void Update() override;
    // A finger down over that screen point: the mole under it, if any, opens the panel.
    bool TapAt(const glm::vec2& screen);
};

class SliderContoller : public engine::Behaviour {
public:
    struct SpriteList {
        engine::SpritePtr copper, silver, gold;
        FIELDS(copper, silver, gold)
    };
    struct DropProbability {
        float gold = 0.65f, ore = 0.35f;
        FIELDS(gold, ore)
    };
    struct OreProbability {
        float copper = 0.5f, silver = 0.35f, gold = 0.15f;
        FIELDS(copper, silver, gold)
    };
    engine::ObjectRef closeButton, slider, panelBonus, centerAnchor, bonusAnimationObject;
    SpriteList spriteList;
    DropProbability dropProbability;
    OreProbability oreProbability;
    std::vector<int> moneyBonus{20, 25, 50, 75};
    int guageMinSpeed = 2, guageMaxSpeed = 4;
    FIELDS(closeButton, slider, panelBonus, centerAnchor, bonusAnimationObject, spriteList, dropProbability,
           oreProbability, moneyBonus, guageMinSpeed, guageMaxSpeed)

    float random = 0.0f;
    float valueChanger = 0.0f;
    bool isStopped = true;
    // What the last stop won: {"money": N}, {"ore": id} or nothing.
    std::optional<std::pair<std::string, std::string>> lastPrize;
    bool oreKept = false;  // the last ore won went into the bag

    void Init();
    void Update() override;
    // The tap: judges the marker where it stands.
    void Stop();
    void GetMoney(int money);
    void GetOre(const std::string& ore);
    void ShowOre(const engine::SpritePtr& sprite);
    void ShowMoney(int money);
    engine::Routine CloseUI();
    engine::Slider* Bar() const;
};

class RareOreMinigame : public engine::Behaviour {
public:
    static RareOreMinigame* Instance;
    static engine::Event<const std::string&> OnEmptyOre;
    std::string moleID = "1";
    engine::ObjectRef sliderContoller, amountText, playButton;
    FIELDS(moleID, sliderContoller, amountText, playButton)
    bool isPlayingMinigame = false;

    void Awake() override;
    void OnDestroy() override;
    void UpdateUI();
    void PlayMinigame();
    void CloseUI();
    void DecreseOre();
    void FinishMinigame();
    void Init();
    SliderContoller* Gauge() const;
    std::string Label() const;
};

}  // namespace Brindle
