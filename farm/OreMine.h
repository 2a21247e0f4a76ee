#pragma once
// The idle ore mine ("MiniGameOre"): two carts fill on the game server's
// clock, also while the game is closed; a cart may be sold after 2 hours, is
// full after 24 and pays one money per whole minute mined. On every entry the
// time since the player last left the rare-ore spots grants the two moles
// their rare ores (events/RareOre.h).
//
//   OreScript        the scene's controller
//   AnimatorChecker  ends a cart's sell animation (its clip's end event)
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"
#include "online/MiniGameAPI.h"

namespace engine {
class Slider;
}

namespace Brindle {

class OreScript : public engine::Behaviour {
public:
    static OreScript* Instance;

    float timeOfHr = 3600.0f;
    int maxHour = 24;
    int maxShowTimeHour = 2;
    float sellingSpeed = 1000.0f;
    engine::ObjectRef buttonSell1, buttonSell2, timer1Text, timer2Text, sellAnimation1, sellAnimation2, sellFx1,
        sellFx2, diamondBox, spriteFadeOut, spriteLoading, panelTimeOut, labelTimeOut, panelBonus, panelIntro,
        centerAnchor, moneySound;
    FIELDS(timeOfHr, maxHour, maxShowTimeHour, sellingSpeed, buttonSell1, buttonSell2, timer1Text, timer2Text,
           sellAnimation1, sellAnimation2, sellFx1, sellFx2, diamondBox, spriteFadeOut, spriteLoading, panelTimeOut,
           labelTimeOut, panelBonus, panelIntro, centerAnchor, moneySound)

    // One cart's state (n = 1, 2).
    struct Cart {
        double timer = 0.0;
        bool exists = false;
        bool canSell = false;
        bool isSelling = false;
        bool closing = false;  // drained; waiting for the server to close the run
        int money = 0;
        double soldTimer = 0.0;  // what the cart held when the sale began (given back if the close fails)
        engine::Slider* bar = nullptr;
    };
    Cart carts[2];
    float maxTime = 7200.0f;
    int mineStatusRetrieved = 0;
    bool minigameReady = false;
    int sellCounter = 0;
    int rareOreRandomCounter = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Sell1() { Sell(1); }
    void Sell2() { Sell(2); }
    void Sell(int cart);
    void ExitMineButton();
    void CheckHandler1(const MiniGameAPI::Reply& reply);
    void CheckHandler2(const MiniGameAPI::Reply& reply);
    void StopMiningHandler(int cart, const MiniGameAPI::Reply& reply);
    void CheckOfflineTime(const MiniGameAPI::Reply& reply);
    void TimeOut();
    void ShowMoney(int amount);
    int RandomRareOre(int64_t minutes, int count);
    void SaveRareore();
    // The countdown to the first sale: "hh : mm : ss" of 7200 − t.
    static std::string TimeToText(double t);
    // What a cart of t seconds sells for: its whole minutes, at most 1440.
    static int Price(double t);
    // The network-error text on view, or "".
    std::string Message() const;
    Cart& cart(int n) { return carts[n == 2 ? 1 : 0]; }
    engine::GameObject* ref(const engine::ObjectRef& r) const { return r.Resolve(gameObject); }

private:
    void startRun(int cart);
    void showError();
    bool none1_ = false;  // the first cart's answer was "none"
};

class AnimatorChecker : public engine::Behaviour {
public:
    FIELDS()
    void Awake() override;
    void AnimationEnd();
};

}  // namespace Brindle
