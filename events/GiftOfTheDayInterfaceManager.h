#pragma once
// The gift of the day: in the morning, while a video is ready, a button on
// the HUD offers money (20 per level) for watching one. The offer goes once
// its video has started or at 12:00, and comes back the next game day; the
// day's state lives on the records (IsShowGOTDOnToDay, IsNeedShowGOTD).
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class GiftOfTheDayInterfaceManager : public engine::Behaviour {
public:
    static constexpr int kMoneyPerLevel = 20;
    static constexpr float kSlide = 0.25f;
    static constexpr float kSlidOutX = 250.0f;  // the offer group's place while it is away
    static constexpr float kParked = 100000.0f;

    // ---- set in the layout ----
    engine::ObjectRef loadingObj;            // the overlay while the video is fetched and played
    engine::ObjectRef rewardPanelObj;        // the sliding group that holds the offer button
    engine::ObjectRef rewardButton;          // the offer button
    engine::ObjectRef giftOfThedayPanelObj;  // the offer popup
    engine::ObjectRef godPopupLB;            // its text
    engine::ObjectRef okLB, noLB;            // its button labels
    engine::ObjectRef finishPanelObj;        // the thank-you popup
    engine::ObjectRef finishLB;              // its text
    engine::ObjectRef fOkLB;                 // its button label
    FIELDS(loadingObj, rewardPanelObj, rewardButton, giftOfThedayPanelObj, godPopupLB, okLB, noLB, finishPanelObj,
           finishLB, fOkLB)

    int money = 0;        // the money offered
    bool isHide = false;  // the offer group has slid away in this scene
    int videoAnswers = 0;  // videos that answered in this scene (the harness waits on it)

    static GiftOfTheDayInterfaceManager* instance;

    void Awake() override;
    void OnDestroy() override;

    // Once per scene: puts the offer up or keeps it away.
    void CheckReady();
    // The day end: tomorrow may offer again. Works on the records alone.
    static void ResetShowEndDay();
    void Show();
    void Hide();
    // The offer button: the popup with the amount.
    void ShowPopUp();
    // The popup's no.
    void HidePopUp();
    // The popup's yes: the video.
    void ShowVideo();
    engine::Routine PlayVideo();
    void OnVideoFinish(bool completed);
    // The thank-you popup's OK.
    void CloseFinishPopup();
    // Each frame after 12:00: the offer slides away once.
    static void HideRewardBT();

    // ---- what is on screen (the harness and tests read it) ----
    bool OfferShown() const;
    bool PopupShown() const;
    bool LoadingShown() const;
    bool FinishShown() const;

private:
    engine::GameObject* obj(const engine::ObjectRef& ref) const { return ref.Resolve(gameObject); }
    void setY(const engine::ObjectRef& ref, float y);
    bool shownAt0(const engine::ObjectRef& ref) const;
    void slideOffer(float x);
};

}  // namespace Brindle
