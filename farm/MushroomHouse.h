#pragma once
// The idle mushroom house ("MiniGameMushroom"): the player picks a growing
// time of 2, 4, 6 or 8 hours, the mushrooms grow on the game server's clock
// (also while the game is closed), ripen at the growing time and spoil three
// hours later. Ripe ones are pulled into the basket for 30 money each,
// spoiled ones thrown into the bin. The run is stored on the server
// (MiniGameAPI) and in MushRoomProfile (which spots hold a mushroom, the
// growing time).
//
//   Mushroom       the scene's controller
//   ChildMushroom  one growing spot (its holder flies to the basket or bin)
//   ClockTime      a clock hand bound in the scene
//   UiControl      the two panels: the growing-time buttons and the discard button
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"
#include "online/MiniGameAPI.h"

namespace engine {
class Animator;
class AudioSource;
class Renderer;
}  // namespace engine

namespace Brindle {

class SpriteAnimator;

class UiControl : public engine::Behaviour {
public:
    engine::ObjectRef PanelMake, PanelDiscard;
    bool openPanelMake = true;
    FIELDS(PanelMake, PanelDiscard, openPanelMake)

    void HideAllPanels();
    void OpenPanelMake();
    void ClosePanelMake();
    // "make", "discard", "both" or "none": which panels show.
    std::string Shown() const;
};

class ChildMushroom : public engine::Behaviour {
public:
    FIELDS()
    int statusMR = 0;  // 0 empty, 1 and 2 growing, 3 ripe, 4 spoiled
    bool lv1 = true, lv2 = true, lv3 = true, lv4 = true;
    bool isMoving = false;
    bool randomIdle = false;
    bool hovered = false;

    void Awake() override;
    void Update() override;

    void Init();
    void Plant();
    void Vegetate(int level);
    void Renew();
    bool Visible() const;
    engine::Routine Sell(engine::Transform* basket, float speed);
    engine::Routine Discard(engine::Transform* bin, float speed);
    // The pointer came over the spot / left it: the ripe and spoiled looks.
    void PointerEnter();
    void PointerExit();
    engine::GameObject* Holder() const;
    std::string Look() const;

private:
    engine::Routine fly(engine::Transform* to, float speed, bool pay);
    void show(const std::string& animation);
    // Takes the spot's components (its controller may call it before it woke).
    void bind();
    bool bound_ = false;
    SpriteAnimator* sprite_ = nullptr;
    engine::Animator* animator_ = nullptr;
    engine::Renderer* renderer_ = nullptr;
    glm::vec3 holderStart_{0.0f};
    float idleClock_ = 0.0f;
    std::string look_;
};

class Mushroom : public engine::Behaviour {
public:
    static Mushroom* Instance;

    float timeOfHr = 3600.0f;
    float mushroomSpeed = 1.0f;
    engine::ObjectRef spriteFadeOut, spriteLoading, panelTimeOut, labelTimeOut, panelBonus, panelIntro, centerAnchor,
        moneySound, mushroomAnimation, timerUI, timerText, basketTrf, binTrf, controller;
    FIELDS(timeOfHr, mushroomSpeed, spriteFadeOut, spriteLoading, panelTimeOut, labelTimeOut, panelBonus, panelIntro,
           centerAnchor, moneySound, mushroomAnimation, timerUI, timerText, basketTrf, binTrf, controller)

    bool isPlant = false;
    double timeOfMushroom = 0.0;
    int hourToMake = 0;
    int currentLvl = 0;
    bool isChecking = false;
    bool canMake = true;
    bool minigameReady = false;
    bool isRestarting = false;
    std::vector<ChildMushroom*> mushrooms;
    UiControl* getUiControl = nullptr;

    // Mushrooms planted for a growing time (2, 4, 6, 8 hours); 0 for any other.
    static int Yield(int hours);
    static constexpr int kPrice = 30;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void MakeMushRoomByButton(engine::GameObject* button);
    void MakeMushRoom(int hours);
    void Restart();
    void ExitMushRoomButton();
    void CheckHandler(const MiniGameAPI::Reply& reply);
    void SimpleHandler(const MiniGameAPI::Reply& reply);
    void CheckStatusGame();
    void TimeOut();
    void CheckStatusMR();
    void ShowMoney(int amount);
    void PlayMoneySound();
    // A finger lifted over that screen point: the spot under it, if ripe or spoiled, goes.
    void TapAt(const glm::vec2& screen);
    // The spot a ray from the camera through the screen point meets (10 units at most), or nullptr.
    ChildMushroom* SpotAt(const glm::vec2& screen) const;
    // The growth level for t seconds of a run of h hours, from the current level.
    static int LevelFor(double t, int hours, int current);
    // The network-error text on view, or "".
    std::string Message() const;

private:
    void SendMake();
    void applyLevel(int level);
    engine::Routine levelRoutine(int level);
    void setTimerText(const std::string& text);
    void setRing(float fill);
    void showGrowing(bool shown, bool growing);
    engine::GameObject* ref(const engine::ObjectRef& r) const { return r.Resolve(gameObject); }
    ChildMushroom* hovered_ = nullptr;
};

class ClockTime : public engine::Behaviour {
public:
    FIELDS()
    // Turns the hand to the share of the run's growing time that `seconds` is.
    void Clocktime(float seconds);
};

}  // namespace Brindle
