#pragma once
// The lucky cards (the house-of-luck shop in the village): one diamond, or
// once a game day a video, buys a pick of three face-down cards. The chosen
// card turns and pays; a second later the others show what they held, then
// all turn back for the next round. Everything runs on unscaled time: the
// shop is open while the game is paused.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class AudioSource;
}

namespace Brindle {

class HOLCardScript;

class HouseOfLuckShopInterfaceManager : public engine::Behaviour {
public:
    static constexpr float kParked = 100000.0f;
    static constexpr int kGemReward = 2;
    static constexpr int kMoney1PerLevel = 10;
    static constexpr int kMoney2PerLevel = 50;

    // ---- set in the layout ----
    std::vector<std::string> rewardList;         // a reward id per card
    std::vector<engine::ObjectRef> cardList;     // the cards (HOLCardScript)
    engine::ObjectRef blockCard;                 // keeps the cards from being tapped until paid
    engine::ObjectRef blockAllObj;               // blocks the whole panel during the show
    engine::ObjectRef buyByMovieLB;              // the video button's label
    engine::ObjectRef buyByDiamond, buyByMovie, closeBT;
    engine::AudioClip flipCard, getReward;       // played on this object's audio source
    FIELDS(rewardList, cardList, blockCard, blockAllObj, buyByMovieLB, buyByDiamond, buyByMovie, closeBT, flipCard,
           getReward)

    std::vector<int> activeRewardList;  // indices of rewardList drawn this round; the first is the chosen card's
    HOLCardScript* holCard = nullptr;
    bool isShowNextStep = false;
    int showStep = 1;
    float showStepTime = 0.0f;
    int videoAnswers = 0;  // videos that answered (the harness waits on it)

    static HouseOfLuckShopInterfaceManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Prepares a round: the shop opening, and after each show.
    void CheckButton();
    void CheckAdReady();
    void BuyHOLByDiamond();
    void BuyHOLByVideo();
    engine::Routine PlayVideo();
    void OnVideoFinish(bool completed);
    void EnabledClickCard();
    // A card tapped.
    void RandomCard(HOLCardScript* card);
    // Draws an index of rewardList for the round (-1 without rewards).
    int GetRandomReward();
    std::string GetAmountByID(const std::string& id) const;
    void OpenCardCallback();
    // Pays the chosen card's reward and saves.
    void GetReward();
    void ResetShowStepTimeAndGoToNextStep();
    void CloseHouseOfLuckShop();

    std::vector<HOLCardScript*> Cards() const;
    engine::AudioSource* source() const;
    bool Shown(const engine::ObjectRef& ref) const;
    // Paid for (or paying) and not yet back to the next round's buttons.
    bool RoundUnderWay() const;

private:
    static HouseOfLuckShopInterfaceManager* instance;
    engine::GameObject* obj(const engine::ObjectRef& ref) const { return ref.Resolve(gameObject); }
    void setY(const engine::ObjectRef& ref, float y);
    void play(const engine::AudioClip& clip);
    bool videoPending_ = false;
};

}  // namespace Brindle
