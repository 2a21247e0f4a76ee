#pragma once
// The achievement post popup: offers the achievements waiting in
// PlayerProfile.queuePostAchievements one after the other for posting to the
// social feed. A post that goes through pays 1000 money (with the coin
// booster) and shows the money panel; a failed or cancelled one, or a skip,
// records the achievement without paying and shows the next. Skip-all drops
// the queue without recording.
//
// It is the HUD's "PostAchievement" panel: the HUD's ShowPostAchievement opens
// it (its open and re-show steps run Show), HidePostAchievement closes it
// (its close and move-out steps run Hide). The popup's objects are this
// manager's own.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class PostAchievementManager : public engine::Behaviour {
public:
    static constexpr int kReward = 1000;
    static constexpr float kShown = 0.0f;
    static constexpr float kParked = -10000.0f;

    // ---- set in the layout ----
    engine::ObjectRef panelObj;               // the popup
    engine::ObjectRef loadingObj;             // its busy overlay
    engine::ObjectRef topicLB, detailLB;      // Texts: title and detail
    engine::ObjectRef finishedObj;            // the money panel after a post
    engine::ObjectRef finishDetailLB;         // Text on it
    engine::ObjectRef audioSource;            // AudioSource
    engine::AudioClip collectSound;
    FIELDS(panelObj, loadingObj, topicLB, detailLB, finishedObj, finishDetailLB, audioSource, collectSound)

    std::string currentID;  // the achievement on show: the first of the queue

    static PostAchievementManager* Instance() { return instance; }

    // The popup at y 0, filled with the first queued achievement; an empty queue changes nothing.
    void Show();
    void SetInfo();
    // The popup and its overlay out of sight.
    void Hide();
    // The close button.
    void ClosePanel();
    // The share button: the overlay covers the buttons until the post answers.
    void Post();
    void PostCallback(bool successed);
    void OpenFinishedPanel();
    // The money panel's OK: the next achievement, or the popup closes.
    void CloseFinishedPanel();
    // Skip: recorded without a reward, the next one shown.
    void CancelThisPost();
    // Skip all: the queue is dropped (nothing recorded) and the popup closes.
    void CancelAll();

    // Whether a post is waiting for its answer.
    bool posting() const { return posting_; }
    bool isShown(const engine::ObjectRef& part) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void setY(const engine::ObjectRef& ref, float y);
    void setText(const engine::ObjectRef& ref, const std::string& text);
    void removeCurrent();
    void closeThroughHud();
    bool posting_ = false;
    static inline PostAchievementManager* instance = nullptr;
};

}  // namespace Brindle
